/*
 * Runs the game one frame at a time in a fixed order: clock, systems' BeginFrame, pending starts,
 * zero or more fixed steps, Update, timers and routines, LateUpdate, then deferred destruction and
 * scene loads. The registered systems, the accumulator, the frame rate cap and the quit request
 * share one function-local static, built on first use, so a system can register before main
 * starts. RunFrame does not look at the quit flag; its caller has to poll QuitRequested between
 * frames.
 */
#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"

#include <algorithm>

#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace portolan {
namespace {

struct EngineState {
    std::vector<EngineSystem*> systems;
    double accumulator = 0;
    int targetFrameRate = 60;
    bool quit = false;
    int exitCode = 0;
};

EngineState& EngineGlobals() {
    static EngineState state;
    return state;
}

// By index: a system may register another one (lazily) while the loop runs.
template <class Call> void ForEachSystem(Call call) {
    for (size_t i = 0; i < EngineGlobals().systems.size(); ++i)
        call(*EngineGlobals().systems[i]);
}

} // namespace

void Engine::RunFrame(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    Lifecycle::RunPendingStarts();

    const double step = Time::fixedDeltaTime_;
    EngineGlobals().accumulator += Time::deltaTime_;
    // Time short of a full step waits in the accumulator: with a step of 0.02, a delta of 0.05
    // runs two steps and carries 0.01 over. The 1e-9 lets a sum that rounding left just under a
    // step still count as one.
    while (EngineGlobals().accumulator + 1e-9 >= step) {
        EngineGlobals().accumulator -= step;
        Time::inFixedStep_ = true;
        Time::fixedTime_ += step;
        Lifecycle::RunList(Lifecycle::FixedUpdateList);
        ForEachSystem([step](EngineSystem& s) { s.FixedStep(float(step)); });
        Time::inFixedStep_ = false;
        Lifecycle::RunPendingStarts();
    }

    Lifecycle::RunList(Lifecycle::UpdateList);
    Scheduler::Get().TickInvokes();
    Scheduler::Get().TickRoutines();
    ForEachSystem([](EngineSystem& s) { s.AfterUpdate(); });
    Lifecycle::RunList(Lifecycle::LateUpdateList);
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });

    Lifecycle::FlushDestroyed();
    SceneManager::ApplyPendingLoads();
    Lifecycle::CompactLists();
}

void Engine::AddSystem(EngineSystem* system) {
    // A repeated registration changes nothing, so a system keeps its first place and gets one call
    // per phase.
    if (std::find(EngineGlobals().systems.begin(), EngineGlobals().systems.end(), system) ==
        EngineGlobals().systems.end())
        EngineGlobals().systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(EngineGlobals().systems, system);
}

// The registered systems and the target frame rate outlive a reset.
void Engine::Reset() {
    SceneManager::Reset();
    Lifecycle::FlushDestroyed();
    Scheduler::Get().Clear();
    Lifecycle::Reset();
    ForEachSystem([](EngineSystem& s) { s.OnReset(); });
    Time::Reset();
    WallClock::Release();
    EngineGlobals().accumulator = 0;
    EngineGlobals().quit = false;
    EngineGlobals().exitCode = 0;
}

int Engine::TargetFrameRate() {
    return EngineGlobals().targetFrameRate;
}
void Engine::SetTargetFrameRate(int fps) {
    EngineGlobals().targetFrameRate = fps;
}
bool Engine::QuitRequested() {
    return EngineGlobals().quit;
}
void Engine::RequestQuit(int exitCode) {
    EngineGlobals().quit = true;
    EngineGlobals().exitCode = exitCode;
}
int Engine::ExitCode() {
    return EngineGlobals().exitCode;
}
// Leaves the exit code alone, so one set earlier by RequestQuit(int) stands.
void Engine::RequestQuit() {
    EngineGlobals().quit = true;
}
size_t Engine::UpdatingComponentCount() {
    return Lifecycle::ListSize(Lifecycle::UpdateList);
}

} // namespace portolan
