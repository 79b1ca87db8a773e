/*
 * Times the world map's work: reading the height grid, looking up heights, building land tiles and
 * the water grid, and finding a route across it. The height, tile, grid and route benchmarks rest
 * on one map that is loaded on first use and then kept, and the route also needs a water grid
 * built from that map. The load and build benchmarks make a new object in each pass, so they
 * measure the full work.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "world/map/land_mesh_builder.h"
#include "world/map/map_projection.h"
#include "world/map/port_table.h"
#include "world/map/water_grid.h"
#include "world/map/world_map_data.h"

namespace portolan {
namespace {

const WorldMapData& Map() {
    static const WorldMapData map = [] {
        WorldMapData m;
        m.Load(std::string(PORTOLAN_CONTENT_DIR) + "/world/heightmap.bin");
        return m;
    }();
    return map;
}

// Built with the same cell size, depth and clearance as BM_BuildWaterGrid, so the routes are
// searched on the kind of grid timed there.
const WaterGrid& Grid() {
    static const WaterGrid grid = [] {
        WaterGrid g;
        g.Build(Map(), WaterGrid::kRouteCellSize, WaterGrid::kRouteMinDepth, WaterGrid::kRouteClearance);
        return g;
    }();
    return grid;
}

void BM_LoadHeightGrid(benchmark::State& state) {
    for (auto _ : state) {
        WorldMapData map;
        benchmark::DoNotOptimize(map.Load(std::string(PORTOLAN_CONTENT_DIR) + "/world/heightmap.bin"));
    }
}
BENCHMARK(BM_LoadHeightGrid)->Unit(benchmark::kMillisecond);

// The land probe and the shallow-water checks ask this many times a second.
void BM_HeightAt(benchmark::State& state) {
    // Fetched before the loop, so a first load of the map is not counted as lookup time.
    const WorldMapData& map = Map();
    std::uint32_t seed = 12345;
    for (auto _ : state) {
        // Unsigned arithmetic wraps at 2^32, which gives a cheap, repeatable stream of positions.
        // z takes higher bits than x, so the two do not simply follow each other: seed 40005 gives
        // x = 5 - 20000 = -19995 and z = 156 - 10000 = -9844.
        seed = seed * 1664525u + 1013904223u;
        float x = float(seed % 40000u) - 20000.0f;
        float z = float((seed >> 8) % 20000u) - 10000.0f;
        benchmark::DoNotOptimize(map.HeightAt(x, z));
    }
}
BENCHMARK(BM_HeightAt);

// A tile over the Atlas, all land: the heaviest kind of tile (129 x 129 vertices at full detail).
void BM_BuildLandTile(benchmark::State& state) {
    LandMeshBuilder builder(Map());
    const int step = int(state.range(0));
    std::size_t vertices = 0;
    for (auto _ : state) {
        LandMeshTile tile = builder.BuildTile(1, 1, step);
        // Taken from the tile itself, so the report can set the time of each step against the size
        // it produced.
        vertices = tile.positions.size();
        benchmark::DoNotOptimize(tile.indices.data());
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_BuildLandTile)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_BuildWaterGrid(benchmark::State& state) {
    for (auto _ : state) {
        WaterGrid grid;
        grid.Build(Map(), WaterGrid::kRouteCellSize, WaterGrid::kRouteMinDepth, WaterGrid::kRouteClearance);
        benchmark::DoNotOptimize(grid.Columns());
    }
}
BENCHMARK(BM_BuildWaterGrid)->Unit(benchmark::kMillisecond);

// The longest voyage of the game: from Malaga to Istanbul through the Dardanelles.
void BM_RouteMalagaToIstanbul(benchmark::State& state) {
    PortTable ports;
    ports.Load(std::string(PORTOLAN_CONTENT_DIR) + "/world/ports.txt");
    const PortRecord* from = ports.Find("Malaga");
    const PortRecord* to = ports.Find("Istanbul");
    // Both records must exist before Spot is called on them below.
    if (!from || !to) {
        state.SkipWithError("port table missing");
        return;
    }
    // Fetched before the loop, so building the grid is not counted as route time.
    const WaterGrid& grid = Grid();
    std::size_t points = 0;
    for (auto _ : state) {
        auto route = grid.FindRoute(from->Spot(PortSpotKind::Start).position, to->Spot(PortSpotKind::Parking).position);
        points = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_RouteMalagaToIstanbul)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace portolan
