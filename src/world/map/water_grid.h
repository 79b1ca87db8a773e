#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

class WorldMapData;

/// A coarse grid of navigable water over the world map, with A* routes between cells.
///
/// A cell is navigable when every height sample inside it has at least minDepth of water and lies at
/// least clearance world units from any sample that has less. The straight segment between the
/// centres of two neighbouring navigable cells (diagonals included) then stays in deep water.
class WaterGrid {
public:
    /// The grid the ports are laid out and checked with: four height samples a cell, 8 m of water
    /// and 60 units (a beam and a half of the widest ship) between a route and the shallows.
    static constexpr float kRouteCellSize = 78.125f;
    static constexpr float kRouteMinDepth = 8.0f;
    static constexpr float kRouteClearance = 60.0f;

    void Build(const WorldMapData& map, float cellSize, float minDepth, float clearance);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    float CellSize() const { return cellSize_; }
    bool IsBuilt() const { return columns_ > 0; }

    bool CellNavigable(int column, int row) const;
    bool IsNavigable(Vector2 position) const;
    Vector2 CellCentre(int column, int row) const;
    /// Connected region of navigable cells holding the position (8-neighbour), or -1 off the water.
    int RegionAt(Vector2 position) const;

    /// Cell centres from start to goal with the exact end points first and last; empty when either end
    /// is not on navigable water or no route joins them.
    std::vector<Vector2> FindRoute(Vector2 from, Vector2 to) const;
    static float RouteLength(const std::vector<Vector2>& route);

private:
    bool CellOf(Vector2 position, int& column, int& row) const;
    void LabelRegions();

    int columns_ = 0;
    int rows_ = 0;
    float cellSize_ = 1.0f;
    float originX_ = 0.0f;
    float originZ_ = 0.0f;
    std::vector<std::uint8_t> navigable_;
    std::vector<int> region_;
};

} // namespace portolan
