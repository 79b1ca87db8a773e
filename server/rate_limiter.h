#pragma once
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace portolan::cloud {

/// Counts events per key in a sliding window; a key that has had `limit` events within `window` is
/// held back until the oldest of them leaves the window. Times are passed in, so tests need no clock.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int limit, Clock::duration window) : limit_(limit), window_(window) {}

    /// Zero when the key may go ahead now, otherwise how long it must wait.
    Clock::duration WaitFor(const std::string& key, Clock::time_point now);
    void Record(const std::string& key, Clock::time_point now);
    /// WaitFor, and when the key may go, Record in the same step.
    Clock::duration TryAcquire(const std::string& key, Clock::time_point now);
    void Clear(const std::string& key);

private:
    void Forget(std::deque<Clock::time_point>& events, Clock::time_point now);
    void Sweep(Clock::time_point now);

    int limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> events_;
    Clock::time_point lastSweep_{};
};

} // namespace portolan::cloud
