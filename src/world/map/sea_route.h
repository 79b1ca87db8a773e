#pragma once
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

class WaterGrid;

/// A way by sea between two points of the world (x, z), for drawing on the map: the water grid's
/// route with its ends joined to the exact points and its zig-zags pulled straight wherever the
/// straight line stays on navigable water.
class SeaRoute {
public:
    /// Cells searched around an end that is not on navigable water itself (a berth close to the
    /// shore, a ship in a harbour).
    static constexpr int kSnapCells = 6;

    /// From `from` to `to`, both ends included; empty when either end is far from navigable water
    /// or no way by sea joins them.
    static std::vector<Vector2> Find(const WaterGrid& grid, Vector2 from, Vector2 to);
    /// The nearest navigable cell centre within kSnapCells of `at` (itself when navigable); false
    /// when there is none.
    static bool Snap(const WaterGrid& grid, Vector2 at, Vector2& snapped);
    /// Drops the points that a straight stretch over navigable water can skip.
    static std::vector<Vector2> Straighten(const WaterGrid& grid, const std::vector<Vector2>& route);
    /// Whether the straight segment stays on navigable cells (checked every half cell).
    static bool ClearLine(const WaterGrid& grid, Vector2 a, Vector2 b);
};

/// The water grid of the committed world map at the route cell size, built on first use.
const WaterGrid& WorldContentWaterGrid();

} // namespace portolan
