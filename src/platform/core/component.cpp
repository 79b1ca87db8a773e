/*
 * Gives a component its link to its object, timed calls, routines and methods callable by name.
 * Routines and invokes are handed to the shared Scheduler with this component as owner, which is
 * how they are later found and cancelled. Changes of the enabled flag go to Lifecycle once the
 * component is awake on an active object. The accessors that reach through gameObject_ need it to
 * be set already.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"

namespace portolan {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored at this point; a component that is destroyed, not yet awake or on
    // an inactive object gets no hook from this call.
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled)
        Lifecycle::Enable(this);
    else
        Lifecycle::Disable(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// Returns 0 when nothing was started. Release hands the routine over to the scheduler, so the
// Routine passed in no longer owns it.
RoutineId Component::StartCoroutine(Routine routine) {
    if (!routine.Valid()) return 0;
    if (destroyPending_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Routine not started: " + name() + " is inactive or being destroyed.");
        return 0;
    }
    return Scheduler::Get().StartRoutine(this, routine.Release());
}

void Component::StopCoroutine(RoutineId id) {
    Scheduler::Get().StopRoutine(id);
}

void Component::StopAllCoroutines() {
    Scheduler::Get().StopRoutines(this);
}

void Component::Invoke(std::function<void()> call, float delay, std::string invokeName) {
    // The rate of -1 marks a call that does not repeat; InvokeRepeating passes a real rate in the
    // same place.
    Scheduler::Get().AddInvoke(this, std::move(call), delay, -1.0f, std::move(invokeName));
}

void Component::Invoke(const std::string& methodName, float delay) {
    // The name is captured by copy and looked up when the call fires, so a method registered in
    // the meantime is found. It also serves as the invoke's name, so CancelInvoke and IsInvoking
    // accept the method name.
    Invoke([this, methodName] { CallMethod(methodName); }, delay, methodName);
}

void Component::InvokeRepeating(std::function<void()> call, float delay, float rate, std::string invokeName) {
    Scheduler::Get().AddInvoke(this, std::move(call), delay, rate, std::move(invokeName));
}

void Component::InvokeRepeating(const std::string& methodName, float delay, float rate) {
    InvokeRepeating([this, methodName] { CallMethod(methodName); }, delay, rate, methodName);
}

void Component::CancelInvoke() {
    Scheduler::Get().CancelInvokes(this, nullptr);
}

void Component::CancelInvoke(const std::string& invokeName) {
    Scheduler::Get().CancelInvokes(this, &invokeName);
}

bool Component::IsInvoking(const std::string& invokeName) const {
    return Scheduler::Get().IsInvoking(this, invokeName);
}

void Component::RegisterMethod(const std::string& methodName, NamedMethod method) {
    // Registering a name again replaces the earlier method.
    methods_[methodName] = std::move(method);
}

bool Component::CallMethod(const std::string& methodName, const std::any& argument) {
    auto it = methods_.find(methodName);
    if (it == methods_.end()) {
        // Delayed calls by name ignore the returned false, so this warning is their only sign of a
        // missing method.
        Log::Warning("No method " + methodName + " on " + name());
        return false;
    }
    NamedMethod method = it->second; // the call may re-register
    method(argument);
    return true;
}

bool Component::HasMethod(const std::string& methodName) const {
    return methods_.count(methodName) > 0;
}

} // namespace portolan
