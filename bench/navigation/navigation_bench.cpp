// Cost of the radar's refresh (pins, map, heading, label, arrow) and of opening the sea map over
// the sailing scene, with a job from Athens to Venice, round the Peloponnese and up the Adriatic.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "common/enum_names.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "support/bench_root.h"
#include "ui/hud/in_game_interface.h"
#include "ui/map/map_popup.h"
#include "ui/radar/radar_manager.h"
#include "world/map/sea_route.h"
#include "world/map/water_grid.h"
#include "world/world_map_object.h"

using namespace portolan;

namespace {

class NavigationBench {
public:
    NavigationBench() {
        GameStatusTracker* status = root_.status;
        for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
            status->MarkAsSeen(ShowOneTime(i));
        status->SetCurrentPort("Athens");
        status->SaveMission(true, AllPorts::Venice, 1000, 100);
        RegisterSailingScene();
        SceneManager::LoadSceneNow("Game");
        Engine::RunFrame(1.0f / 60);
        level = LevelManager::Instance();
        radar = level && level->GetInGameInterface() ? level->GetInGameInterface()->radarManager.Get() : nullptr;
        level->GamePause();
    }
    LevelManager* level = nullptr;
    RadarManager* radar = nullptr;

private:
    BenchRoot root_{"portolan-navigation-bench"};
};

// One refresh of the radar as the display runs it ten times a second: the ship turns a little
// each time, so every pin moves and the label is rewritten when the distance changes.
void BM_RadarRefresh(benchmark::State& state) {
    NavigationBench bench;
    if (!bench.radar) {
        state.SkipWithError("no radar on the display");
        return;
    }
    Transform& ship = bench.level->GetBoatEngine()->transform();
    const Vector3 start = ship.position();
    int i = 0;
    for (auto _ : state) {
        ++i;
        ship.SetPosition(start + Vector3(float(i % 200), 0, float(i % 150)));
        ship.SetEulerAngles(Vector3(0, float(i % 360), 0));
        bench.radar->Refresh();
    }
    state.counters["pins"] = double(bench.radar->Pins().size());
}
BENCHMARK(BM_RadarRefresh)->Unit(benchmark::kMicrosecond);

// Opening the sea map over the sailing scene: the popup built from its template and its first
// frame (pins, labels, legend, ship, straight line and the way by sea). The water grid was built
// while the scene started.
void BM_MapPopupOpen(benchmark::State& state) {
    NavigationBench bench;
    MapPopup::RegisterTemplate();
    GameObject* canvas = GameObject::Find("InterfaceCanvas");
    std::size_t routePoints = 0;
    for (auto _ : state) {
        GameObject* popup = Resources::Instantiate("Popups/MapPopup", canvas ? &canvas->transform() : nullptr);
        popup->GetComponent<MapPopup>()->Start();
        routePoints = popup->GetComponent<MapPopup>()->pathPoints.size();
        benchmark::DoNotOptimize(routePoints);
        state.PauseTiming();
        DestroyImmediate(popup);
        state.ResumeTiming();
    }
    state.counters["route_points"] = double(routePoints);
}
BENCHMARK(BM_MapPopupOpen)->Unit(benchmark::kMillisecond);

// The one-time build of the water grid that the map's sea route uses.
void BM_WaterGridBuild(benchmark::State& state) {
    for (auto _ : state) {
        WaterGrid grid;
        grid.Build(WorldContentMap(), WaterGrid::kRouteCellSize, WaterGrid::kRouteMinDepth, WaterGrid::kRouteClearance);
        benchmark::DoNotOptimize(grid.Columns());
    }
}
BENCHMARK(BM_WaterGridBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
