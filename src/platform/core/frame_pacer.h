#pragma once

namespace portolan {

/// Paces a played run by the real clock (seconds on any steady clock): the time each frame
/// reports and how long to wait before the next one. It only computes; the host sleeps.
class FramePacer {
public:
    /// Frames a second when the picture stands still (a paused game behind an unchanged popup);
    /// input wakes the loop earlier.
    static constexpr int kStillFrameRate = 10;

    explicit FramePacer(double startSeconds, int framesPerSecond = 60);
    /// Zero or less: 60.
    void SetRate(int framesPerSecond);
    int rate() const { return rate_; }

    /// A frame begins at `now`: the real seconds since the last one began.
    float BeginFrame(double now);

    struct Wait {
        /// Sleep until then.
        double until = 0;
        /// Then wait for input until then (equal to `until`: no such wait).
        double inputUntil = 0;
    };
    /// The frame ended at `now`: how long to wait before the next. Frames start one slot apart;
    /// a frame that overran its slot starts the schedule again from now rather than hurrying the
    /// following frames to catch up. `still`: the frame showed nothing new, so the next one may
    /// wait for input up to the still rate.
    Wait EndFrame(double now, bool still);

    /// The loop stood idle (window hidden) until `now`: the next frame counts one slot, not the wait.
    void Resume(double now);

private:
    double Slot() const { return 1.0 / double(rate_); }

    int rate_ = 60;
    double frameStart_ = 0;
    double nextFrame_ = 0;
};

} // namespace portolan
