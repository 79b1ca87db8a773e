#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "world/map/coastline.h"
#include "world/map/land_mesh_builder.h"
#include "world/map/world_map_data.h"
#include "world_content.h"

namespace portolan {
namespace {

using Ring = std::vector<Vector2>;

// A 100 x 100 island, listed clockwise on purpose, with a 20 x 20 lake listed anticlockwise; a
// notch cut into its east side makes two inward (bay) corners at (100, 40) ... (80, 60). A canal
// 10 wide is cut into its south shore up to (50, 20), and another lies out at sea.
std::vector<Ring> NotchedIslandRings() {
    Ring island = {{0, 0}, {0, 100}, {100, 100}, {100, 60}, {80, 60}, {80, 40}, {100, 40}, {100, 0}};
    Ring lake = {{30, 30}, {50, 30}, {50, 50}, {30, 50}};
    return {island, lake};
}

Coastline NotchedIsland() {
    Coastline coast;
    coast.Assign(Coastline::LandOnTheLeft(NotchedIslandRings(), {false, true}),
                 {{{{50, -20}, {50, 20}}, 5.0f}, {{{300, 0}, {300, 200}}, 10.0f}});
    return coast;
}

TEST(CoastlineTest, SignedDistanceTellsLandFromSeaByTheNearestEdgeOrCorner) {
    const Coastline coast = NotchedIsland();
    ASSERT_EQ(coast.RingCount(), 2u);
    struct Case {
        const char* what;
        Vector2 at;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"inland of the south shore", {20, 10}, 10.0f},
        {"in the canal", {50, 10}, -5.0f},
        {"beside the canal", {58, 10}, 3.0f},
        {"past the canal's end", {50, 27}, 2.0f},
        {"in the canal out at sea", {300, 100}, std::nullopt},
        {"off the south shore", {50, -7}, -7.0f},
        {"off the south-west point", {-3, -4}, -5.0f},
        {"inside the south-west point", {2, 3}, 2.0f},
        {"in the lake", {40, 40}, -10.0f},
        {"on the lake's shore, inland", {25, 40}, 5.0f},
        {"in the notch", {85, 55}, -5.0f},
        {"beside the notch's bay corner, on land", {75, 65}, std::sqrt(50.0f)},
        {"off the notch's outer point", {105, 50}, -std::sqrt(125.0f)},
        {"far out at sea", {300, 300}, std::nullopt},
    };
    for (auto [at, inside] : {std::pair{Vector2{20, 10}, true},
                              {{40, 40}, false},
                              {{85, 55}, false},
                              {{75, 65}, true},
                              {{50, 10}, true},
                              {{300, 100}, false},
                              {{-5, 50}, false}})
        EXPECT_EQ(coast.InsideRings(at), inside) << at.x << ", " << at.y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<float> d = coast.SignedDistance(c.at);
        ASSERT_EQ(d.has_value(), c.expected.has_value());
        if (d) {
            EXPECT_NEAR(*d, *c.expected, 1e-3f);
        }
    }
}

TEST(CoastlineTest, BytesRoundTripAndDamagedFilesAreRefusedWithALogLine) {
    Coastline coast = NotchedIsland();
    const std::vector<std::uint8_t> bytes = coast.ToBytes();
    Coastline again;
    ASSERT_TRUE(again.LoadFromBytes(bytes, "copy"));
    EXPECT_EQ(again.ToBytes(), bytes);
    EXPECT_FLOAT_EQ(*again.SignedDistance({85, 55}), -5.0f);
    EXPECT_EQ(again.Channels(), coast.Channels());

    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> b = bytes;
        for (int k = 0; k < 4; ++k)
            b[at + k] = std::uint8_t(value >> (8 * k));
        return b;
    };
    const float nan = std::nanf("");
    struct Damage {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Damage damages[] = {
        {"empty", {}},
        {"truncated", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"bad magic", patched(0, 0x4c434d50)},
        {"other version", patched(4, 2)},
        {"no rings", patched(8, 0)},
        {"more rings than points", patched(8, 99)},
        {"huge point count", patched(12, 0xffffffffu)},
        {"ring larger than the file", patched(16, 1000)},
        {"ring of two points", patched(16, 2)},
        {"a NaN coordinate", patched(Coastline::kHeaderSize + 8, std::bit_cast<std::uint32_t>(nan))},
        // The channels follow the 2 ring sizes and 12 points.
        {"huge channel count", patched(16 + 8 + 96, 1000000)},
        {"a channel without width", patched(16 + 8 + 96 + 4, 0)},
        {"a channel longer than the file", patched(16 + 8 + 96 + 8, 3)},
        {"a trailing byte",
         [&] {
             std::vector<std::uint8_t> b = bytes;
             b.push_back(0);
             return b;
         }()},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        LogCapture log;
        Coastline c = NotchedIsland();
        EXPECT_FALSE(c.LoadFromBytes(d.bytes, "damaged.bin"));
        EXPECT_FALSE(c.IsLoaded());
        EXPECT_FALSE(c.SignedDistance({20, 10}).has_value());
        EXPECT_EQ(log.Count("damaged.bin"), 1);
    }

    // Points a world apart would need an index far beyond any coastline's: refused, not allocated.
    Ring wild;
    for (int k = 0; k < 40; ++k)
        wild.push_back(k % 2 ? Vector2{1.0e6f, 1.0e6f} : Vector2{-1.0e6f, -1.0e6f + float(k)});
    LogCapture log;
    Coastline c;
    c.Assign({wild});
    EXPECT_FALSE(c.IsLoaded());
    EXPECT_EQ(log.Count("too long to index"), 1);
}

// A round headland (a 48-gon of radius 118 centred between the samples) with a canal cut into it
// from the south, and a straight shore running at 34 degrees, on a 65 x 33 grid of 10-unit cells
// (16 x 8 tiles of 4 x 4 cells). The grid is what the generator makes: every sample is land or
// sea, with a step at the coast.
struct Shore {
    std::vector<Ring> rings;
    Coastline::Channel canal;
    WorldMapData map;
    Coastline coast;
};

bool Inside(const std::vector<Ring>& rings, Vector2 p) {
    bool inside = false;
    for (const Ring& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            Vector2 a = ring[k], b = ring[(k + 1) % ring.size()];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
        }
    return inside;
}

float DistanceToPath(const std::vector<Vector2>& path, Vector2 p) {
    float best = 1e9f;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        Vector2 a = path[k], ab = path[k + 1] - a;
        float t = std::clamp(Vector2::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
        best = std::min(best, Vector2::Distance(p, a + ab * t));
    }
    return best;
}

float DistanceToRings(const std::vector<Ring>& rings, Vector2 p) {
    float best = 1e9f;
    for (const Ring& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            Vector2 a = ring[k], ab = ring[(k + 1) % ring.size()] - a;
            float t = std::clamp(Vector2::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
            best = std::min(best, Vector2::Distance(p, a + ab * t));
        }
    return best;
}

const Shore& TheShore() {
    static const Shore shore = [] {
        Shore s;
        Ring headland;
        for (int k = 0; k < 48; ++k) {
            float a = float(k) * 6.2831853f / 48.0f;
            headland.push_back({203.0f + 118.0f * std::cos(a), 163.0f + 118.0f * std::sin(a)});
        }
        // Its corners lie off the grid: a sharp point is cut by any mesh of this grid.
        Ring mainland = {{300, -60}, {760, -60}, {760, 250}};
        s.rings = {headland, mainland};
        s.canal = {{{203, 10}, {203, 150}}, 22.0f};
        const int w = 65, h = 33;
        std::vector<float> heights(std::size_t(w) * h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const Vector2 p{(i + 0.5f) * 10.0f, (j + 0.5f) * 10.0f};
                const bool land = Inside(s.rings, p) && DistanceToPath(s.canal.path, p) > s.canal.halfWidth;
                heights[std::size_t(j) * w + i] = land ? 131.0f : 127.2f;
            }
        s.map.Assign(w, h, 0.0f, 0.0f, 10.0f, heights);
        s.coast.Assign(Coastline::LandOnTheLeft(s.rings, {false, false}), {s.canal});
        return s;
    }();
    return shore;
}

// Distance to the shore, worked out apart from the code under test: land is inside the rings
// and outside the canal.
float DistanceToShore(Vector2 p, bool* nearACorner = nullptr) {
    const Shore& shore = TheShore();
    const float rings = DistanceToRings(shore.rings, p);
    const float canal = DistanceToPath(shore.canal.path, p) - shore.canal.halfWidth;
    // Where the canal meets the coast the shore turns a sharp corner, which a mesh of the grid cuts.
    if (nearACorner) *nearACorner = rings < 20.0f && std::fabs(canal) < 20.0f;
    return std::fabs(std::min(Inside(shore.rings, p) ? rings : -rings, canal));
}

// The farthest that the mesh's waterline (where a triangle's edge crosses sea level) strays from
// the coastline over every tile, away from the corners and at them.
float WaterlineError(const LandMeshBuilder& builder, int* crossings, float* atCorners = nullptr) {
    float worst = 0.0f;
    *crossings = 0;
    if (atCorners) *atCorners = 0.0f;
    const float sea = WorldMapData::kSeaLevel;
    for (int tz = 0; tz < LandMeshBuilder::kTilesZ; ++tz)
        for (int tx = 0; tx < LandMeshBuilder::kTilesX; ++tx) {
            const LandMeshTile tile = builder.BuildTile(tx, tz);
            for (std::size_t t = 0; t < tile.indices.size(); t += 3)
                for (int e = 0; e < 3; ++e) {
                    const Vector3 a = tile.positions[tile.indices[t + e]];
                    const Vector3 b = tile.positions[tile.indices[t + (e + 1) % 3]];
                    if ((a.y >= sea) == (b.y >= sea)) continue;
                    const float f = (sea - a.y) / (b.y - a.y);
                    const Vector2 at{a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f};
                    bool corner = false;
                    const float error = DistanceToShore(at, &corner);
                    float& into = corner && atCorners ? *atCorners : worst;
                    into = std::max(into, error);
                    ++*crossings;
                }
        }
    return worst;
}

TEST(CoastlineMeshTest, TheWaterlineFollowsTheOutlineInsteadOfTheGridSteps) {
    const Shore& shore = TheShore();
    int crossings = 0;
    float atCorners = 0;
    EXPECT_LT(WaterlineError(LandMeshBuilder(shore.map, &shore.coast), &crossings, &atCorners), 1.0f);
    EXPECT_LT(atCorners, 3.0f);
    EXPECT_GT(crossings, 100);
    // The grid alone puts it up to most of a cell off.
    EXPECT_GT(WaterlineError(LandMeshBuilder(shore.map), &crossings), 4.0f);
}

TEST(CoastlineMeshTest, TheMeshKeepsTheGridsLandAndSeaAndFarGround) {
    const Shore& shore = TheShore();
    const LandMeshBuilder builder(shore.map, &shore.coast);
    const float sea = WorldMapData::kSeaLevel;
    int moved = 0;
    for (int j = 0; j < shore.map.Height(); ++j)
        for (int i = 0; i < shore.map.Width(); ++i) {
            const float grid = shore.map.SampleHeight(i, j), mesh = builder.MeshHeight(i, j);
            ASSERT_EQ(grid >= sea, mesh >= sea) << i << ", " << j;
            if (DistanceToShore(shore.map.SamplePosition(i, j)) > 3.0f * shore.map.CellSize()) {
                ASSERT_FLOAT_EQ(mesh, grid) << i << ", " << j;
            }
            moved += mesh != grid;
        }
    EXPECT_GT(moved, 100);
}

TEST(CoastlineMeshTest, NeighbouringTilesMeetOnTheSameBorderVerticesAtEveryStep) {
    const Shore& shore = TheShore();
    const LandMeshBuilder builder(shore.map, &shore.coast);
    for (int step : {1, 2}) {
        int shared = 0;
        for (int tz = 0; tz < LandMeshBuilder::kTilesZ; ++tz)
            for (int tx = 0; tx < LandMeshBuilder::kTilesX; ++tx) {
                const LandMeshTile here = builder.BuildTile(tx, tz, step);
                for (const LandMeshTile& there :
                     {builder.BuildTile(tx + 1, tz, step), builder.BuildTile(tx, tz + 1, step)})
                    // A vertex both tiles have must have the same height and normal on both sides:
                    // no crack in the ground and no seam in its light.
                    for (std::size_t k = 0; k < there.positions.size(); ++k)
                        for (std::size_t m = 0; m < here.positions.size(); ++m) {
                            const Vector3 &p = there.positions[k], &q = here.positions[m];
                            if (p.x != q.x || p.z != q.z) continue;
                            ++shared;
                            EXPECT_EQ(p.y, q.y) << tx << ", " << tz << " step " << step;
                            EXPECT_EQ(there.normals[k], here.normals[m]) << tx << ", " << tz << " step " << step;
                        }
            }
        EXPECT_GT(shared, 20) << "step " << step;
    }
}

// The committed coastline is the one the height grid was rasterised from, widened straits and all:
// wherever it lies near a sample, its side agrees with the grid's land and sea.
TEST(CoastlineContentTest, TheCommittedCoastlineAgreesWithTheHeightGrid) {
    Coastline coast;
    ASSERT_TRUE(coast.Load(test::WorldContentPath("coast.bin")));
    EXPECT_GT(coast.PointCount(), 10000u);
    const WorldMapData& map = test::ContentMap();
    ASSERT_TRUE(map.IsLoaded());
    int near = 0, agree = 0;
    for (int j = 0; j < map.Height(); j += 2)
        for (int i = 0; i < map.Width(); i += 2) {
            const std::optional<float> d = coast.SignedDistance(map.SamplePosition(i, j));
            if (!d) continue;
            ++near;
            agree += (*d > 0) == (map.SampleHeight(i, j) >= WorldMapData::kSeaLevel);
        }
    EXPECT_GT(near, 20000);
    EXPECT_GT(double(agree), 0.999 * near);
}

} // namespace
} // namespace portolan
