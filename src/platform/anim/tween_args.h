#pragma once
#include <any>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

/// Named arguments of a tween, in the order they were set. Keys are case-insensitive; setting a
/// key again replaces its value in place. Values are held as std::any: numbers (float, double,
/// int), bool, text, Vector3, Color, objects (kept as Ref<GameObject>, so a destroyed object reads
/// as none) and any other value for "oncompleteparams".
///
///     auto args = TweenArgs::Hash("from", 0.0f, "to", 1.0f, "time", 0.2f,
///                                 "ignoretimescale", true, "onupdate", "UpdateAlpha");
class TweenArgs {
public:
    TweenArgs() = default;

    template <class... Rest> static TweenArgs Hash(Rest&&... rest) {
        static_assert(sizeof...(Rest) % 2 == 0, "TweenArgs::Hash takes name, value pairs");
        TweenArgs args;
        args.SetPairs(std::forward<Rest>(rest)...);
        return args;
    }

    /// Text (including literals) is stored as std::string, objects as Ref<GameObject>.
    template <class V> TweenArgs& Set(const std::string& key, V&& value) {
        using D = std::decay_t<V>;
        if constexpr (std::is_same_v<D, std::any>)
            return SetAny(key, std::forward<V>(value));
        else if constexpr (std::is_convertible_v<D, const char*> && !std::is_null_pointer_v<D>)
            return SetAny(key, std::any(std::string(value)));
        else if constexpr (std::is_convertible_v<D, GameObject*> && !std::is_null_pointer_v<D>)
            return SetAny(key, std::any(Ref<GameObject>(value)));
        else if constexpr (std::is_convertible_v<D, Component*> && !std::is_null_pointer_v<D>)
            return SetAny(key, std::any(Ref<GameObject>(value ? &value->gameObject() : nullptr)));
        else
            return SetAny(key, std::any(D(std::forward<V>(value))));
    }
    TweenArgs& SetAny(const std::string& key, std::any value);
    bool Has(const std::string& key) const;
    void Remove(const std::string& key);
    /// Raw value, or nullptr when the key is absent.
    const std::any* Find(const std::string& key) const;

    /// Typed reads; nullopt when absent or of another type (numbers convert among themselves).
    std::optional<float> GetFloat(const std::string& key) const;
    std::optional<bool> GetBool(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    std::optional<Vector3> GetVector3(const std::string& key) const;
    std::optional<Color> GetColor(const std::string& key) const;
    /// The object under `key`; `present` tells an absent key from a destroyed object.
    GameObject* GetObject(const std::string& key, bool* present = nullptr) const;

    /// Keys in the order they were set (lower case).
    std::vector<std::string> Keys() const;
    size_t size() const { return entries_.size(); }

private:
    template <class V, class... Rest> void SetPairs(const char* key, V&& value, Rest&&... rest) {
        Set(key, std::forward<V>(value));
        if constexpr (sizeof...(Rest) > 0) SetPairs(std::forward<Rest>(rest)...);
    }
    template <class V, class... Rest> void SetPairs(const std::string& key, V&& value, Rest&&... rest) {
        SetPairs(key.c_str(), std::forward<V>(value), std::forward<Rest>(rest)...);
    }

    std::vector<std::pair<std::string, std::any>> entries_;
};

} // namespace portolan
