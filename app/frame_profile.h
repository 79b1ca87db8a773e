#pragma once
#include <cstdio>
#include <string>

#include "platform/render/renderer.h"

namespace portolan {

/// The frame profile of --bench-frames N: after a warm-up, N frames as they run (rate, CPU time of
/// the whole process, what the renderer submitted), then N frames that wait for the GPU around
/// every draw to time each pass. Prints one table, one "name value" row per figure, so that runs
/// pinned to different cores line up side by side (scripts/frame-profile).
class FrameProfile {
public:
    static constexpr int kWarmUpFrames = 480; // past the intro, the loading cover and the first streaming

    explicit FrameProfile(int frames) : frames_(frames) {}
    /// Frames the run needs in all.
    int TotalFrames() const { return kWarmUpFrames + 2 * frames_; }
    /// After each frame of the run.
    void AfterFrame(int frame, const Renderer& renderer);
    void Print(std::FILE* out, const std::string& title) const;

private:
    int frames_;
    double wallStart_ = 0, wallEnd_ = 0;
    double cpuStart_ = 0, cpuEnd_ = 0;
    int counted_ = 0, timed_ = 0;
    double draws_ = 0, triangles_ = 0, materialChanges_ = 0, shaderChanges_ = 0, overlayCommands_ = 0, glBinds_ = 0;
    double passDraws_[size_t(Renderer::Pass::Count)] = {};
    double passMilliseconds_[size_t(Renderer::Pass::Count)] = {};
    double timedWall_ = 0, timedStart_ = 0;
};

} // namespace portolan
