#include <gtest/gtest.h>

#include <cmath>

#include "world/map/map_projection.h"
#include "world/map/port_table.h"
#include "world/map/world_map_data.h"
#include "world_content.h"

namespace portolan {
namespace {

constexpr float kShortestShip = 100.0f;
constexpr float kLongestShip = 310.0f;

const char* SpotName(int k) {
    static const char* names[] = {"Parking", "Fuel", "Repair", "SelectMission", "Sos", "Start"};
    return names[k];
}

// The shallowest water in a disc, sampled on a 10-unit lattice (negative means land inside).
float ShallowestWithin(const WorldMapData& map, Vector2 centre, float radius) {
    float shallowest = INFINITY;
    for (float dz = -radius; dz <= radius; dz += 10.0f)
        for (float dx = -radius; dx <= radius; dx += 10.0f)
            if (dx * dx + dz * dz <= radius * radius)
                shallowest = std::min(shallowest, map.DepthAt(centre.x + dx, centre.y + dz));
    return shallowest;
}

float DeepestWithin(const WorldMapData& map, Vector2 centre, float radius) {
    float deepest = -INFINITY;
    for (float dz = -radius; dz <= radius; dz += 10.0f)
        for (float dx = -radius; dx <= radius; dx += 10.0f)
            if (dx * dx + dz * dz <= radius * radius)
                deepest = std::max(deepest, map.DepthAt(centre.x + dx, centre.y + dz));
    return deepest;
}

TEST(PortClearanceTest, EverySpotHasRoomForEveryShip) {
    const WorldMapData& map = test::ContentMap();
    const PortTable& ports = test::ContentPorts();
    ASSERT_TRUE(map.IsLoaded());
    ASSERT_EQ(ports.Ports().size(), 27u);
    for (const PortRecord& port : ports.Ports())
        for (int k = 0; k < kPortSpotKindCount; ++k) {
            Vector2 spot = port.spots[std::size_t(k)].position;
            EXPECT_GE(map.DepthAt(spot.x, spot.y), 20.0f) << port.name << " " << SpotName(k);
            for (float length = kShortestShip; length <= kLongestShip; length += 10.0f) {
                // No land within half a hull and 50 units of the spot, and the hull itself never
                // touches the shelf wherever the ship swings round the spot.
                EXPECT_GT(ShallowestWithin(map, spot, length / 2 + 50.0f), 0.0f)
                    << port.name << " " << SpotName(k) << " length " << length;
                EXPECT_GE(ShallowestWithin(map, spot, length / 2), 8.0f)
                    << port.name << " " << SpotName(k) << " length " << length;
            }
        }
}

TEST(PortClearanceTest, StartSpotsFaceOpenWater) {
    const WorldMapData& map = test::ContentMap();
    for (const PortRecord& port : test::ContentPorts().Ports()) {
        const PortSpot& start = port.Spot(PortSpotKind::Start);
        float yaw = start.yaw * 3.14159265f / 180.0f;
        Vector2 ahead(std::sin(yaw), std::cos(yaw));
        float clear = 0.0f;
        while (clear < 1500.0f &&
               map.IsWater(start.position.x + ahead.x * clear, start.position.y + ahead.y * clear, 8.0f))
            clear += 10.0f;
        EXPECT_GE(clear, 1500.0f) << port.name;
        EXPECT_GE(start.yaw, 0.0f) << port.name;
        EXPECT_LT(start.yaw, 360.0f) << port.name;
    }
}

TEST(PortClearanceTest, SpotsOfAPortKeepApartAndNearTheirPort) {
    for (const PortRecord& port : test::ContentPorts().Ports()) {
        for (int a = 0; a < kPortSpotKindCount; ++a) {
            Vector2 p = port.spots[std::size_t(a)].position;
            EXPECT_TRUE(MapProjection::InsideWorld(p)) << port.name << " " << SpotName(a);
            // A ship on one spot must not sit in another: half the longest hull plus room to pass.
            for (int b = a + 1; b < kPortSpotKindCount; ++b)
                EXPECT_GE(Vector2::Distance(p, port.spots[std::size_t(b)].position), 250.0f)
                    << port.name << " " << SpotName(a) << "/" << SpotName(b);
            // Every spot within a short sail of the port, so the port's buildings are there to see.
            EXPECT_LE(Vector2::Distance(p, port.position), 3000.0f) << port.name << " " << SpotName(a);
        }
        float berth = Vector2::Distance(port.Spot(PortSpotKind::Parking).position, port.position);
        EXPECT_LE(berth, port.oilRig ? 400.0f : 700.0f) << port.name;
    }
}

TEST(PortClearanceTest, CityBerthsLieAlongTheShore) {
    // Probed as the ship's land probe does, ahead, to starboard, astern and to port: a ship lying in a
    // city berth has the shore beside it, not before its bow or stern.
    const WorldMapData& map = test::ContentMap();
    auto rayToLand = [&](Vector2 from, float yaw) {
        float rad = yaw * 3.14159265f / 180.0f;
        float s = 0.0f;
        while (s < 5000.0f && !map.IsLand(from.x + s * std::sin(rad), from.y + s * std::cos(rad)))
            s += 5.0f;
        return s;
    };
    for (const PortRecord& port : test::ContentPorts().Ports()) {
        if (port.oilRig) continue;
        const PortSpot& berth = port.Spot(PortSpotKind::Parking);
        float ahead = rayToLand(berth.position, berth.yaw), astern = rayToLand(berth.position, berth.yaw + 180.0f);
        float starboard = rayToLand(berth.position, berth.yaw + 90.0f),
              portSide = rayToLand(berth.position, berth.yaw - 90.0f);
        EXPECT_LT(std::min(starboard, portSide), 1000.0f) << port.name;
        EXPECT_GE(std::min(ahead, astern), std::min(starboard, portSide)) << port.name;
    }
}

TEST(PortClearanceTest, CitiesSitOnTheirCoastAndRigsOutAtSea) {
    const WorldMapData& map = test::ContentMap();
    for (const PortRecord& port : test::ContentPorts().Ports()) {
        Vector2 p = port.position;
        if (port.oilRig) {
            EXPECT_GE(map.DepthAt(p.x, p.y), 100.0f) << port.name;
            EXPECT_GT(ShallowestWithin(map, p, 600.0f), 0.0f) << port.name;
        } else {
            // On land, low, and with the sea within two samples: the shore.
            EXPECT_TRUE(map.IsLand(p.x, p.y)) << port.name;
            EXPECT_GT(map.DepthAt(p.x, p.y), -20.0f) << port.name;
            EXPECT_GT(DeepestWithin(map, p, 40.0f), 0.0f) << port.name;
        }
    }
}

} // namespace
} // namespace portolan
