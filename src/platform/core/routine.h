#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace portolan {

using RoutineId = uint64_t;

/// What a suspended routine waits for before it resumes.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledTime, RealTime, Until, Routine };
    Kind kind = Kind::NextFrame;
    double until = 0;        // for ScaledTime / RealTime: the clock value to reach
    uint64_t afterFrame = 0; // never resume in the frame that started the wait
    std::function<bool()> predicate;
    std::shared_ptr<bool> childDone;
};

/// A timed routine written as a C++20 coroutine: `co_await WaitForSeconds(1)`, `co_await NextFrame()`,
/// `co_await WaitForSecondsRealtime(0.5)`, `co_await WaitUntil(pred)`, or `co_await` another Routine.
/// Take parameters by value or handle, never by reference: the routine outlives the call.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

    // Awaiting a routine starts it as a child owned by the same component and waits until it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Waits one frame (resumes in the next frame's routine phase).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits seconds of scaled game time (never resumes while the time scale is 0).
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits seconds of unscaled real time.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first frame in which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

} // namespace portolan
