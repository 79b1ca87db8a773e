#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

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

/// Builds the land's render tiles straight from the height grid, so the grid stays the one source
/// of the coast. The world is cut into 16 x 8 tiles; cells that lie wholly under the sea are skipped.
class LandMeshBuilder {
public:
    static constexpr int kTilesX = 16;
    static constexpr int kTilesZ = 8;

    explicit LandMeshBuilder(const WorldMapData& map) : map_(map) {}

    /// One tile; step > 1 takes every step-th sample for a lighter mesh. Out-of-range tiles are empty.
    LandMeshTile BuildTile(int tileX, int tileZ, int step = 1) const;

    /// Vertex colour by height above the sea (metres) and slope (0 flat ... 1 vertical):
    /// wet sand under water, sand at the shore, green then brown hills, grey rock, white peaks.
    /// Dryness (0 ... 1) turns the green to desert ochre.
    static std::array<std::uint8_t, 4> ColourFor(float heightAboveSea, float slope, float dryness = 0.0f);
    /// How dry the land at world z is: 1 south of 31 N (the Sahara and the Nile delta), 0 north of 34 N.
    static float DrynessAt(float z);

private:
    const WorldMapData& map_;
};

} // namespace portolan
