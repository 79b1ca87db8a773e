#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace portolan {

/// Base of a scene component of which at most one instance is wanted. `Instance` finds it
/// lazily in the loaded scenes; a second one destroys its own object as soon as it is created.
template <class T> class Singleton : public Component {
public:
    /// The cached instance, searched again when empty or destroyed. Logs a warning and returns
    /// nullptr when the loaded scenes hold none.
    static T* Instance() {
        if (!instance_) instance_ = FindObjectOfType<T>(true);
        if (!instance_) {
            Log::Warning("An instance of " + TypeName() + " is needed in the scene, but there is none.");
            return nullptr;
        }
        return instance_.Get();
    }

    /// The cached instance without searching or warning (nullptr when there is none yet).
    static T* CachedInstance() { return instance_.Get(); }

    void Awake() override {
        // Only the search in Instance() ever sets the cache; a duplicate removes itself at once.
        T* existing = Instance();
        if (existing && existing != static_cast<Component*>(this)) DestroyImmediate(&gameObject());
    }

    /// The derived class's name without its namespace, for messages.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

private:
    static inline Ref<T> instance_;
};

} // namespace portolan
