/*
 * Builds the world map object from the shipped content and checks what the game meets there: coast
 * colliders, bots and streamed land tiles. The first test casts rays at the coast and compares bot
 * positions with the grid and the ports. The other two call the streamer's RefreshFor by hand with
 * a viewer above Athens, then compare each tile with a distance or a mesh worked out in the test.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "ports_fixture.h"
#include "world/bot_controller.h"
#include "world/map/coastline.h"
#include "world/map/land_mesh_builder.h"
#include "world/map/port_table.h"
#include "world/world_map_object.h"

namespace portolan::testing {
namespace {

using WorldMapObjectTest = PortsTest;

TEST_F(WorldMapObjectTest, TheMapStandsOnMapLayerAndItsCoastStopsTheProbe) {
    GameObject* map = BuildWorldMapObject(WorldContentMap(), &WorldContentPorts());
    ASSERT_EQ(GameObject::Find("WorldMap"), map);
    // Grid heights count sea level as 128, so lowering the map by 128 brings the sea to world
    // height 0: a sample of 131 stands 3 m above it.
    EXPECT_EQ(map->transform().position(), Vector3(0, -128, 0));
    const int mapLayer = Physics::NameToLayer("Map");
    EXPECT_EQ(map->layer(), mapLayer);

    // From every berth, a ray 1.5 m above the sea towards the port's root meets the coast on "Map".
    for (const PortRecord& port : WorldContentPorts().Ports()) {
        if (port.oilRig) continue;
        const Vector2 b = port.Spot(PortSpotKind::Parking).position;
        // Port and spot positions are flat, and their y is the world's z.
        const Vector3 origin(b.x, 1.5f, b.y);
        const Vector3 dir = Vector3(port.position.x - b.x, 0, port.position.y - b.y).Normalized();
        RaycastHit hit;
        // The mask lets the ray meet nothing but the map's layer; layer number 9, say, would give
        // 1 << 9 = 512.
        EXPECT_TRUE(Physics::Raycast(origin, dir, hit, 2000, 1 << mapLayer)) << port.name;
        if (hit.collider) {
            EXPECT_EQ(hit.collider->gameObject().layer(), mapLayer);
        }
    }

    // Bots ride on "Bot" in open water, well away from every port's spots.
    std::vector<BotController*> bots = map->GetComponentsInChildren<BotController>();
    EXPECT_GE(bots.size(), 10u);
    for (BotController* bot : bots) {
        EXPECT_EQ(Physics::LayerToName(bot->gameObject().layer()), "Bot");
        const Vector3 p = bot->transform().position();
        EXPECT_NEAR(p.y, 0, 1e-3);
        // The map has not been moved sideways, so world x and z can be used on the grid as they
        // are.
        EXPECT_TRUE(WorldContentMap().IsWater(p.x, p.z, 20));
        for (const PortRecord& port : WorldContentPorts().Ports())
            for (const PortSpot& s : port.spots)
                EXPECT_GT(Vector2::Distance(s.position, {p.x, p.z}), 400) << port.name;
    }
}

TEST_F(WorldMapObjectTest, LandTilesRefineNearTheViewerAndHideFarAway) {
    GameObject* map = BuildWorldMapObject(WorldContentMap());
    auto* streamer = map->GetComponent<LandTileStreamer>();
    ASSERT_NE(streamer, nullptr);
    ASSERT_FALSE(streamer->tiles.empty());
    const PortRecord* athens = WorldContentPorts().Find("Athens");
    ASSERT_NE(athens, nullptr);
    const Vector3 viewer(athens->position.x, 300, athens->position.y);
    streamer->RefreshFor(viewer);
    int fine = 0, drawn = 0;
    for (const auto& tile : streamer->tiles) {
        // Distance to the tile's square, not to its centre: a tile reaches 1250 to each side, and
        // inside that the difference is 0. A viewer 3000 east and 500 north of the centre gets dx
        // = 1750, dz = 0 and d = 1750.
        const float dx = std::max(0.0f, std::fabs(viewer.x - tile.centreX) - 1250.0f);
        const float dz = std::max(0.0f, std::fabs(viewer.z - tile.centreZ) - 1250.0f);
        const float d = std::sqrt(dx * dx + dz * dz);
        EXPECT_EQ(bool(tile.fine), d <= streamer->fineDistance);
        EXPECT_EQ(tile.renderer->enabled(), d <= streamer->drawDistance);
        fine += tile.fine ? 1 : 0;
        drawn += tile.renderer->enabled() ? 1 : 0;
    }
    EXPECT_GE(fine, 1);
    EXPECT_LT(drawn, int(streamer->tiles.size()));
    // The map slides under a speed boost; the tiles follow the viewer in the map's own space.
    map->transform().SetPosition({-30000, -128, 0});
    // The viewer stays put while the map moves 30000 west, so in map space the viewer is now 30000
    // east of Athens. Tiles west of Athens that were fine must have gone back to coarse.
    streamer->RefreshFor(viewer);
    for (const auto& tile : streamer->tiles)
        EXPECT_FALSE(tile.fine && tile.centreX < athens->position.x);
}

// With the coastline, both the coarse tiles built at the start and the fine ones streamed in near
// the viewer take the shore's heights from it.
TEST_F(WorldMapObjectTest, StreamedTilesGetTheirShoreFromTheCoastline) {
    const Coastline& coast = WorldContentCoast();
    ASSERT_TRUE(coast.IsLoaded());
    GameObject* map = BuildWorldMapObject(WorldContentMap(), nullptr, &coast);
    auto* streamer = map->GetComponent<LandTileStreamer>();
    ASSERT_NE(streamer, nullptr);
    const PortRecord* athens = WorldContentPorts().Find("Athens");
    ASSERT_NE(athens, nullptr);
    streamer->RefreshFor(Vector3(athens->position.x, 300, athens->position.y));
    const LandMeshBuilder smooth(WorldContentMap(), &coast), grid(WorldContentMap());
    int fine = 0;
    for (const auto& tile : streamer->tiles) {
        // Step 1 takes every grid sample and step 4 every fourth, which are the steps the streamer
        // must use for fine and coarse tiles.
        const LandMeshTile expected =
            tile.fine ? smooth.BuildTile(tile.tileX, tile.tileZ, 1) : smooth.BuildTile(tile.tileX, tile.tileZ, 4);
        const Mesh& shown = *tile.filter->sharedMesh;
        ASSERT_EQ(shown.vertices, expected.positions) << tile.tileX << ", " << tile.tileZ;
        if (tile.fine) {
            ++fine;
            // Without the coastline the same tile must come out differently, which proves that the
            // streamer passed it on. This needs some shore in each tile that turns fine around
            // Athens.
            EXPECT_NE(shown.vertices, grid.BuildTile(tile.tileX, tile.tileZ, 1).positions);
        }
    }
    EXPECT_GE(fine, 1);
}

} // namespace
} // namespace portolan::testing
