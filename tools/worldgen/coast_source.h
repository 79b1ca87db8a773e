#pragma once
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace portolan::worldgen {

/// The land polygons of the source GeoJSON, projected into world (x, z). Outlines and lake holes are
/// all kept as rings; filling them even-odd gives the land.
class CoastSource {
public:
    bool Load(const std::string& path);
    const std::vector<std::vector<Vector2>>& Rings() const { return rings_; }
    /// Per ring: true for a lake's shore (a polygon's further ring), false for an outline.
    const std::vector<bool>& Holes() const { return holes_; }
    std::size_t PointCount() const;

private:
    std::vector<std::vector<Vector2>> rings_;
    std::vector<bool> holes_;
};

} // namespace portolan::worldgen
