// Port streaming costs: the 0.3 s port update over all 27 ports, and one port's building load.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/static_batching.h"
#include "world/building_templates.h"
#include "world/map/land_mesh_builder.h"
#include "world/map/world_map_data.h"
#include "world/ports_manager.h"
#include "world/world_map_object.h"

using namespace portolan;

namespace {

PortsManager* MakePorts(QualityLevel quality) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    BuildingTemplates::Register();
    GameObject* map = GameObject::Create("WorldMap");
    map->transform().SetPosition({0, WorldMapData::kMapNodeHeight, 0});
    auto* ports = GameObject::Create("PortsManager")->AddComponent<PortsManager>();
    ports->qualityOverride = quality;
    ports->Initialize(map);
    return ports;
}

// The ship sails past Athens: one port loaded, the other 26 checked and left alone.
void BM_UpdatePorts(benchmark::State& state) {
    PortsManager* ports = MakePorts(QualityLevel::High);
    const Vector3 berth = ports->GetParkingTransform(AllPorts::Athens)->position();
    ports->UpdatePorts(berth + Vector3(0, 0, -300));
    Engine::RunFrame(1.0f / 60.0f);
    float x = 0;
    for (auto _ : state) {
        x = x > 50 ? 0 : x + 1;
        ports->UpdatePorts(berth + Vector3(x, 0, -300));
        benchmark::DoNotOptimize(ports->GetDistanceToClosestPort());
    }
    state.counters["ports"] = double(ports->GetAllPorts().size());
    Engine::Reset();
}
BENCHMARK(BM_UpdatePorts)->Unit(benchmark::kMicrosecond);

// Reading one port file and building every list of the quality, as the streaming does on arrival.
void BM_LoadPort(benchmark::State& state) {
    const auto port = AllPorts(state.range(0));
    const auto quality = QualityLevel(state.range(1));
    PortsManager* ports = MakePorts(quality);
    Transform* root = ports->GetPortTransform(port);
    size_t objects = 0;
    int draws = 0, unmerged = 0;
    for (auto _ : state) {
        ports->LoadPortNow(int(port));
        state.PauseTiming();
        Transform* parent = root->Find(std::string(ToString(port)) + PortsManager::kParentSuffix);
        objects = 0;
        if (parent)
            for (Transform* child : parent->children())
                objects += child->gameObject().name() != kStaticBatchName;
        // Draw calls with the whole port in view: merged as loaded, and had every prop drawn alone.
        draws = unmerged = 0;
        if (parent)
            for (MeshRenderer* r : parent->gameObject().GetComponentsInChildren<MeshRenderer>()) {
                const auto* filter = r->gameObject().GetComponent<MeshFilter>();
                const int calls = filter && filter->mesh() ? filter->mesh()->subMeshCount() : 0;
                if (r->enabled()) draws += calls;
                if (r->gameObject().name() != kStaticBatchName) unmerged += calls;
            }
        if (parent) DestroyImmediate(&parent->gameObject());
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["draws"] = draws;
    state.counters["draws_unmerged"] = unmerged;
    state.SetLabel(std::string(ToString(port)));
    Engine::Reset();
}
BENCHMARK(BM_LoadPort)
    ->ArgsProduct({{int(AllPorts::Athens), int(AllPorts::Venice), int(AllPorts::Istanbul), int(AllPorts::Alexandria),
                    int(AllPorts::Beirut), int(AllPorts::TelAviv), int(AllPorts::Barcelona), int(AllPorts::Europa)},
                   {int(QualityLevel::High)}})
    ->Args({int(AllPorts::Athens), int(QualityLevel::Low)})
    ->Args({int(AllPorts::Athens), int(QualityLevel::Medium)})
    ->Unit(benchmark::kMillisecond);

// Scene start: the world map with its collider, coarse land tiles, sea floor, bots and dolphins.
void BM_BuildWorldMapObject(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const WorldMapData& map = WorldContentMap();
    const PortTable& table = WorldContentPorts();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(BuildWorldMapObject(map, &table, &WorldContentCoast()));
    }
    Engine::Reset();
}
BENCHMARK(BM_BuildWorldMapObject)->Unit(benchmark::kMillisecond)->Iterations(5);

// One full-detail land tile, built when the camera comes near it: from the grid alone (0) and with
// its shore on the coastline (1), as the game builds it.
void BM_FineLandTile(benchmark::State& state) {
    const WorldMapData& map = WorldContentMap();
    LandMeshBuilder builder(map, state.range(0) ? &WorldContentCoast() : nullptr);
    std::size_t triangles = 0;
    for (auto _ : state) {
        LandMeshTile tile = builder.BuildTile(11, 3, 1); // the Aegean
        triangles = tile.indices.size() / 3;
        benchmark::DoNotOptimize(tile);
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_FineLandTile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
