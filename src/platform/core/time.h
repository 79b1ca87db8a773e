#pragma once
#include <cstdint>

namespace portolan {

/// Frame and physics clocks. Scaled time follows the time scale (0 pauses it and physics);
/// unscaled and real time do not.
class Time {
public:
    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static double TimeSinceStart() { return inFixedStep_ ? fixedTime_ : time_; }
    static double FixedTime() { return fixedTime_; }
    static double UnscaledTime() { return unscaledTime_; }
    /// Real seconds since start-up (the virtual clock when headless).
    static double RealtimeSinceStartup() { return unscaledTime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static uint64_t FrameCount() { return frameCount_; }
    static bool InFixedStep() { return inFixedStep_; }
    /// Longest frame step that scaled time accepts; a long stall does not explode the physics.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Engine;
    static void BeginFrame(float unscaledSeconds);
    static void Reset();

    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0;
    static inline double fixedTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

} // namespace portolan
