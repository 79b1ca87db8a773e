/*
 * Records in the suspended coroutine's promise what it waits for; Scheduler::WaitOver() later
 * reads that record to decide when to resume. Each awaitable first resets the record, so no
 * deadline, predicate or child flag of an earlier wait lingers, then stamps the current frame.
 */
#include "platform/core/routine.h"

#include "platform/core/component.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace portolan {

void Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& wait = parent.promise().wait;
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::Routine;
    wait.afterFrame = Time::FrameCount();
    Handle child = Release();
    // An empty routine leaves childDone null, which counts as finished, so the parent goes on in a
    // later frame.
    if (!child) return;
    // Shared before the child starts, because the child may finish at once and its promise be
    // destroyed with it.
    wait.childDone = child.promise().done;
    Component* owner = Scheduler::Get().CurrentOwner();
    if (owner) {
        Scheduler::Get().StartRoutine(owner, child);
    } else {
        // Awaited outside any component: run it to its first wait and let it go.
        child.destroy();
        *wait.childDone = true;
    }
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& wait = h.promise().wait;
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::NextFrame;
    wait.afterFrame = Time::FrameCount();
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& wait = h.promise().wait;
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::ScaledTime;
    // A deadline, not a countdown: 1.5 seconds awaited at clock 10.0 gives 11.5.
    wait.until = Time::TimeSinceStart() + seconds;
    wait.afterFrame = Time::FrameCount();
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& wait = h.promise().wait;
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::RealTime;
    wait.until = Time::UnscaledTime() + seconds;
    wait.afterFrame = Time::FrameCount();
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& wait = h.promise().wait;
    wait = RoutineWait{};
    wait.kind = RoutineWait::Kind::Until;
    wait.predicate = std::move(predicate);
    wait.afterFrame = Time::FrameCount();
}

} // namespace portolan
