/*
 * Reduces the height grid to coarse cells that are either navigable or blocked, and finds routes
 * across them. Build marks shallow samples, measures how far each sample lies from them, blocks
 * the cells that are too close and then numbers the connected waters. FindRoute runs A* over the
 * same cells, and uses those numbers to turn down unreachable goals before searching. Positions
 * outside the grid count as not navigable.
 */
#include "world/map/water_grid.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "platform/core/log.h"
#include "world/map/distance_field.h"
#include "world/map/world_map_data.h"

namespace portolan {

void WaterGrid::Build(const WorldMapData& map, float cellSize, float minDepth, float clearance) {
    // Emptied first, so a refused build leaves an unbuilt grid and not the previous one.
    columns_ = rows_ = 0;
    navigable_.clear();
    region_.clear();
    if (!map.IsLoaded() || !(cellSize > 0.0f)) {
        Log::Warning("Water grid: no height grid to build from");
        return;
    }
    const int w = map.Width(), h = map.Height();
    const float sample = map.CellSize();
    std::vector<std::uint8_t> shallow(std::size_t(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            float depth = WorldMapData::kSeaLevel - map.SampleHeight(i, j);
            // The separate test against zero keeps dry land shallow even when minDepth is zero or
            // negative. With minDepth 8, a sample 6 below sea level is shallow and one 10 below is
            // not.
            shallow[std::size_t(j) * w + i] = (depth <= 0.0f || depth < minDepth) ? 1 : 0;
        }
    std::vector<float> distance = DistanceField::Compute(shallow, w, h);

    cellSize_ = cellSize;
    originX_ = map.OriginX();
    originZ_ = map.OriginZ();
    // Rounding down drops a partial cell at the far edges; samples in that strip fail CellOf and
    // have no vote.
    columns_ = std::max(1, int(std::floor(w * sample / cellSize)));
    rows_ = std::max(1, int(std::floor(h * sample / cellSize)));
    navigable_.assign(std::size_t(columns_) * rows_, 1);
    // Each sample votes on the cell its centre falls in; one shallow or crowded sample blocks the cell.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            Vector2 p = map.SamplePosition(i, j);
            int c = 0, r = 0;
            if (!CellOf(p, c, r)) continue;
            // Distances are counted in samples, hence the scaling. With samples 40 apart and a
            // clearance of 60, a sample one step from the shallows (40) blocks its cell, and one
            // two steps away (80) does not.
            if (distance[std::size_t(j) * w + i] * sample < clearance) navigable_[std::size_t(r) * columns_ + c] = 0;
        }
    LabelRegions();
}

bool WaterGrid::CellOf(Vector2 position, int& column, int& row) const {
    if (!IsBuilt()) return false;
    float u = (position.x - originX_) / cellSize_;
    float v = (position.y - originZ_) / cellSize_;
    // Tested before the conversion, because int(-0.5) is 0 and would pull outside points into the
    // first cell. The negated form also refuses NaN.
    if (!(u >= 0.0f && v >= 0.0f && u < float(columns_) && v < float(rows_))) return false;
    column = int(u);
    row = int(v);
    return true;
}

// Out-of-range cells count as blocked, which lets the neighbour loops run over the edge without
// checks of their own.
bool WaterGrid::CellNavigable(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
    return navigable_[std::size_t(row) * columns_ + column] != 0;
}

bool WaterGrid::IsNavigable(Vector2 position) const {
    int c = 0, r = 0;
    return CellOf(position, c, r) && CellNavigable(c, r);
}

Vector2 WaterGrid::CellCentre(int column, int row) const {
    return {originX_ + (column + 0.5f) * cellSize_, originZ_ + (row + 0.5f) * cellSize_};
}

// Two positions on the water are joined by a route exactly when their numbers match. Two results
// of -1 say nothing.
int WaterGrid::RegionAt(Vector2 position) const {
    int c = 0, r = 0;
    if (!CellOf(position, c, r) || !CellNavigable(c, r)) return -1;
    return region_[std::size_t(r) * columns_ + c];
}

// Flood fill with its own stack, so a wide sea cannot exhaust the call stack. It must use the same
// eight neighbours as FindRoute, which trusts the numbers.
void WaterGrid::LabelRegions() {
    region_.assign(navigable_.size(), -1);
    int next = 0;
    std::vector<int> stack;
    for (int start = 0; start < int(navigable_.size()); ++start) {
        if (!navigable_[start] || region_[start] >= 0) continue;
        region_[start] = next;
        stack.push_back(start);
        while (!stack.empty()) {
            int cell = stack.back();
            stack.pop_back();
            int c = cell % columns_, r = cell / columns_;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    int nc = c + dc, nr = r + dr;
                    if (!CellNavigable(nc, nr)) continue;
                    int n = nr * columns_ + nc;
                    if (region_[n] >= 0) continue;
                    // Numbered when pushed, not when popped, so no cell enters the stack twice.
                    region_[n] = next;
                    stack.push_back(n);
                }
        }
        ++next;
    }
}

std::vector<Vector2> WaterGrid::FindRoute(Vector2 from, Vector2 to) const {
    int sc = 0, sr = 0, gc = 0, gr = 0;
    if (!CellOf(from, sc, sr) || !CellOf(to, gc, gr) || !CellNavigable(sc, sr) || !CellNavigable(gc, gr)) return {};
    const int start = sr * columns_ + sc, goal = gr * columns_ + gc;
    if (region_[start] != region_[goal]) return {};

    const float diagonal = std::sqrt(2.0f);
    // The cheapest way on an open grid: 5 across and 2 up is 2 diagonals and 3 straight steps,
    // about 5.83. It never exceeds the true cost, so a cell's cost is final once it is closed.
    auto heuristic = [&](int cell) {
        float dx = std::fabs(float(cell % columns_ - gc)), dz = std::fabs(float(cell / columns_ - gr));
        return std::max(dx, dz) + (diagonal - 1.0f) * std::min(dx, dz);
    };
    std::vector<float> cost(navigable_.size(), INFINITY);
    std::vector<int> parent(navigable_.size(), -1);
    std::vector<std::uint8_t> closed(navigable_.size(), 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[start] = 0.0f;
    open.push({heuristic(start), start});
    while (!open.empty()) {
        int cell = open.top().second;
        open.pop();
        // A cell is pushed again whenever a cheaper way to it turns up; the older entries surface
        // later and are dropped here.
        if (closed[cell]) continue;
        closed[cell] = 1;
        if (cell == goal) break;
        int c = cell % columns_, r = cell / columns_;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (dr == 0 && dc == 0) continue;
                int nc = c + dc, nr = r + dr;
                if (!CellNavigable(nc, nr)) continue;
                int n = nr * columns_ + nc;
                if (closed[n]) continue;
                float g = cost[cell] + ((dr != 0 && dc != 0) ? diagonal : 1.0f);
                if (g < cost[n]) {
                    cost[n] = g;
                    parent[n] = cell;
                    open.push({g + heuristic(n), n});
                }
            }
    }
    if (!closed[goal]) return {};

    std::vector<Vector2> route;
    // The start keeps parent -1, which ends the walk back.
    for (int cell = goal; cell >= 0; cell = parent[cell])
        route.push_back(CellCentre(cell % columns_, cell / columns_));
    std::reverse(route.begin(), route.end());
    route.front() = from;
    // When both ends share a cell the path is a single point, so the goal is appended; a found
    // route has at least two points.
    if (route.size() == 1)
        route.push_back(to);
    else
        route.back() = to;
    return route;
}

float WaterGrid::RouteLength(const std::vector<Vector2>& route) {
    float length = 0.0f;
    for (std::size_t k = 1; k < route.size(); ++k)
        length += Vector2::Distance(route[k - 1], route[k]);
    return length;
}

} // namespace portolan
