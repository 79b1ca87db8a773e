/*
 * Computes distances to the nearest set cell by running the same one-dimensional transform over
 * columns and then over rows. The column pass leaves squared distances within each column in the
 * grid, and the row pass adds the sideways part before the root is taken. The work buffers are
 * shared by all the calls to avoid allocating for each line.
 */
#include "world/map/distance_field.h"

#include <cmath>

namespace portolan {
namespace {

constexpr double kFar = 1e30;

// One row or column: squared distances f in (kFar where there is no site), the lower envelope of the
// parabolas rooted at the sites out. Only finite sites take part, so far values never mix into the sums.
void Transform1D(const double* f, int n, double* d, std::vector<int>& v, std::vector<double>& z) {
    v.resize(std::size_t(n));
    z.resize(std::size_t(n) + 1);
    int k = -1;
    for (int q = 0; q < n; ++q) {
        if (f[q] >= kFar) continue;
        double s = 0.0;
        while (k >= 0) {
            int p = v[k];
            // Where the parabolas of p and q cross: sites at 0 and 4, both with value 0, meet at
            // 16 / 8 = 2.
            s = ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * double(q - p));
            // The parabola at p would be lowest nowhere, so it is dropped and q is tried against
            // the one before.
            if (s <= z[k])
                --k;
            else
                break;
        }
        if (k < 0) {
            k = 0;
            v[0] = q;
            z[0] = -kFar;
        } else {
            ++k;
            v[k] = q;
            z[k] = s;
        }
        // This end mark stops the walk below at the last parabola.
        z[k + 1] = kFar;
    }
    if (k < 0) {
        for (int q = 0; q < n; ++q)
            d[q] = kFar;
        return;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < double(q))
            ++k;
        double dq = double(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

} // namespace

std::vector<float> DistanceField::Compute(const std::vector<std::uint8_t>& flags, int width, int height) {
    std::vector<float> result(std::size_t(width) * std::size_t(height), 1e9f);
    if (width <= 0 || height <= 0 || flags.size() != result.size()) return result;

    std::vector<double> grid(result.size());
    for (std::size_t k = 0; k < grid.size(); ++k)
        grid[k] = flags[k] ? 0.0f : kFar;

    const auto span = static_cast<std::size_t>(width > height ? width : height);
    std::vector<double> in(span), out(span), z;
    std::vector<int> v;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            in[y] = grid[std::size_t(y) * width + x];
        Transform1D(in.data(), height, out.data(), v, z);
        for (int y = 0; y < height; ++y)
            grid[std::size_t(y) * width + x] = out[y];
    }
    for (int y = 0; y < height; ++y) {
        double* row = &grid[std::size_t(y) * width];
        for (int x = 0; x < width; ++x)
            in[x] = row[x];
        Transform1D(in.data(), width, out.data(), v, z);
        // A site at (0,0) seen from (3,4) gives 16 from the column pass, then 16 + 9 = 25 here,
        // and so 5.
        for (int x = 0; x < width; ++x) {
            double sq = out[x];
            result[std::size_t(y) * width + x] = sq >= kFar ? 1e9f : float(std::sqrt(sq));
        }
    }
    return result;
}

} // namespace portolan
