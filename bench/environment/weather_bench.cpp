// The weather's and the clock's CPU work in a frame: the sailing scene in heavy rain at High, its
// eight clouds placed. The renderer's own part of the rain (moving the drops and building their
// quads) is measured apart.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "environment/game_time_manager.h"
#include "environment/weather_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"
#include "support/bench_root.h"

using namespace portolan;

namespace {

class RainyScene {
public:
    RainyScene() {
        GameStatusTracker* status = root_.status;
        SettingsProperties settings;
        settings.input = InputOptions::Keyboard;
        settings.quality.qualityLevel = QualityLevel::High;
        status->savedGameProperties.settings = settings;
        status->SetCurrentPort("Athens");
        status->SetBoatSerializableTransform(SerializableTransform(0, 0, -3000, 0, 0, 0, 1, 1, 1));
        RegisterSailingScene();
        SceneManager::LoadSceneNow("Game");
        Engine::RunFrame(1.0f / 60);
        level = LevelManager::Instance();
        weather = level->GetWeatherManager();
        level->PrecipitaionLevel(PrecipitationLevel::Heavy);
        level->IsRaining(true);
        for (int i = 0; i < 4 * 60; ++i)
            Engine::RunFrame(1.0f / 60);
    }
    LevelManager* level = nullptr;
    WeatherManager* weather = nullptr;

private:
    BenchRoot root_{"portolan-weather-bench"};
};

// What the controller does for the weather and the clock every frame: advance the clock, drive
// the light, sky and fog, move the dome and the fog, colour the clouds, ramp the rain, turn the
// stars. The cloud renewal runs every five seconds and is included at its share.
void BM_WeatherAndClockFrame(benchmark::State& state) {
    RainyScene scene;
    if (!scene.weather) {
        state.SkipWithError("no weather in the sailing scene");
        return;
    }
    GameTimeManager clock;
    const Vector3 at = scene.level->GetBoatPosition();
    for (auto _ : state) {
        clock.UpdateTimeManager(1, 1.0 / 60);
        const float hour = clock.GetHourOfDay();
        scene.weather->SetShipMotion({3, 0, 4}, false);
        scene.weather->SetDayTime(hour);
        scene.weather->SetWeather(hour, at);
    }
    state.counters["clouds"] = double(scene.weather->Clouds().size());
}
BENCHMARK(BM_WeatherAndClockFrame)->Unit(benchmark::kMicrosecond);

// The heavy rain's particles for one frame: ripples and drops moved, aged and respawned, and
// their quads rebuilt for drawing.
void BM_HeavyRainParticlesFrame(benchmark::State& state) {
    RainyScene scene;
    ParticleSystem* ripples = scene.weather ? scene.weather->RippleWater() : nullptr;
    ParticleSystem* drops = scene.weather ? scene.weather->SplashWater() : nullptr;
    if (!ripples || !drops) {
        state.SkipWithError("no rain effects");
        return;
    }
    for (auto _ : state) {
        for (ParticleSystem* system : {ripples, drops}) {
            system->Simulate(1.0f / 60);
            system->PrepareForRender();
        }
    }
    state.counters["particles"] = double(ripples->particleCount() + drops->particleCount());
}
BENCHMARK(BM_HeavyRainParticlesFrame)->Unit(benchmark::kMicrosecond);

} // namespace
