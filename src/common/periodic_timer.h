#pragma once

namespace portolan {

/// Clock of a slow job that runs every few seconds instead of every frame: each frame adds its
/// time, and the job is due once the total reaches the interval. The total then starts again from
/// zero (the overshoot is dropped), so one long frame makes the job due once, never twice.
class PeriodicTimer {
public:
    explicit PeriodicTimer(float interval) : interval_(interval) {}

    /// Adds `dt` seconds; true when the job is due.
    bool Tick(float dt) { return Tick(dt, interval_); }
    /// As Tick(dt), against an interval that its owner may change between frames.
    bool Tick(float dt, float interval) {
        elapsed_ += dt;
        if (elapsed_ < interval) return false;
        elapsed_ = 0;
        return true;
    }

    float Interval() const { return interval_; }
    float Elapsed() const { return elapsed_; }
    void Restart() { elapsed_ = 0; }

private:
    float interval_;
    float elapsed_ = 0;
};

} // namespace portolan
