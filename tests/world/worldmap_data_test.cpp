#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "world/map/map_projection.h"
#include "world/map/world_map_data.h"
#include "world_content.h"

namespace portolan {
namespace {

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("portolan_worldmap_" + name)).string();
}

WorldMapData SmallMap() {
    // 3 x 2 samples, 10 units apart, south-west corner at (100, 200).
    WorldMapData map;
    map.Assign(3, 2, 100.0f, 200.0f, 10.0f, {100.0f, 130.0f, 140.0f, 120.0f, 128.0f, 0.0f});
    return map;
}

TEST(WorldMapDataTest, SaveAndLoadKeepSamplesAndInterpolateBilinearly) {
    const std::string path = TempPath("roundtrip.bin");
    ASSERT_TRUE(SmallMap().Save(path));
    WorldMapData map;
    ASSERT_TRUE(map.Load(path));
    std::filesystem::remove(path);

    EXPECT_EQ(map.Width(), 3);
    EXPECT_EQ(map.Height(), 2);
    // Sample centres sit half a cell in from the corner.
    EXPECT_FLOAT_EQ(map.HeightAt(105.0f, 205.0f), 100.0f);
    EXPECT_FLOAT_EQ(map.HeightAt(125.0f, 215.0f), 0.0f);
    EXPECT_NEAR(map.HeightAt(110.0f, 205.0f), 115.0f, 1e-3f); // halfway east
    EXPECT_NEAR(map.HeightAt(105.0f, 210.0f), 110.0f, 1e-3f); // halfway north
    EXPECT_NEAR(map.HeightAt(110.0f, 210.0f), (100 + 130 + 120 + 128) / 4.0f, 1e-3f);
    // Beyond the edge the edge continues.
    EXPECT_NEAR(map.HeightAt(0.0f, 0.0f), 100.0f, 1e-3f);
    EXPECT_NEAR(map.HeightAt(1000.0f, 1000.0f), 0.0f, 1e-3f);
}

TEST(WorldMapDataTest, StoresHeightsInTenthsOfAMetre) {
    WorldMapData map;
    map.Assign(1, 1, 0.0f, 0.0f, 1.0f, {131.26f});
    EXPECT_NEAR(map.SampleHeight(0, 0), 131.3f, 1e-4f);
    EXPECT_NEAR(map.HeightAt(0.5f, 0.5f), 131.3f, 1e-4f); // a single sample has no neighbours to blend
    EXPECT_NEAR(map.HeightAt(-50.0f, 70.0f), 131.3f, 1e-4f);
    map.Assign(1, 1, 0.0f, 0.0f, 1.0f, {-5000.0f}); // below the int16 range: clamped, not wrapped
    EXPECT_NEAR(map.SampleHeight(0, 0), -3276.8f, 1e-2f);
}

TEST(WorldMapDataTest, WaterNeedsDepthAboveZeroAndTheAskedMinimum) {
    WorldMapData map = SmallMap();
    EXPECT_TRUE(map.IsWater(105.0f, 205.0f)); // 28 m deep
    EXPECT_TRUE(map.IsWater(105.0f, 205.0f, 28.0f));
    EXPECT_FALSE(map.IsWater(105.0f, 205.0f, 28.5f));
    EXPECT_FALSE(map.IsWater(115.0f, 215.0f)); // exactly at sea level
    EXPECT_TRUE(map.IsLand(115.0f, 215.0f));
    EXPECT_FALSE(map.IsWater(115.0f, 205.0f)); // land
}

TEST(WorldMapDataTest, BrokenFilesAreRefusedWithAReasonAndLeaveAnOpenSea) {
    std::vector<std::uint8_t> good = SmallMap().ToBytes();
    auto with = [&](std::size_t offset, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[offset] = value;
        return b;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> header(good.begin(), good.begin() + 20);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"short", header, "shorter than its header"},
        {"magic", with(0, 'X'), "bad magic"},
        {"version", with(4, 2), "unsupported version"},
        {"truncated", truncated, "expected"},
        {"huge", with(11, 0x7f), "bad grid size"},
        {"cell", with(27, 0xff), "bad grid placement"}, // cell size turns negative
    };
    for (const Case& c : cases) {
        LogCapture log;
        WorldMapData map = SmallMap();
        EXPECT_FALSE(map.LoadFromBytes(c.bytes, c.what)) << c.what;
        EXPECT_FALSE(map.IsLoaded()) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
        EXPECT_FLOAT_EQ(map.HeightAt(105.0f, 205.0f), 0.0f) << c.what;
        EXPECT_TRUE(map.IsWater(105.0f, 205.0f, 100.0f)) << c.what;
    }
    LogCapture log;
    WorldMapData missing;
    EXPECT_FALSE(missing.Load(TempPath("does_not_exist.bin")));
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST(WorldMapContentTest, GridCoversTheWholeWorld) {
    const WorldMapData& map = test::ContentMap();
    ASSERT_TRUE(map.IsLoaded());
    EXPECT_EQ(map.Width(), 2048);
    EXPECT_EQ(map.Height(), 1024);
    EXPECT_FLOAT_EQ(map.OriginX(), MapProjection::kMinX);
    EXPECT_FLOAT_EQ(map.OriginZ(), MapProjection::kMinZ);
    EXPECT_FLOAT_EQ(map.CellSize() * map.Width(), MapProjection::kWorldWidth);
    EXPECT_FLOAT_EQ(map.CellSize() * map.Height(), MapProjection::kWorldDepth);
}

TEST(WorldMapContentTest, CoastRisesAboveTheLandProbeEverywhere) {
    // The land probe casts its rays 1.5 m above the sea: every shore sample must stand clear of that,
    // or the ship would slide onto a beach its rays never see.
    const WorldMapData& map = test::ContentMap();
    ASSERT_TRUE(map.IsLoaded());
    const float sea = WorldMapData::kSeaLevel;
    int shoreSamples = 0, low = 0;
    for (int j = 0; j < map.Height(); ++j)
        for (int i = 0; i < map.Width(); ++i) {
            float h = map.SampleHeight(i, j);
            if (h < sea) continue;
            bool shore = map.SampleHeight(i + 1, j) < sea || map.SampleHeight(i - 1, j) < sea ||
                         map.SampleHeight(i, j + 1) < sea || map.SampleHeight(i, j - 1) < sea;
            if (!shore) continue;
            ++shoreSamples;
            if (h < sea + 2.0f) ++low;
        }
    EXPECT_GT(shoreSamples, 10000);
    EXPECT_EQ(low, 0);
}

TEST(WorldMapContentTest, ShelfDeepensFromTheShoreToTheOpenSeaFloor) {
    // Straight out to sea from the Libyan coast west of Tripoli, where the coast runs east-west.
    const WorldMapData& map = test::ContentMap();
    ASSERT_TRUE(map.IsLoaded());
    Vector2 land = MapProjection::ToWorld(12.5, 32.7);
    ASSERT_TRUE(map.IsLand(land.x, land.y));
    float z = land.y;
    while (map.IsLand(land.x, z))
        z += 1.0f; // the shoreline
    float previous = 0.0f;
    for (float out : {10.0f, 40.0f, 80.0f, 160.0f, 300.0f, 450.0f}) {
        float depth = map.DepthAt(land.x, z + out);
        EXPECT_GT(depth, previous) << out;
        previous = depth;
    }
    EXPECT_LT(map.DepthAt(land.x, z + 40.0f), 10.0f);          // shallow enough to matter near the shore
    EXPECT_FLOAT_EQ(map.DepthAt(land.x, z + 1200.0f), 128.0f); // the open-sea floor, local 0
}

} // namespace
} // namespace portolan
