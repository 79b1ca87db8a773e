#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace portolan::worldgen {

/// A land/sea mask at the height grid's sample centres.
class LandRaster {
public:
    LandRaster(int width, int height, float originX, float originZ, float cellSize);

    /// Fills the rings even-odd: a sample centre inside an odd number of rings is land.
    void Fill(const std::vector<std::vector<Vector2>>& rings);
    /// Turns every sample within halfWidth of the polyline into sea.
    void Carve(const std::vector<Vector2>& path, float halfWidth);
    /// The polyline moved sideways by `distance` (positive to the right, looking along it).
    static std::vector<Vector2> Offset(const std::vector<Vector2>& path, float distance);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsLand(int i, int j) const { return land_[std::size_t(j) * width_ + i] != 0; }
    const std::vector<std::uint8_t>& Land() const { return land_; }
    Vector2 SamplePosition(int i, int j) const {
        return {originX_ + (i + 0.5f) * cellSize_, originZ_ + (j + 0.5f) * cellSize_};
    }

private:
    int width_, height_;
    float originX_, originZ_, cellSize_;
    std::vector<std::uint8_t> land_;
};

} // namespace portolan::worldgen
