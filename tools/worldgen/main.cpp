// portolan-worldgen: builds the world map content from the Natural Earth land polygons.
//
//   portolan-worldgen --source <land geojson> --out <content/world> [--seed N]
//
// Writes heightmap.bin (the height grid), coast.bin (the coastline the land mesh's shore follows),
// ports.txt (the port table) and map.png (the sea map and radar picture). The output depends only on the source file
// and the seed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "coast_source.h"
#include "harbour_sites.h"
#include "land_raster.h"
#include "map_painter.h"
#include "platform/core/log.h"
#include "port_placer.h"
#include "terrain_shaper.h"
#include "world/map/coastline.h"
#include "world/map/map_projection.h"
#include "world/map/water_grid.h"
#include "world/map/world_map_data.h"

using namespace portolan;
using namespace portolan::worldgen;

namespace {

// The cell size comes from the width alone and serves both axes, so cells are square and the 1024
// rows cover half of kWorldWidth in z.
constexpr int kGridWidth = 2048;
constexpr int kGridHeight = 1024;
constexpr int kPictureWidth = 2075;
constexpr int kPictureHeight = 1024;
constexpr std::uint32_t kDefaultSeed = 0x504f5254; // "PORT"

int Usage() {
    std::fprintf(stderr, "usage: portolan-worldgen --source <land.geojson> --out <directory> [--seed N]\n");
    return 2;
}

} // namespace

// Runs the stages in the order of their needs: rings, land mask, carved lanes, heights, coastline,
// water grid, ports, picture. Bad arguments return 2 and a failed stage returns 1. Files are
// written as the stages finish, so a late failure leaves the earlier ones in the output directory.
int main(int argc, char** argv) {
    std::string source, out;
    std::uint32_t seed = kDefaultSeed;
    // A flag without a value after it falls through to the usage message, just like an unknown
    // one. If a flag is repeated, the last value wins.
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        if (arg == "--source" && k + 1 < argc)
            source = argv[++k];
        else if (arg == "--out" && k + 1 < argc)
            out = argv[++k];
        else if (arg == "--seed" && k + 1 < argc)
            seed = std::uint32_t(std::stoul(argv[++k]));
        else
            return Usage();
    }
    if (source.empty() || out.empty()) return Usage();
    std::error_code error;
    std::filesystem::create_directories(out, error);

    CoastSource coast;
    if (!coast.Load(source)) return 1;
    std::printf("source: %zu rings, %zu points\n", coast.Rings().size(), coast.PointCount());

    const float cell = MapProjection::kWorldWidth / kGridWidth;
    LandRaster raster(kGridWidth, kGridHeight, MapProjection::kMinX, MapProjection::kMinZ, cell);
    raster.Fill(coast.Rings());
    std::vector<Coastline::Channel> carved;
    for (const Channel& channel : WidenedChannels()) {
        std::vector<Vector2> path;
        for (auto [lon, lat] : channel.path)
            path.push_back(MapProjection::ToWorld(lon, lat));
        // The shifted path is stored first and the raster carves that same copy, so the mask and
        // the coastline work from identical lanes.
        carved.push_back({LandRaster::Offset(path, channel.offset), channel.halfWidth});
        raster.Carve(carved.back().path, channel.halfWidth);
        std::printf("widened %s to %.0f units\n", std::string(channel.name).c_str(), 2.0 * channel.halfWidth);
    }
    std::size_t landSamples = 0;
    // Land bytes are 0 or 1, so their sum is the number of land samples.
    for (auto v : raster.Land())
        landSamples += v;
    std::printf("land: %.1f %% of the samples\n", 100.0 * double(landSamples) / double(raster.Land().size()));

    TerrainShaper shaper(seed);
    WorldMapData map;
    // Shape reads the raster, so the lanes must be carved by now. The grid size, origin and cell
    // size match the raster's, which keeps each height at its mask sample's position.
    map.Assign(kGridWidth, kGridHeight, MapProjection::kMinX, MapProjection::kMinZ, cell, shaper.Shape(raster, cell));
    const std::string heightPath = out + "/heightmap.bin";
    if (!map.Save(heightPath)) return 1;

    Coastline outline;
    // The outline starts from the source rings, not from the raster, so its shore is not stepped
    // by the grid. The lanes are passed in separately because Carve changed only the mask.
    outline.Assign(Coastline::LandOnTheLeft(coast.Rings(), coast.Holes()), carved);
    if (!outline.IsLoaded() || !outline.Save(out + "/coast.bin")) return 1;
    std::printf("coastline: %zu rings, %zu points\n", outline.RingCount(), outline.PointCount());

    WaterGrid grid;
    // Navigable water is worked out from the shaped heights instead of the land mask, so this has
    // to follow Assign.
    grid.Build(map, WaterGrid::kRouteCellSize, WaterGrid::kRouteMinDepth, WaterGrid::kRouteClearance);
    // The open Ionian Sea belongs to the one sea that every port must reach.
    int seaRegion = grid.RegionAt(MapProjection::ToWorld(18.5, 36.5));
    // A negative region means the reference point is not in navigable water. Stopping here avoids
    // placing ports against a sea that does not exist.
    if (seaRegion < 0) {
        Log::Error("worldgen: the Ionian Sea is not navigable; the land raster is wrong");
        return 1;
    }

    PortPlacer placer(map, grid, seaRegion);
    std::vector<std::string> report;
    // Place also fills the report, which is printed before the table is saved, so its lines are
    // seen even if saving fails.
    PortTable ports = placer.Place(HarbourSites(), report);
    for (const std::string& line : report)
        std::printf("%s\n", line.c_str());
    if (!ports.Save(out + "/ports.txt")) return 1;

    // The picture is painted from the height map alone, so it needs neither the coastline nor the
    // port table.
    if (!MapPainter::Paint(map, kPictureWidth, kPictureHeight, out + "/map.png")) return 1;
    std::printf("wrote %s/heightmap.bin, coast.bin, ports.txt, map.png\n", out.c_str());
    return 0;
}
