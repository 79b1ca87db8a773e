#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

class Coastline;
class WorldMapData;

/// Plain vertex and index arrays of one land tile, in the map node's local space (x, local height, z).
/// Triangles are wound clockwise seen from above, the engine's front-face order.
struct LandMeshTile {
    int tileX = 0;
    int tileZ = 0;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::array<std::uint8_t, 4>> colours; ///< RGBA
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
};

/// Builds the land's render tiles from the height grid. The world is cut into 16 x 8 tiles; cells
/// that lie wholly under the sea are skipped.
///
/// The grid knows the coast only to a cell, so its waterline runs in steps. With the coastline, the
/// samples near the shore take their height from the exact distance to it instead (a slope through
/// sea level right on the coast, blending back into the grid within a few cells), so the waterline
/// between the samples falls on the outline. Which side of the sea a sample lies on always stays
/// the grid's, so the mesh keeps the collider's land and sea.
class LandMeshBuilder {
public:
    static constexpr int kTilesX = 16;
    static constexpr int kTilesZ = 8;
    /// Metres of rise per unit of distance across the shore: about what the grid's beach and
    /// shelf make over the first cell.
    static constexpr float kShoreSlope = 0.15f;

    explicit LandMeshBuilder(const WorldMapData& map, const Coastline* coast = nullptr) : map_(map), coast_(coast) {}

    /// One tile; step > 1 takes every step-th sample for a lighter mesh. Out-of-range tiles are empty.
    LandMeshTile BuildTile(int tileX, int tileZ, int step = 1) const;
    /// The local height the mesh gives sample (i, j); indices are clamped to the grid.
    float MeshHeight(int i, int j) const;
    /// The local height of the full-detail mesh's surface at world (x, z), on its own triangles:
    /// where things that stand on the ground must stand to meet it.
    float SurfaceHeight(float x, float z) const;

    /// Vertex colour by height above the sea (metres) and slope (0 flat ... 1 vertical):
    /// wet sand under water, sand at the shore, green then brown hills, grey rock, white peaks.
    /// Dryness (0 ... 1) turns the green to desert ochre.
    static std::array<std::uint8_t, 4> ColourFor(float heightAboveSea, float slope, float dryness = 0.0f);
    /// How dry the land at world z is: 1 south of 31 N (the Sahara and the Nile delta), 0 north of 34 N.
    static float DrynessAt(float z);

private:
    const WorldMapData& map_;
    const Coastline* coast_;
};

} // namespace portolan
