#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

/// The world map's height grid, as the game reads it from "world/heightmap.bin".
///
/// Heights are in the map node's local space: the node rests at (0, -128, 0), so the sea surface
/// (world y = 0) is local height 128 and the open-sea floor is local 0. Samples sit at cell centres:
/// sample (i, j) is at x = originX + (i + 0.5) * cellSize, z = originZ + (j + 0.5) * cellSize;
/// row 0 is the southern edge, column 0 the western edge.
///
/// File layout, little-endian, 40-byte header then the samples:
///   0  char[4] "PHM1"        4  uint32 version (1)
///   8  uint32 width          12 uint32 height
///   16 float originX         20 float originZ       (world x, z of the grid's south-west corner)
///   24 float cellSize        28 float heightStep    (metres per stored step, 0.1)
///   32 float seaLevel (128)  36 uint32 reserved (0)
///   40 int16 samples[height][width], row-major from the south-west corner
class WorldMapData {
public:
    static constexpr float kSeaLevel = 128.0f;
    static constexpr float kMapNodeHeight = -128.0f;
    static constexpr float kHeightStep = 0.1f;
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 40;

    /// Reads a height grid file. On failure logs why, leaves the map empty and returns false.
    bool Load(const std::string& path);
    bool LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName);
    bool Save(const std::string& path) const;
    std::vector<std::uint8_t> ToBytes() const;

    /// Replaces the grid; heights are local metres and are stored in 0.1 m steps.
    void Assign(int width, int height, float originX, float originZ, float cellSize,
                const std::vector<float>& localHeights);
    void Clear();

    bool IsLoaded() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    float OriginX() const { return originX_; }
    float OriginZ() const { return originZ_; }
    float CellSize() const { return cellSize_; }

    /// Local height of one sample in metres; indices are clamped to the grid.
    float SampleHeight(int i, int j) const;
    Vector2 SamplePosition(int i, int j) const;
    /// Bilinear local height at world (x, z); beyond the edge the edge samples continue.
    /// An empty map answers the open-sea floor everywhere.
    float HeightAt(float x, float z) const;
    /// Metres of water above the ground (negative on land).
    float DepthAt(float x, float z) const { return kSeaLevel - HeightAt(x, z); }
    /// True where the ground lies below sea level by more than zero and at least minDepth metres.
    bool IsWater(float x, float z, float minDepth = 0.0f) const;
    bool IsLand(float x, float z) const { return HeightAt(x, z) >= kSeaLevel; }

private:
    int width_ = 0;
    int height_ = 0;
    float originX_ = 0.0f;
    float originZ_ = 0.0f;
    float cellSize_ = 1.0f;
    std::vector<std::int16_t> samples_;
};

} // namespace portolan
