#pragma once
#include <string>

namespace portolan {
class WorldMapData;
}

namespace portolan::worldgen {

/// Draws the sea map picture from the height grid: blue sea getting lighter over the shelf, a dark
/// coast line, land coloured as the land mesh is, with soft hill shading lit from the north-west.
class MapPainter {
public:
    /// Writes a PNG of width x height pixels covering the whole world; row 0 is the northern edge.
    static bool Paint(const WorldMapData& map, int width, int height, const std::string& path);
};

} // namespace portolan::worldgen
