#pragma once
#include <cstddef>
#include <vector>

namespace portolan {

/// A backend service driven by the frame loop (physics, input, animation, audio, renderer).
/// The same systems serve windowed and headless runs; only their backends differ.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of a frame, before any component hook (input polling).
    virtual void BeginFrame() {}
    /// After the components' FixedUpdate of one physics step (the physics step and its callbacks).
    virtual void FixedStep(float /*dt*/) {}
    /// After Update and the routines, before LateUpdate (animators, tweens).
    virtual void AfterUpdate() {}
    /// After LateUpdate (audio listener, rendering).
    virtual void EndFrame() {}
    /// The engine is being reset (tests): drop every per-scene state.
    virtual void OnReset() {}
};

/// The frame loop: variable frame time, fixed 0.02 s physics steps from an accumulator, time scale,
/// deferred destruction and scene loads at the end of each frame.
class Engine {
public:
    /// Runs one frame of `unscaledSeconds` real time.
    static void RunFrame(float unscaledSeconds);
    /// Systems run in registration order; the engine does not own them.
    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);
    /// Destroys all scenes, routines, timers and pending work; resets the clocks. For tests and tools.
    static void Reset();
    /// Frame rate the desktop loop caps at (60 by default).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool QuitRequested();
    static void RequestQuit();
    /// Asks the loop to stop and the process to exit with this code (a start that cannot go on).
    static void RequestQuit(int exitCode);
    /// The code asked for by RequestQuit (0 unless set); cleared by Reset.
    static int ExitCode();
    /// Number of components receiving Update (for diagnostics and tests).
    static size_t UpdatingComponentCount();
};

} // namespace portolan
