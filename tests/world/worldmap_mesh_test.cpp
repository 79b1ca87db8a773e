#include <gtest/gtest.h>

#include <algorithm>

#include "world/map/land_mesh_builder.h"
#include "world/map/map_projection.h"
#include "world/map/world_map_data.h"

namespace portolan {
namespace {

// 65 x 33 samples of 10 units (16 x 8 tiles of 4 x 4 cells); open sea floor except a plateau
// 20 m above the sea over columns 8..24, rows 4..12, whose west edge slopes up from the beach.
WorldMapData Island() {
    const int w = 65, h = 33;
    std::vector<float> heights(std::size_t(w) * h, 0.0f);
    for (int j = 4; j <= 12; ++j)
        for (int i = 8; i <= 24; ++i)
            heights[std::size_t(j) * w + i] = i < 12 ? 130.0f + 5.0f * (i - 8) : 148.0f;
    WorldMapData map;
    map.Assign(w, h, 0.0f, 0.0f, 10.0f, heights);
    return map;
}

TEST(LandMeshBuilderTest, TilesWhollyAtSeaAreEmpty) {
    WorldMapData map = Island();
    LandMeshBuilder builder(map);
    EXPECT_TRUE(builder.BuildTile(10, 5).Empty());
    EXPECT_TRUE(builder.BuildTile(16, 0).Empty()); // out of range
    EXPECT_TRUE(builder.BuildTile(-1, 0).Empty());
    EXPECT_TRUE(LandMeshBuilder(WorldMapData()).BuildTile(0, 0).Empty());
}

TEST(LandMeshBuilderTest, LandTilesAreWellFormedClockwiseGridsOfAboveSeaCells) {
    WorldMapData map = Island();
    LandMeshBuilder builder(map);
    LandMeshTile tile = builder.BuildTile(2, 1); // samples 8..12 x 4..8: the island's west slope
    ASSERT_FALSE(tile.Empty());
    ASSERT_EQ(tile.indices.size() % 3, 0u);
    EXPECT_EQ(tile.normals.size(), tile.positions.size());
    EXPECT_EQ(tile.colours.size(), tile.positions.size());
    for (std::size_t t = 0; t < tile.indices.size(); t += 3) {
        const Vector3& a = tile.positions.at(tile.indices[t]);
        const Vector3& b = tile.positions.at(tile.indices[t + 1]);
        const Vector3& c = tile.positions.at(tile.indices[t + 2]);
        // Seen from above (x right, z up the page) a clockwise triangle has a negative signed area.
        float area = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
        EXPECT_LT(area, 0.0f);
        EXPECT_GE(std::max({a.y, b.y, c.y}), WorldMapData::kSeaLevel);
    }
    // All 4 x 4 cells lie on the island: two triangles each.
    EXPECT_EQ(tile.indices.size(), 4u * 4u * 6u);
    // West of it only the column of cells touching the island's edge is kept.
    EXPECT_EQ(builder.BuildTile(1, 1).indices.size(), 4u * 6u);
    // Normals lean away from the uphill side (the slope rises to the east).
    for (std::size_t k = 0; k < tile.positions.size(); ++k) {
        const Vector3& p = tile.positions[k];
        if (p.x > 85.0f && p.x < 115.0f && p.z > 60.0f && p.z < 80.0f) {
            EXPECT_LT(tile.normals[k].x, -0.1f);
        }
    }
}

TEST(LandMeshBuilderTest, NeighbouringTilesShareTheirBorderAndCoarserStepsCoverTheSameGround) {
    WorldMapData map = Island();
    LandMeshBuilder builder(map);
    LandMeshTile west = builder.BuildTile(2, 1), east = builder.BuildTile(3, 1);
    float westMaxX = -1e9f, eastMinX = 1e9f;
    for (const Vector3& p : west.positions)
        westMaxX = std::max(westMaxX, p.x);
    for (const Vector3& p : east.positions)
        eastMinX = std::min(eastMinX, p.x);
    EXPECT_FLOAT_EQ(westMaxX, eastMinX);

    LandMeshTile fine = builder.BuildTile(3, 1, 1), coarse = builder.BuildTile(3, 1, 2);
    ASSERT_FALSE(coarse.Empty());
    EXPECT_LT(coarse.positions.size(), fine.positions.size());
    auto extent = [](const LandMeshTile& t) {
        float lo = 1e9f, hi = -1e9f;
        for (const Vector3& p : t.positions)
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        return std::pair{lo, hi};
    };
    EXPECT_EQ(extent(fine), extent(coarse));
}

TEST(LandMeshBuilderTest, ColoursFollowHeightAndSlope) {
    auto wet = LandMeshBuilder::ColourFor(-3.0f, 0.0f);
    auto sand = LandMeshBuilder::ColourFor(3.0f, 0.0f);
    auto hill = LandMeshBuilder::ColourFor(60.0f, 0.0f);
    auto peak = LandMeshBuilder::ColourFor(520.0f, 0.0f);
    auto cliff = LandMeshBuilder::ColourFor(60.0f, 0.9f);
    EXPECT_LT(wet[0], sand[0]);  // wet sand is darker
    EXPECT_GT(sand[0], sand[2]); // sand is warm
    EXPECT_GT(hill[1], hill[0]); // hills are green
    EXPECT_GT(hill[1], hill[2]);
    EXPECT_GT(std::min({peak[0], peak[1], peak[2]}), 230);                                              // snow
    EXPECT_LT(std::max({cliff[0], cliff[1], cliff[2]}) - std::min({cliff[0], cliff[1], cliff[2]}), 12); // grey rock
    EXPECT_EQ(peak[3], 255);
    auto desert =
        LandMeshBuilder::ColourFor(60.0f, 0.0f, LandMeshBuilder::DrynessAt(MapProjection::ToWorld(20.0, 30.0).y));
    EXPECT_GT(desert[0], desert[1]); // ochre, not green
    EXPECT_GT(desert[1], desert[2]);
    EXPECT_FLOAT_EQ(LandMeshBuilder::DrynessAt(MapProjection::ToWorld(20.0, 36.0).y), 0.0f);
}

} // namespace
} // namespace portolan
