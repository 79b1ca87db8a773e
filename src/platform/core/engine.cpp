#include "platform/core/engine.h"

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

EngineState& S() {
    static EngineState state;
    return state;
}

// By index: a system may register another one (lazily) while the loop runs.
template <class Call> void ForEachSystem(Call call) {
    for (size_t i = 0; i < S().systems.size(); ++i)
        call(*S().systems[i]);
}

} // namespace

void Engine::RunFrame(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    Lifecycle::RunPendingStarts();

    const double step = Time::fixedDeltaTime_;
    S().accumulator += Time::deltaTime_;
    while (S().accumulator + 1e-9 >= step) {
        S().accumulator -= step;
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
    if (std::find(S().systems.begin(), S().systems.end(), system) == S().systems.end()) S().systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(S().systems, system);
}

void Engine::Reset() {
    SceneManager::Reset();
    Lifecycle::FlushDestroyed();
    Scheduler::Get().Clear();
    Lifecycle::Reset();
    ForEachSystem([](EngineSystem& s) { s.OnReset(); });
    Time::Reset();
    S().accumulator = 0;
    S().quit = false;
    S().exitCode = 0;
}

int Engine::TargetFrameRate() {
    return S().targetFrameRate;
}
void Engine::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
bool Engine::QuitRequested() {
    return S().quit;
}
void Engine::RequestQuit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}
int Engine::ExitCode() {
    return S().exitCode;
}
void Engine::RequestQuit() {
    S().quit = true;
}
size_t Engine::UpdatingComponentCount() {
    return Lifecycle::ListSize(Lifecycle::UpdateList);
}

} // namespace portolan
