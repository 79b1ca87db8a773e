#include "platform/core/frame_pacer.h"

#include <algorithm>

namespace portolan {

FramePacer::FramePacer(double startSeconds, int framesPerSecond) : frameStart_(startSeconds), nextFrame_(startSeconds) {
    SetRate(framesPerSecond);
}

void FramePacer::SetRate(int framesPerSecond) {
    rate_ = framesPerSecond > 0 ? framesPerSecond : 60;
}

float FramePacer::BeginFrame(double now) {
    const double elapsed = std::max(0.0, now - frameStart_);
    frameStart_ = now;
    // Woken early by input: the schedule goes on from here.
    nextFrame_ = std::min(nextFrame_, now);
    return float(elapsed);
}

FramePacer::Wait FramePacer::EndFrame(double now, bool still) {
    nextFrame_ += Slot();
    // Late: start afresh, so one slow frame is not followed by a burst of short ones.
    if (nextFrame_ < now) nextFrame_ = now;
    Wait wait;
    wait.until = nextFrame_;
    wait.inputUntil = still ? std::max(nextFrame_, frameStart_ + 1.0 / kStillFrameRate) : nextFrame_;
    if (still) nextFrame_ = wait.inputUntil;
    return wait;
}

void FramePacer::Resume(double now) {
    frameStart_ = now - Slot();
    nextFrame_ = now;
}

} // namespace portolan
