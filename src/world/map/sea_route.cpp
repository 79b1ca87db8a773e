/*
 * Turns two world points into a line of points that keeps to navigable water. Find moves each end
 * onto the water with Snap, asks the grid for a route between the snapped points, lets Straighten
 * thin it out and puts the exact ends back. ClearLine decides which shortcuts Straighten may take.
 */
#include "world/map/sea_route.h"

#include <cmath>

#include "platform/core/log.h"
#include "world/map/water_grid.h"
#include "world/world_map_object.h"

namespace portolan {

bool SeaRoute::Snap(const WaterGrid& grid, Vector2 at, Vector2& snapped) {
    if (!grid.IsBuilt()) return false;
    if (grid.IsNavigable(at)) {
        snapped = at;
        return true;
    }
    const float size = grid.CellSize();
    bool found = false;
    float best = 0;
    // Probes lie whole cells away from the point, up to six each way, so they keep its offset
    // within a cell. The scan does not run in order of distance, so all 169 are tried; on a tie
    // the first one found stays.
    for (int dz = -kSnapCells; dz <= kSnapCells; ++dz)
        for (int dx = -kSnapCells; dx <= kSnapCells; ++dx) {
            Vector2 probe(at.x + float(dx) * size, at.y + float(dz) * size);
            if (!grid.IsNavigable(probe)) continue;
            float d = Vector2::Distance(probe, at);
            if (!found || d < best) {
                found = true;
                best = d;
                snapped = probe;
            }
        }
    return found;
}

bool SeaRoute::ClearLine(const WaterGrid& grid, Vector2 a, Vector2 b) {
    const float step = grid.CellSize() * 0.5f;
    const float length = Vector2::Distance(a, b);
    // At least one interval avoids dividing by zero when a equals b. With cells of 78.125 the step
    // is about 39, so a 200-unit line gets 6 intervals and 7 probes.
    const int samples = std::max(1, int(std::ceil(length / step)));
    for (int i = 0; i <= samples; ++i)
        if (!grid.IsNavigable(Vector2::Lerp(a, b, float(i) / float(samples)))) return false;
    return true;
}

std::vector<Vector2> SeaRoute::Straighten(const WaterGrid& grid, const std::vector<Vector2>& route) {
    if (route.size() < 3) return route;
    std::vector<Vector2> out{route.front()};
    std::size_t from = 0;
    while (from + 1 < route.size()) {
        // Onward while the straight line from here stays over water.
        std::size_t to = from + 1;
        // Greedy: the first blocked extension ends the stretch, even if a later point could be
        // seen again. The next point is taken without a check, so each round advances and the last
        // point is kept.
        while (to + 1 < route.size() && ClearLine(grid, route[from], route[to + 1]))
            ++to;
        out.push_back(route[to]);
        from = to;
    }
    return out;
}

std::vector<Vector2> SeaRoute::Find(const WaterGrid& grid, Vector2 from, Vector2 to) {
    Vector2 a, b;
    if (!Snap(grid, from, a) || !Snap(grid, to, b)) return {};
    std::vector<Vector2> route = grid.FindRoute(a, b);
    if (route.empty()) return {};
    if (a != from) route.insert(route.begin(), from);
    if (b != to) route.push_back(to);
    // The ends themselves may lie in the shallows; only the stretch between the snapped points is
    // pulled straight.
    std::size_t head = a != from ? 1 : 0, tail = b != to ? 1 : 0;
    // This strips the exact ends just added and leaves the grid's own route from a to b.
    std::vector<Vector2> middle(route.begin() + std::ptrdiff_t(head), route.end() - std::ptrdiff_t(tail));
    std::vector<Vector2> straight = Straighten(grid, middle);
    std::vector<Vector2> out;
    out.reserve(straight.size() + 2);
    if (head) out.push_back(from);
    out.insert(out.end(), straight.begin(), straight.end());
    if (tail) out.push_back(to);
    return out;
}

const WaterGrid& WorldContentWaterGrid() {
    // Built once, on the first call. A failed build is kept too, and Find then returns an empty
    // route for every request.
    static const WaterGrid grid = [] {
        WaterGrid g;
        g.Build(WorldContentMap(), WaterGrid::kRouteCellSize, WaterGrid::kRouteMinDepth, WaterGrid::kRouteClearance);
        if (!g.IsBuilt()) Log::Warning("SeaRoute: no water grid; the map draws the straight line only.");
        return g;
    }();
    return grid;
}

} // namespace portolan
