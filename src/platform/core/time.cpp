/*
 * Static clocks stepped once per frame and set back between runs.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace portolan {

void Time::BeginFrame(float unscaledSeconds) {
    unscaledSeconds = std::max(0.0f, unscaledSeconds);
    unscaledDeltaTime_ = unscaledSeconds;
    unscaledTime_ += unscaledSeconds;
    // Capped before scaling: a 2 s stall at scale 0.5 adds 1/6 s here, 2 s to unscaled time.
    deltaTime_ = std::min(unscaledSeconds, MaximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    time_ = 0;
    fixedTime_ = 0;
    unscaledTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    inFixedStep_ = false;
}

} // namespace portolan
