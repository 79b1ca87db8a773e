#include "rate_limiter.h"

namespace portolan::cloud {

void RateLimiter::Forget(std::deque<Clock::time_point>& events, Clock::time_point now) {
    while (!events.empty() && now - events.front() >= window_)
        events.pop_front();
}

// Keys that went quiet are dropped now and then, so a stream of one-off names cannot grow the map forever.
void RateLimiter::Sweep(Clock::time_point now) {
    if (now - lastSweep_ < window_) return;
    lastSweep_ = now;
    for (auto it = events_.begin(); it != events_.end();) {
        Forget(it->second, now);
        it = it->second.empty() ? events_.erase(it) : std::next(it);
    }
}

RateLimiter::Clock::duration RateLimiter::WaitFor(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = events_.find(key);
    if (it == events_.end()) return {};
    Forget(it->second, now);
    if (int(it->second.size()) < limit_) return {};
    return it->second.front() + window_ - now;
}

void RateLimiter::Record(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Sweep(now);
    auto& events = events_[key];
    Forget(events, now);
    events.push_back(now);
}

RateLimiter::Clock::duration RateLimiter::TryAcquire(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Sweep(now);
    auto& events = events_[key];
    Forget(events, now);
    if (int(events.size()) >= limit_) return events.front() + window_ - now;
    events.push_back(now);
    return {};
}

void RateLimiter::Clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    events_.erase(key);
}

} // namespace portolan::cloud
