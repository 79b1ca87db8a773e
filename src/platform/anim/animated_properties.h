#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

/// Named float, colour and vector properties of an object that animations and fades can drive without
/// knowing the components behind them. A widget registers, for example, "alpha" (its opacity) or
/// "color" with a getter and a setter; an owner component's death removes its entries.
class AnimatedProperties final : public Component {
public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using ColorGetter = std::function<Color()>;
    using ColorSetter = std::function<void(const Color&)>;
    using VectorGetter = std::function<Vector3()>;
    using VectorSetter = std::function<void(const Vector3&)>;

    /// Property names the fades and the stock tracks use.
    static constexpr const char* Alpha = "alpha";
    static constexpr const char* ColorProperty = "color";

    /// The object's registry, added on first use.
    static AnimatedProperties& Of(GameObject& object);
    /// The registry if the object has one.
    static AnimatedProperties* Find(const GameObject& object);

    void RegisterFloat(const std::string& name, FloatGetter getter, FloatSetter setter,
                       const Component* owner = nullptr);
    void RegisterColor(const std::string& name, ColorGetter getter, ColorSetter setter,
                       const Component* owner = nullptr);
    void RegisterVector(const std::string& name, VectorGetter getter, VectorSetter setter,
                        const Component* owner = nullptr);
    void Unregister(const std::string& name);

    bool HasFloat(const std::string& name) const;
    bool HasColor(const std::string& name) const;
    bool HasVector(const std::string& name) const;
    /// False when there is no such live property.
    bool SetFloat(const std::string& name, float value);
    bool SetColor(const std::string& name, const Color& value);
    bool SetVector(const std::string& name, const Vector3& value);
    std::optional<float> GetFloat(const std::string& name) const;
    std::optional<Color> GetColor(const std::string& name) const;
    std::optional<Vector3> GetVector(const std::string& name) const;

private:
    enum class Kind { Float, Color, Vector };
    struct Entry {
        std::string name;
        Kind kind = Kind::Float;
        FloatGetter getFloat;
        FloatSetter setFloat;
        ColorGetter getColor;
        ColorSetter setColor;
        VectorGetter getVector;
        VectorSetter setVector;
        ObjectId owner;
        bool hasOwner = false;
    };
    const Entry* Lookup(const std::string& name, Kind kind) const;
    void Add(Entry entry);

    std::vector<Entry> entries_;
};

} // namespace portolan
