#pragma once
#include <any>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace portolan {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Which lifecycle hooks a component type overrides; only those join the engine's per-frame lists.
enum HookMask : uint32_t {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
};

/// A behaviour attached to a GameObject. Hooks run in this order: Awake when created (or when its
/// object first becomes active), OnEnable, Start before its first update, Update / FixedUpdate /
/// LateUpdate, trigger and collision callbacks after each physics step, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    /// Disabled components receive no Update calls; Transform is always enabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsDestroyPending() const { return destroyPending_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    /// Runs a routine owned by this component; it stops when the component is destroyed or its
    /// object is deactivated. The routine runs at once up to its first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    /// Calls after `delay` seconds of scaled time; skipped if this component dies first.
    void Invoke(std::function<void()> call, float delay, std::string name = {});
    /// Calls the named method (see RegisterMethod) after `delay` seconds.
    void Invoke(const std::string& methodName, float delay);
    void InvokeRepeating(std::function<void()> call, float delay, float rate, std::string name = {});
    void InvokeRepeating(const std::string& methodName, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    /// Methods callable by name (tween callbacks, advert callbacks, messages).
    using NamedMethod = std::function<void(const std::any&)>;
    void RegisterMethod(const std::string& name, NamedMethod method);
    /// True when the method exists and was called.
    bool CallMethod(const std::string& name, const std::any& argument = {});
    bool HasMethod(const std::string& name) const;

    uint32_t hookMask() const { return hookMask_; }

private:
    friend class GameObject;
    friend class ComponentLists;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    bool destroyed_ = false;
    uint32_t hookMask_ = 0;
    int listSlots_[3] = {-1, -1, -1};
    int startSlot_ = -1;
    std::unordered_map<std::string, NamedMethod> methods_;
};

/// Hook mask of a component type, found by checking which hooks the type overrides.
template <class T> constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= HookLateUpdate;
    return mask;
}

} // namespace portolan
