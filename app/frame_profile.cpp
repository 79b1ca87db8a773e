/*
 * Measures a run of frames in two stretches and prints averages per frame. After the warm-up, the
 * first stretch gathers wall time, CPU time and draw counts with pass profiling off; the second,
 * equally long, turns profiling on to time each render pass. AfterFrame must be called once per
 * frame with rising frame numbers, and Print once both stretches are over.
 */
#include "frame_profile.h"

#include <chrono>
#include <ctime>

namespace portolan {
namespace {

// A steady clock does not jump when the system time is changed, so differences between two
// readings hold.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of every thread of the process (the driver's rasteriser threads included).
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

// With a warm-up of 10 and frames_ = 100, the clocks start after frame 9, frames 10 to 109 are
// counted and frames 110 to 209 are timed by pass. Later frames change nothing.
void FrameProfile::AfterFrame(int frame, const Renderer& renderer) {
    const int countedEnd = kWarmUpFrames + frames_;
    if (frame == kWarmUpFrames - 1) {
        wallStart_ = WallSeconds();
        cpuStart_ = CpuSeconds();
        return;
    }
    if (frame >= kWarmUpFrames && frame < countedEnd) {
        const Renderer::Stats& s = renderer.stats();
        ++counted_;
        draws_ += s.drawCalls;
        triangles_ += double(s.triangles);
        materialChanges_ += s.materialChanges;
        shaderChanges_ += s.shaderChanges;
        glBinds_ += s.gl.programBinds + s.gl.materialBinds + s.gl.textureBinds + s.gl.vertexArrayBinds;
        overlayCommands_ += s.overlayCommands;
        for (size_t p = 0; p < size_t(Renderer::Pass::Count); ++p)
            passDraws_[p] += s.drawsByPass[p];
        if (frame == countedEnd - 1) {
            wallEnd_ = WallSeconds();
            cpuEnd_ = CpuSeconds();
            // Switched on only after the end times are read, so the cost of profiling does not
            // enter the fps and CPU figures.
            Renderer::SetProfiling(true);
            timedStart_ = WallSeconds();
        }
        return;
    }
    if (frame >= countedEnd && frame < countedEnd + frames_) {
        const Renderer::Stats& s = renderer.stats();
        ++timed_;
        for (size_t p = 0; p < size_t(Renderer::Pass::Count); ++p)
            passMilliseconds_[p] += s.passMilliseconds[p];
        if (frame == countedEnd + frames_ - 1) {
            timedWall_ = WallSeconds() - timedStart_;
            Renderer::SetProfiling(false);
        }
    }
}

void FrameProfile::Print(std::FILE* out, const std::string& title) const {
    const double wall = wallEnd_ - wallStart_;
    // Falls back to 1 when no frame was counted, which avoids a division by zero.
    const double n = counted_ > 0 ? double(counted_) : 1.0;
    const double t = timed_ > 0 ? double(timed_) : 1.0;
    std::fprintf(out, "frame profile: %s\n", title.c_str());
    std::fprintf(out, "%-26s %10d\n", "frames", counted_);
    std::fprintf(out, "%-26s %10.1f\n", "fps", wall > 0 ? double(counted_) / wall : 0.0);
    std::fprintf(out, "%-26s %10.2f\n", "frame ms", wall > 0 ? wall * 1000.0 / n : 0.0);
    // Can exceed 100, as the CPU time is summed over threads: 3 CPU seconds in 2 wall seconds
    // print as 150.
    std::fprintf(out, "%-26s %10.0f\n", "cpu %", wall > 0 ? (cpuEnd_ - cpuStart_) / wall * 100.0 : 0.0);
    std::fprintf(out, "%-26s %10.2f\n", "cpu ms per frame", (cpuEnd_ - cpuStart_) * 1000.0 / n);
    std::fprintf(out, "%-26s %10.1f\n", "draw calls", draws_ / n);
    std::fprintf(out, "%-26s %10.0f\n", "triangles", triangles_ / n);
    std::fprintf(out, "%-26s %10.1f\n", "material changes", materialChanges_ / n);
    std::fprintf(out, "%-26s %10.1f\n", "shader changes", shaderChanges_ / n);
    std::fprintf(out, "%-26s %10.1f\n", "scene gl binds", glBinds_ / n);
    std::fprintf(out, "%-26s %10.1f\n", "ui draw commands", overlayCommands_ / n);
    // Summed ahead of the per-pass lines because the last line subtracts it: 2 seconds over 100
    // timed frames are 20 ms each, and with 12 ms in passes 8 ms remain as other.
    double passes = 0;
    for (size_t p = 0; p < size_t(Renderer::Pass::Count); ++p)
        passes += passMilliseconds_[p] / t;
    for (size_t p = 0; p < size_t(Renderer::Pass::Count); ++p) {
        const std::string name = Renderer::PassName(Renderer::Pass(p));
        std::fprintf(out, "%-26s %10.1f\n", (name + " draws").c_str(), passDraws_[p] / n);
        std::fprintf(out, "%-26s %10.2f\n", (name + " ms").c_str(), passMilliseconds_[p] / t);
    }
    std::fprintf(out, "%-26s %10.2f\n", "passes ms (timed frames)", passes);
    // The rest of a timed frame: game update, physics, submission and the picture's presentation.
    std::fprintf(out, "%-26s %10.2f\n", "other ms (timed frames)", timedWall_ * 1000.0 / t - passes);
}

} // namespace portolan
