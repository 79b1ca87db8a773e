#pragma once
#include <cstdint>
#include <vector>

namespace portolan {

/// Exact Euclidean distance transform on a grid (Felzenszwalb and Huttenlocher's two-pass parabola
/// method, linear in the number of cells).
class DistanceField {
public:
    /// For every cell, the distance in cells to the nearest cell whose flag is set (0 on those cells).
    /// Without any set cell every distance is a large value (1e9).
    static std::vector<float> Compute(const std::vector<std::uint8_t>& flags, int width, int height);
};

} // namespace portolan
