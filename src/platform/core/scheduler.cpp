/*
 * Runs delayed calls and coroutine routines for components from two lists. Cancelling or stopping
 * only marks an entry: TickInvokes() erases marked calls at its end, and Compact() destroys marked
 * routines, held off during TickRoutines() so that indices and suspended frames stay valid. A
 * routine runs its first stretch inside StartRoutine() and later ones from TickRoutines(). Entries
 * of dead or dying owners are dropped at the next tick.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace portolan {

Scheduler& Scheduler::Get() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::AddInvoke(Component* owner, std::function<void()> call, float delay, float rate, std::string name) {
    invokes_.push_back({Ref<Component>(owner), std::move(call), Time::TimeSinceStart() + std::max(0.0f, delay), rate,
                        std::move(name), false});
}

void Scheduler::CancelInvokes(Component* owner, const std::string* name) {
    // A null name matches every call of the owner; IsInvoking() uses an empty name for that.
    for (auto& inv : invokes_)
        if (inv.owner.Get() == owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& inv) {
        return !inv.cancelled && inv.owner.Get() == owner && (name.empty() || inv.name == name);
    });
}

void Scheduler::TickInvokes() {
    double now = Time::TimeSinceStart();
    // Calls added during this tick wait for a later one.
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* owner = invokes_[i].owner.Get();
        if (!owner || owner->IsDestroyPending()) {
            invokes_[i].cancelled = true;
            continue;
        }
        // A repeat steps from its old due time, so it does not drift: due 2.0 at rate 0.5, run at
        // 2.1, is next due at 2.5. It runs at most once per tick, and rate 0 still advances by
        // 1e-4.
        if (invokes_[i].due > now + 1e-9) continue;
        // Repeating calls on an inactive object keep their schedule but do not run.
        if (invokes_[i].rate < 0)
            invokes_[i].cancelled = true;
        else
            invokes_[i].due += std::max(invokes_[i].rate, 1e-4f);
        // Copied because the call may add invokes and reallocate the list under it.
        std::function<void()> call = invokes_[i].call;
        // One-shot calls run even when the owner is inactive.
        if (owner->gameObject().activeInHierarchy() || invokes_[i].rate < 0) call();
    }
    std::erase_if(invokes_, [](const PendingInvoke& inv) { return inv.cancelled; });
}

RoutineId Scheduler::StartRoutine(Component* owner, Routine::Handle handle) {
    RoutineId id = ++lastRoutineId_;
    routines_.push_back({id, Ref<Component>(owner), handle, false});
    // A routine runs at once up to its first wait. Index, not reference: resuming may add routines.
    size_t index = routines_.size() - 1;
    if (!Resume(routines_[index])) {
        // Searched by id, since the entry may have moved while the routine ran.
        for (auto& r : routines_)
            if (r.id == id) r.stopped = true;
    }
    if (!ticking_) Compact();
    return id;
}

void Scheduler::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
    if (!ticking_) Compact();
}

void Scheduler::StopRoutines(Component* owner) {
    // Entries whose owner has died are swept up here too.
    for (auto& r : routines_)
        if (r.owner.Get() == owner || !r.owner) r.stopped = true;
    if (!ticking_) Compact();
}

bool Scheduler::WaitOver(const RoutineWait& wait) const {
    // A wait begun in frame 10 ends in frame 11 at the earliest, whatever its kind.
    if (Time::FrameCount() <= wait.afterFrame) return false;
    switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::ScaledTime:
        return Time::TimeSinceStart() + 1e-9 >= wait.until;
    case RoutineWait::Kind::RealTime:
        return Time::UnscaledTime() + 1e-9 >= wait.until;
    case RoutineWait::Kind::Until:
        return wait.predicate && wait.predicate();
    case RoutineWait::Kind::Routine:
        return !wait.childDone || *wait.childDone;
    }
    return true;
}

// Resumes one routine; false once it has finished.
bool Scheduler::Resume(RunningRoutine& routine) {
    Routine::Handle handle = routine.handle;
    // Saved because routines nest: a parent awaiting a child starts it within its own resume, and
    // needs its owner back afterwards.
    Component* previous = currentOwner_;
    currentOwner_ = routine.owner.Get();
    handle.resume();
    currentOwner_ = previous;
    return !handle.done();
}

void Scheduler::TickRoutines() {
    ticking_ = true;
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        Component* owner = routines_[i].owner.Get();
        if (!owner || owner->IsDestroyPending() || !owner->gameObject().activeInHierarchy()) {
            // Deactivation ends a routine for good; reactivating the owner does not bring it back.
            routines_[i].stopped = true;
            continue;
        }
        if (!WaitOver(routines_[i].handle.promise().wait)) continue;
        RunningRoutine copy = routines_[i];
        bool running = Resume(copy);
        if (!running) routines_[i].stopped = true;
    }
    ticking_ = false;
    Compact();
}

void Scheduler::Compact() {
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            // A finished coroutine stays suspended at its final point, so its frame must be freed
            // here too.
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped; });
}

void Scheduler::Clear() {
    invokes_.clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    currentOwner_ = nullptr;
    ticking_ = false;
}

} // namespace portolan
