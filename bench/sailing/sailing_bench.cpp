// Cost of the sailing scene's per-step and per-frame work: the ship on the game's own map.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "input/generic_input.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"
#include "support/bench_root.h"

using namespace portolan;

namespace {

/// The sailing scene, the ship at full ahead with some helm, from Athens' start point (which soon
/// puts it aground on the coast) or from the open sea.
class SailingBench {
public:
    explicit SailingBench(bool openSea = false) {
        status_ = root_.status;
        SettingsProperties settings;
        settings.input = InputOptions::Keyboard;
        status_->savedGameProperties.settings = settings;
        status_->SetCurrentPort("Athens");
        if (openSea) status_->SetBoatSerializableTransform(SerializableTransform(0, 0, -3000, 0, 0, 0, 1, 1, 1));
        RegisterSailingScene();
        SceneManager::LoadSceneNow("Game");
        Engine::RunFrame(1.0f / 60);
        level = LevelManager::Instance();
        ship = level->GetBoatEngine();
        start_ = ship->transform().position();
        mapStart_ = level->GetMapPosition();
        InputProperties& commands = static_cast<GenericInput*>(level->GetUserInput())->inputProperties;
        commands.accelerationEngineMainPercent = 1;
        commands.turn = 0.3f;
    }
    /// Ship and world back to the start now and then, so the ship keeps sailing where it began
    /// (the speed boost slides the world under it).
    void KeepNearStart(int64_t i) {
        if (i % 1000 != 0) return;
        ship->Teleport(start_, ship->transform().rotation());
        level->GetMapTransform()->SetPosition(mapStart_);
    }

    LevelManager* level = nullptr;
    BoatEngine* ship = nullptr;

private:
    BenchRoot root_{"portolan-sail-bench"};
    GameStatusTracker* status_ = nullptr;
    Vector3 start_;
    Vector3 mapStart_;
};

// One engine frame of exactly one physics step: the controller's step (ship forces), the physics
// step against the map's height field with its contacts, the land probe's routine and the frame.
// From Athens' start point the ship soon runs aground under the speed boost and grinds along the
// shore: the costly case.
void BM_SailingFrameWithOnePhysicsStep(benchmark::State& state) {
    SailingBench bench;
    int64_t i = 0;
    for (auto _ : state) {
        Engine::RunFrame(Time::FixedDeltaTime());
        bench.KeepNearStart(++i);
    }
}
BENCHMARK(BM_SailingFrameWithOnePhysicsStep);

void BM_SailingFrameWithOnePhysicsStepOpenSea(benchmark::State& state) {
    SailingBench bench(true);
    int64_t i = 0;
    for (auto _ : state) {
        Engine::RunFrame(Time::FixedDeltaTime());
        bench.KeepNearStart(++i);
    }
}
BENCHMARK(BM_SailingFrameWithOnePhysicsStepOpenSea);

// The worst step: the same frame with a land probe in it as well (the probe runs every 0.1 s).
void BM_SailingFrameWithPhysicsStepAndProbe(benchmark::State& state) {
    SailingBench bench;
    int64_t i = 0;
    for (auto _ : state) {
        Engine::RunFrame(Time::FixedDeltaTime());
        bench.ship->ProbeLand();
        bench.KeepNearStart(++i);
    }
}
BENCHMARK(BM_SailingFrameWithPhysicsStepAndProbe);

// The controller's frame alone (speed level, controls, world shift, slow timers).
void BM_LevelManagerUpdate(benchmark::State& state) {
    SailingBench bench;
    for (auto _ : state)
        bench.level->Update();
}
BENCHMARK(BM_LevelManagerUpdate);

// The controller's physics step alone (the ship's Move), without the physics engine's step.
void BM_LevelManagerFixedUpdate(benchmark::State& state) {
    SailingBench bench;
    for (auto _ : state)
        bench.level->FixedUpdate();
}
BENCHMARK(BM_LevelManagerFixedUpdate);

// One land probe: four rays against the map.
void BM_LandProbe(benchmark::State& state) {
    SailingBench bench;
    for (auto _ : state)
        bench.ship->ProbeLand();
}
BENCHMARK(BM_LandProbe);

} // namespace
