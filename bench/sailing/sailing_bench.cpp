// Cost of the sailing scene's per-step and per-frame work: the ship on the game's own map.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"

using namespace portolan;

namespace {

/// The sailing scene at Athens' start point, the ship at full ahead with some helm.
class SailingBench {
public:
    SailingBench() {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
        folder_ = std::filesystem::temp_directory_path() / "portolan-sail-bench";
        std::filesystem::create_directories(folder_);
        GameObject* root = GameObject::Create("GameManager");
        DontDestroyOnLoad(root);
        status_ = root->AddComponent<GameStatusTracker>(folder_.string());
        SettingsProperties settings;
        settings.input = InputOptions::Keyboard;
        status_->savedGameProperties.settings = settings;
        status_->SetCurrentPort("Athens");
        RegisterSailingScene();
        SceneManager::LoadSceneNow("Game");
        Engine::RunFrame(1.0f / 60);
        level = LevelManager::Instance();
        ship = level->GetBoatEngine();
        start_ = ship->transform().position();
        InputProperties& commands = level->GetUserInput()->GetUserInput();
        commands.accelerationEngineMainPercent = 1;
        commands.turn = 0.3f;
    }
    ~SailingBench() {
        Engine::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        Log::SetConsoleEnabled(true);
    }
    /// Back to the start now and then, so the ship keeps sailing near the coast.
    void KeepNearStart(int64_t i) {
        if (i % 2000 == 0) ship->Teleport(start_, ship->transform().rotation());
    }

    LevelManager* level = nullptr;
    BoatEngine* ship = nullptr;

private:
    std::filesystem::path folder_;
    GameStatusTracker* status_ = nullptr;
    Vector3 start_;
};

// One engine frame of exactly one physics step: the controller's step (ship forces), the physics
// step against the map's height field with its contacts, the land probe's routine and the frame.
void BM_SailingFrameWithOnePhysicsStep(benchmark::State& state) {
    SailingBench bench;
    int64_t i = 0;
    for (auto _ : state) {
        Engine::RunFrame(Time::FixedDeltaTime());
        bench.KeepNearStart(++i);
    }
}
BENCHMARK(BM_SailingFrameWithOnePhysicsStep);

// The controller's frame alone (speed level, controls, world shift, slow timers).
void BM_LevelManagerUpdate(benchmark::State& state) {
    SailingBench bench;
    for (auto _ : state) bench.level->Update();
}
BENCHMARK(BM_LevelManagerUpdate);

// The controller's physics step alone (the ship's Move), without the physics engine's step.
void BM_LevelManagerFixedUpdate(benchmark::State& state) {
    SailingBench bench;
    for (auto _ : state) bench.level->FixedUpdate();
}
BENCHMARK(BM_LevelManagerFixedUpdate);

// One land probe: four rays against the map.
void BM_LandProbe(benchmark::State& state) {
    SailingBench bench;
    for (auto _ : state) bench.ship->ProbeLand();
}
BENCHMARK(BM_LandProbe);

} // namespace
