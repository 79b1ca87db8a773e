/*
 * Builds coloured land meshes tile by tile from the height grid, bending the heights near the
 * shore to the exact coastline. MeshHeight is the single source of heights: BuildTile uses it for
 * vertices and normals, and SurfaceHeight interpolates it over the same two triangles, so a
 * queried height agrees with a mesh built at step 1. Without a loaded coastline both follow the
 * plain grid.
 */
#include "world/map/land_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/math/color.h"
#include "world/map/coastline.h"
#include "world/map/map_projection.h"
#include "world/map/world_map_data.h"

namespace portolan {
namespace {

// from and to must differ, as their difference is the divisor.
float Ramp(float from, float to, float v) {
    return std::clamp((v - from) / (to - from), 0.0f, 1.0f);
}

float SmoothRamp(float from, float to, float v) {
    float t = Ramp(from, to, v);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// Near the shore the height comes from the signed distance to the coast, so the surface crosses
// sea level on the outline rather than halfway between samples. Away from it the grid height
// returns gradually.
float LandMeshBuilder::MeshHeight(int i, int j) const {
    const float grid = map_.SampleHeight(i, j);
    if (!coast_ || !coast_->IsLoaded() || !map_.IsLoaded()) return grid;
    i = std::clamp(i, 0, map_.Width() - 1);
    j = std::clamp(j, 0, map_.Height() - 1);
    const std::optional<float> s = coast_->SignedDistance(map_.SamplePosition(i, j));
    const bool land = grid >= WorldMapData::kSeaLevel;
    // Where the outline and the grid disagree (the widened straits), the grid's coast stands.
    if (!s || (*s > 0.0f) != land) return grid;
    const float cell = map_.CellSize();
    // A sample right on the coast stays on the grid's side of it, a few centimetres under at sea.
    const float rise = kShoreSlope * *s;
    const float shore = WorldMapData::kSeaLevel + (land ? rise : std::min(rise, -0.05f));
    // Within 1.5 cells of the coast the shore slope alone counts, and from 3 cells on the grid
    // alone. With cells of 10, a distance of 22.5 mixes them half and half.
    return shore + (grid - shore) * SmoothRamp(1.5f * cell, 3.0f * cell, std::fabs(*s));
}

float LandMeshBuilder::SurfaceHeight(float x, float z) const {
    if (!map_.IsLoaded()) return map_.HeightAt(x, z);
    // Samples sit at cell centres, hence the half: 2.25 cells from the origin gives u = 1.75,
    // which is 0.75 of the way from sample 1 to sample 2.
    const float u = std::clamp((x - map_.OriginX()) / map_.CellSize() - 0.5f, 0.0f, float(map_.Width() - 1));
    const float v = std::clamp((z - map_.OriginZ()) / map_.CellSize() - 0.5f, 0.0f, float(map_.Height() - 1));
    // Stopping at the last but one sample keeps i + 1 on the map; at the far border the fraction
    // simply reaches 1.
    const int i = std::min(int(u), map_.Width() - 2), j = std::min(int(v), map_.Height() - 2);
    const float fu = u - float(i), fv = v - float(j);
    const float sw = MeshHeight(i, j), se = MeshHeight(i + 1, j), nw = MeshHeight(i, j + 1),
                ne = MeshHeight(i + 1, j + 1);
    // The cell's two triangles, split from south-west to north-east as BuildTile splits them.
    return fv >= fu ? sw + (ne - nw) * fu + (nw - sw) * fv : sw + (se - sw) * fu + (ne - se) * fv;
}

// Runs from 1 at latitude 31 and below to 0 at 34 and above, so 32.5 gives 0.5.
float LandMeshBuilder::DrynessAt(float z) {
    float latitude = MapProjection::ToGeo({0.0f, z}).y;
    return 1.0f - Ramp(31.0f, 34.0f, latitude);
}

std::array<std::uint8_t, 4> LandMeshBuilder::ColourFor(float heightAboveSea, float slope, float dryness) {
    // Channels hold byte values here, mixed in floats and rounded once at the end.
    const Color wetSand{150, 138, 105}, sand{222, 204, 160}, green{92, 138, 66}, darkGreen{70, 110, 52},
        brown{128, 104, 74}, rock{128, 126, 122}, snow{242, 244, 248};
    // Each band starts with the colour the one before ends on, so no seam shows between them. At
    // height 6 the ground is half sand, half green.
    float h = heightAboveSea;
    Color c;
    if (h < 0.0f)
        c = Color::Lerp(wetSand, sand, Ramp(-6.0f, 0.0f, h));
    else if (h < 10.0f)
        c = Color::Lerp(sand, green, Ramp(4.5f, 7.5f, h));
    else if (h < 120.0f)
        c = Color::Lerp(green, darkGreen, Ramp(10.0f, 120.0f, h));
    else if (h < 260.0f)
        c = Color::Lerp(darkGreen, brown, Ramp(120.0f, 260.0f, h));
    else if (h < 420.0f)
        c = Color::Lerp(brown, rock, Ramp(260.0f, 420.0f, h));
    else
        c = Color::Lerp(rock, snow, Ramp(420.0f, 480.0f, h));
    const Color desert{204, 168, 110};
    if (h > 4.5f && h < 420.0f)
        c = Color::Lerp(c, desert, std::clamp(dryness, 0.0f, 1.0f) * 0.85f * Ramp(4.5f, 9.0f, h));
    // Steep ground shows bare rock whatever its height.
    if (h > 10.0f) c = Color::Lerp(c, rock, Ramp(0.35f, 0.7f, slope));
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

LandMeshTile LandMeshBuilder::BuildTile(int tileX, int tileZ, int step) const {
    LandMeshTile tile;
    tile.tileX = tileX;
    tile.tileZ = tileZ;
    if (!map_.IsLoaded() || tileX < 0 || tileZ < 0 || tileX >= kTilesX || tileZ >= kTilesZ) return tile;
    // A step of zero would keep the loops below from ever ending.
    step = std::max(1, step);

    const int w = map_.Width(), h = map_.Height();
    // Tiles share their border samples so neighbouring tiles meet without gaps.
    const int i0 = tileX * (w - 1) / kTilesX, i1 = (tileX + 1) * (w - 1) / kTilesX;
    const int j0 = tileZ * (h - 1) / kTilesZ, j1 = (tileZ + 1) * (h - 1) / kTilesZ;
    std::vector<int> columns, rows;
    for (int i = i0; i < i1; i += step)
        columns.push_back(i);
    // The border sample is added whatever the step: from 0 to 10 by 4 the columns are 0, 4, 8 and
    // 10.
    columns.push_back(i1);
    for (int j = j0; j < j1; j += step)
        rows.push_back(j);
    rows.push_back(j1);

    const int nc = int(columns.size()), nr = int(rows.size());
    std::vector<std::int32_t> vertexOf(std::size_t(nc) * nr, -1);
    const float sea = WorldMapData::kSeaLevel;
    const float cell = map_.CellSize();

    // Heights over the tile and a sample beyond, each worked out once (the normals read neighbours).
    const int hw = i1 - i0 + 3, hh = j1 - j0 + 3;
    std::vector<float> heights(std::size_t(hw) * hh, std::numeric_limits<float>::quiet_NaN());
    auto height = [&](int i, int j) {
        float& known = heights[std::size_t(j - j0 + 1) * hw + std::size_t(i - i0 + 1)];
        if (std::isnan(known)) known = MeshHeight(i, j);
        return known;
    };

    // Creates a vertex on first use and returns its index afterwards, so quads share corners and
    // open sea adds none.
    auto vertex = [&](int a, int b) -> std::uint32_t {
        std::int32_t& slot = vertexOf[std::size_t(b) * nc + a];
        if (slot >= 0) return std::uint32_t(slot);
        int i = columns[std::size_t(a)], j = rows[std::size_t(b)];
        Vector2 p = map_.SamplePosition(i, j);
        float y = height(i, j);
        // The neighbours are one sample away whatever the step, so tiles of different steps get
        // the same normal at a shared sample.
        float dx = (height(i + 1, j) - height(i - 1, j)) / (2.0f * cell);
        float dz = (height(i, j + 1) - height(i, j - 1)) / (2.0f * cell);
        Vector3 normal = Vector3(-dx, 1.0f, -dz).Normalized();
        slot = std::int32_t(tile.positions.size());
        tile.positions.push_back({p.x, y, p.y});
        tile.normals.push_back(normal);
        tile.colours.push_back(ColourFor(y - sea, 1.0f - normal.y, DrynessAt(p.y)));
        return std::uint32_t(slot);
    };

    for (int b = 0; b + 1 < nr; ++b)
        for (int a = 0; a + 1 < nc; ++a) {
            int ia = columns[std::size_t(a)], ib = columns[std::size_t(a) + 1];
            int ja = rows[std::size_t(b)], jb = rows[std::size_t(b) + 1];
            float top = std::max(std::max(height(ia, ja), height(ib, ja)), std::max(height(ia, jb), height(ib, jb)));
            // Only quads wholly under water are left out; those across the shore keep their sunken
            // corners, so the land runs on below sea level.
            if (top < sea) continue;
            std::uint32_t sw = vertex(a, b), se = vertex(a + 1, b), nw = vertex(a, b + 1), ne = vertex(a + 1, b + 1);
            // Seen from above with x to the right and z up the page, sw -> nw -> ne runs clockwise.
            tile.indices.insert(tile.indices.end(), {sw, nw, ne, sw, ne, se});
        }
    return tile;
}

} // namespace portolan
