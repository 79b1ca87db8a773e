#include <gtest/gtest.h>

#include <cmath>

#include "world/map/port_table.h"
#include "world/map/sea_route.h"
#include "world/map/water_grid.h"
#include "world/map/world_map_data.h"
#include "world_content.h"

namespace portolan {
namespace {

// 40 x 20 samples of 10 units: open sea with a north-south wall of land at columns 19..20,
// broken by a gap at rows gapFrom..gapTo (inclusive) unless the gap is empty.
WorldMapData Strait(int gapFrom, int gapTo) {
    const int w = 40, h = 20;
    std::vector<float> heights(std::size_t(w) * h, 0.0f);
    for (int j = 0; j < h; ++j)
        for (int i = 19; i <= 20; ++i)
            if (j < gapFrom || j > gapTo) heights[std::size_t(j) * w + i] = 140.0f;
    WorldMapData map;
    map.Assign(w, h, 0.0f, 0.0f, 10.0f, heights);
    return map;
}

// Every point along the route, every 2 units, has at least minDepth of water.
bool StaysInWater(const WorldMapData& map, const std::vector<Vector2>& route, float minDepth) {
    for (std::size_t k = 1; k < route.size(); ++k) {
        float length = Vector2::Distance(route[k - 1], route[k]);
        for (float s = 0.0f; s <= length; s += 2.0f) {
            Vector2 p = route[k - 1] + (route[k] - route[k - 1]) * (length > 0 ? s / length : 0.0f);
            if (!map.IsWater(p.x, p.y, minDepth)) return false;
        }
    }
    return true;
}

TEST(WaterGridTest, RouteThreadsTheGapAndKeepsClearOfTheShore) {
    WorldMapData map = Strait(8, 13); // a 60-unit gap
    WaterGrid grid;
    grid.Build(map, 20.0f, 5.0f, 15.0f);
    Vector2 west(30.0f, 30.0f), east(370.0f, 170.0f);
    std::vector<Vector2> route = grid.FindRoute(west, east);
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.front(), west);
    EXPECT_EQ(route.back(), east);
    EXPECT_TRUE(StaysInWater(map, route, 5.0f));
    int crossings = 0;
    for (std::size_t k = 1; k < route.size(); ++k) {
        Vector2 a = route[k - 1], b = route[k];
        if ((a.x - 200.0f) * (b.x - 200.0f) > 0.0f || a.x == b.x) continue;
        float z = a.y + (b.y - a.y) * (200.0f - a.x) / (b.x - a.x);
        EXPECT_GT(z, 95.0f); // the gap is z 80..140; 15 units of clearance on each side
        EXPECT_LT(z, 125.0f);
        ++crossings;
    }
    EXPECT_EQ(crossings, 1);
    // Longer than the straight line, shorter than twice it: A* found the way, not a wander.
    float straight = Vector2::Distance(west, east);
    EXPECT_GT(WaterGrid::RouteLength(route), straight);
    EXPECT_LT(WaterGrid::RouteLength(route), 1.3f * straight);
    EXPECT_EQ(grid.RegionAt(west), grid.RegionAt(east));
}

TEST(WaterGridTest, NoRouteThroughAClosedOrTooNarrowStrait) {
    struct Case {
        const char* what;
        int gapFrom, gapTo;
    };
    const Case cases[] = {{"closed", 1, 0}, {"one sample wide", 10, 10}};
    for (const Case& c : cases) {
        WorldMapData map = Strait(c.gapFrom, c.gapTo);
        WaterGrid grid;
        grid.Build(map, 20.0f, 5.0f, 15.0f);
        EXPECT_TRUE(grid.FindRoute({30.0f, 30.0f}, {370.0f, 170.0f}).empty()) << c.what;
        EXPECT_NE(grid.RegionAt({30.0f, 30.0f}), grid.RegionAt({370.0f, 170.0f})) << c.what;
        EXPECT_FALSE(grid.FindRoute({30.0f, 30.0f}, {30.0f, 170.0f}).empty()) << c.what; // same side
    }
}

TEST(WaterGridTest, EndsOnLandOrOffTheMapHaveNoRoute) {
    WorldMapData map = Strait(8, 13);
    WaterGrid grid;
    grid.Build(map, 20.0f, 5.0f, 15.0f);
    EXPECT_TRUE(grid.FindRoute({200.0f, 30.0f}, {370.0f, 170.0f}).empty()); // start on the wall
    EXPECT_TRUE(grid.FindRoute({30.0f, 30.0f}, {900.0f, 170.0f}).empty());  // goal off the map
    EXPECT_EQ(grid.RegionAt({200.0f, 30.0f}), -1);
    WaterGrid empty;
    empty.Build(WorldMapData(), 20.0f, 5.0f, 15.0f);
    EXPECT_FALSE(empty.IsBuilt());
    EXPECT_TRUE(empty.FindRoute({30.0f, 30.0f}, {370.0f, 170.0f}).empty());
}

TEST(SeaRouteTest, TheMapRouteIsPulledStraightThroughTheGapAndJoinsEndsNearTheShore) {
    WorldMapData map = Strait(8, 13);
    WaterGrid grid;
    grid.Build(map, 20.0f, 5.0f, 15.0f);
    // The west end lies in the shore's clearance, so it is joined to the nearest navigable cell.
    Vector2 west(182.0f, 30.0f), east(370.0f, 170.0f);
    ASSERT_FALSE(grid.IsNavigable(west));
    std::vector<Vector2> raw = grid.FindRoute(west, east);
    EXPECT_TRUE(raw.empty()) << "the grid alone refuses an end off its water";
    std::vector<Vector2> route = SeaRoute::Find(grid, west, east);
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.front(), west);
    EXPECT_EQ(route.back(), east);
    // Between the joined ends every stretch stays on navigable water, and it is no zig-zag: each
    // corner is needed (its neighbours cannot see each other over water).
    for (std::size_t k = 2; k + 1 < route.size(); ++k) {
        EXPECT_TRUE(SeaRoute::ClearLine(grid, route[k - 1], route[k]));
        if (k + 1 < route.size() - 1) {
            EXPECT_FALSE(SeaRoute::ClearLine(grid, route[k - 1], route[k + 1]));
        }
    }
    EXPECT_TRUE(StaysInWater(map, std::vector<Vector2>(route.begin() + 1, route.end() - 1), 5.0f));
    EXPECT_LT(route.size(), grid.FindRoute(route[1], east).size());

    // No way round: nothing to draw.
    WorldMapData closed = Strait(20, 19);
    WaterGrid walled;
    walled.Build(closed, 20.0f, 5.0f, 15.0f);
    EXPECT_TRUE(SeaRoute::Find(walled, {30.0f, 30.0f}, east).empty());
}

TEST(WorldRouteContentTest, EveryStartReachesEveryBerthBySea) {
    const WorldMapData& map = test::ContentMap();
    const PortTable& ports = test::ContentPorts();
    ASSERT_TRUE(map.IsLoaded());
    ASSERT_EQ(ports.Ports().size(), 27u);
    WaterGrid grid;
    grid.Build(map, WaterGrid::kRouteCellSize, WaterGrid::kRouteMinDepth, WaterGrid::kRouteClearance);
    for (const PortRecord& from : ports.Ports())
        for (const PortRecord& to : ports.Ports()) {
            Vector2 start = from.Spot(PortSpotKind::Start).position;
            Vector2 berth = to.Spot(PortSpotKind::Parking).position;
            std::vector<Vector2> route = grid.FindRoute(start, berth);
            ASSERT_FALSE(route.empty()) << from.name << " -> " << to.name;
            EXPECT_TRUE(StaysInWater(map, route, WaterGrid::kRouteMinDepth)) << from.name << " -> " << to.name;
        }
}

} // namespace
} // namespace portolan
