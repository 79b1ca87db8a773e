/*
 * Turns coast rings into a grid with one byte per sample, 1 for land and 0 for sea. The grid
 * starts as all sea, Fill flips the samples between pairs of ring crossings row by row, and Carve
 * then clears those near a lane that Offset may have shifted first. Fill has to run once and
 * before Carve: a second run with the same rings would flip the land back to sea, and a carved
 * sample could become land again. A Vector2 holds world x in x and world z in y.
 */
#include "land_raster.h"

#include <algorithm>
#include <cmath>

namespace portolan::worldgen {

LandRaster::LandRaster(int width, int height, float originX, float originZ, float cellSize)
    : width_(width), height_(height), originX_(originX), originZ_(originZ), cellSize_(cellSize),
      land_(std::size_t(width) * std::size_t(height), 0) {}

void LandRaster::Fill(const std::vector<std::vector<Vector2>>& rings) {
    struct Edge {
        double x0, z0, x1, z1;
    };
    // Edges bucketed by the sample rows they span, so each row only meets its own crossings.
    std::vector<std::vector<Edge>> byRow(static_cast<std::size_t>(height_));
    for (const auto& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            Vector2 a = ring[k], b = ring[(k + 1) % ring.size()];
            // An edge along constant z would divide by zero when its crossing is worked out. Its
            // neighbours in the ring already account for the rows they cross.
            if (a.y == b.y) continue;
            double zLo = std::min(a.y, b.y), zHi = std::max(a.y, b.y);
            // Row j has its centre at originZ_ + (j + 0.5) * cellSize_, so these bounds keep the
            // rows whose centres lie within the edge. With origin 0 and cell size 10, an edge from
            // z 12 to 38 gives ceil(0.7) = 1 and floor(3.3) = 3, the centres 15, 25 and 35.
            int jLo = std::max(0, int(std::ceil((zLo - originZ_) / cellSize_ - 0.5)));
            int jHi = std::min(height_ - 1, int(std::floor((zHi - originZ_) / cellSize_ - 0.5)));
            for (int j = jLo; j <= jHi; ++j)
                byRow[std::size_t(j)].push_back({a.x, a.y, b.x, b.y});
        }
    std::vector<double> crossings;
    for (int j = 0; j < height_; ++j) {
        double z = originZ_ + (j + 0.5) * cellSize_;
        crossings.clear();
        for (const Edge& e : byRow[std::size_t(j)]) {
            // Half-open rule on z so a vertex exactly on the row counts once.
            bool up = e.z0 <= z && z < e.z1, down = e.z1 <= z && z < e.z0;
            if (!up && !down) continue;
            double t = (z - e.z0) / (e.z1 - e.z0);
            crossings.push_back(e.x0 + t * (e.x1 - e.x0));
        }
        std::sort(crossings.begin(), crossings.end());
        // Crossings of all rings are sorted together, so holes need no special case. An outline
        // crossed at 2 and 9 with a lake crossed at 5 and 7 gives land from 2 to 5 and from 7 to
        // 9.
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            int iLo = std::max(0, int(std::ceil((crossings[k] - originX_) / cellSize_ - 0.5)));
            int iHi = std::min(width_ - 1, int(std::floor((crossings[k + 1] - originX_) / cellSize_ - 0.5)));
            for (int i = iLo; i <= iHi; ++i) {
                std::uint8_t& cell = land_[std::size_t(j) * width_ + i];
                cell = cell ? 0 : 1;
            }
        }
    }
}

void LandRaster::Carve(const std::vector<Vector2>& path, float halfWidth) {
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        Vector2 a = path[k], b = path[k + 1];
        float minX = std::min(a.x, b.x) - halfWidth, maxX = std::max(a.x, b.x) + halfWidth;
        float minZ = std::min(a.y, b.y) - halfWidth, maxZ = std::max(a.y, b.y) + halfWidth;
        // The box only limits which samples are tested, and the distance check below decides.
        // Clamping keeps the indexes inside the grid.
        int i0 = std::max(0, int((minX - originX_) / cellSize_)),
            i1 = std::min(width_ - 1, int((maxX - originX_) / cellSize_));
        int j0 = std::max(0, int((minZ - originZ_) / cellSize_)),
            j1 = std::min(height_ - 1, int((maxZ - originZ_) / cellSize_));
        Vector2 ab = b - a;
        float lengthSq = ab.SqrMagnitude();
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                Vector2 p = SamplePosition(i, j);
                // Clamping t gives each segment round ends, so consecutive segments leave no notch
                // at a bend. A segment of zero length uses t = 0 and carves a disc instead of
                // dividing by zero.
                float t = lengthSq > 0 ? std::clamp(Vector2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
                if (Vector2::Distance(p, a + ab * t) <= halfWidth) land_[std::size_t(j) * width_ + i] = 0;
            }
    }
}

std::vector<Vector2> LandRaster::Offset(const std::vector<Vector2>& path, float distance) {
    std::vector<Vector2> moved;
    for (std::size_t k = 0; k < path.size(); ++k) {
        // An inner point takes its direction from the previous point to the next, while the first
        // and last points use their single neighbour.
        Vector2 before = path[k > 0 ? k - 1 : k], after = path[k + 1 < path.size() ? k + 1 : k];
        Vector2 along = (after - before).Normalized();
        // Turning the direction to (y, -x) points to the right: heading along +z, (0, 1), gives
        // (1, 0), which is +x.
        moved.push_back(path[k] + Vector2(along.y, -along.x) * distance);
    }
    return moved;
}

} // namespace portolan::worldgen
