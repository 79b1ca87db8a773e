/*
 * Holds the terrain heights as a grid of 16-bit steps and answers height, depth and water queries
 * from it. The grid comes from a binary file through Load and LoadFromBytes, or from plain floats
 * through Assign; all of them clear the old grid on failure, so a rejected source leaves an empty
 * map. ToBytes writes the layout LoadFromBytes reads, so the two must change together. Lookups
 * multiply the stored steps by kHeightStep, and each sample stands at the centre of its cell.
 */
#include "world/map/world_map_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

constexpr char kMagic[4] = {'P', 'H', 'M', '1'};
// Grids beyond this are not ours; refuse them before allocating.
constexpr std::uint32_t kMaxSide = 16384;

std::uint32_t ReadU32(const std::uint8_t* p) {
    // Building the value from single bytes makes the format little-endian on any host: 01 02 00 00
    // reads as 513. The casts come before the shifts so that a high top byte does not shift into
    // the sign of an int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

float ReadF32(const std::uint8_t* p) {
    return std::bit_cast<float>(ReadU32(p));
}

void WriteU32(std::uint8_t* p, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

void WriteF32(std::uint8_t* p, float v) {
    WriteU32(p, std::bit_cast<std::uint32_t>(v));
}

} // namespace

bool WorldMapData::Load(const std::string& path) {
    // The largest grid the header may describe, plus the header.
    constexpr std::size_t kMaxBytes = kHeaderSize + std::size_t(kMaxSide) * kMaxSide * 2;
    const std::optional<std::string> bytes = Files::ReadContent(path, kMaxBytes, "World map: height grid");
    if (!bytes) {
        Log::Warning("World map: the map is left empty");
        Clear();
        return false;
    }
    return LoadFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), path);
}

bool WorldMapData::LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName) {
    Clear();
    auto fail = [&](const std::string& why) {
        Log::Warning("World map: " + sourceName + ": " + why + "; the map is left empty");
        return false;
    };
    // Comes before any field is read, since the reads below do not check bounds.
    if (bytes.size() < kHeaderSize) return fail("file is shorter than its header");
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, kMagic, 4) != 0) return fail("not a height grid (bad magic)");
    if (ReadU32(p + 4) != kVersion) return fail("unsupported version " + std::to_string(ReadU32(p + 4)));
    std::uint32_t width = ReadU32(p + 8);
    std::uint32_t height = ReadU32(p + 12);
    float originX = ReadF32(p + 16);
    float originZ = ReadF32(p + 20);
    float cellSize = ReadF32(p + 24);
    float heightStep = ReadF32(p + 28);
    float seaLevel = ReadF32(p + 32);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return fail("bad grid size " + std::to_string(width) + " x " + std::to_string(height));
    // The negated comparison refuses NaN as well as zero and negative sizes. Lookups divide by the
    // cell size, so a bad value would spoil every position.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize) || !std::isfinite(originX) || !std::isfinite(originZ))
        return fail("bad grid placement");
    // Lookups use the built-in constants, not the file's values, so a file made with others would
    // give wrong heights. Exact comparison works because ToBytes writes these same constants.
    if (heightStep != kHeightStep || seaLevel != kSeaLevel) return fail("unexpected height step or sea level");
    // The size must match exactly, so cut-off files and trailing bytes are both refused. A 100 x
    // 50 grid needs the header plus 10000 bytes.
    std::size_t expected = kHeaderSize + std::size_t(width) * height * 2;
    if (bytes.size() != expected)
        return fail("size " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(expected));

    samples_.resize(std::size_t(width) * height);
    const std::uint8_t* s = p + kHeaderSize;
    // Low byte first, then reinterpreted as signed: FF FF becomes -1.
    for (std::size_t k = 0; k < samples_.size(); ++k)
        samples_[k] = static_cast<std::int16_t>(std::uint16_t(s[2 * k]) | (std::uint16_t(s[2 * k + 1]) << 8));
    width_ = int(width);
    height_ = int(height);
    originX_ = originX;
    originZ_ = originZ;
    cellSize_ = cellSize;
    return true;
}

std::vector<std::uint8_t> WorldMapData::ToBytes() const {
    std::vector<std::uint8_t> out(kHeaderSize + samples_.size() * 2);
    std::uint8_t* p = out.data();
    std::memcpy(p, kMagic, 4);
    WriteU32(p + 4, kVersion);
    WriteU32(p + 8, std::uint32_t(width_));
    WriteU32(p + 12, std::uint32_t(height_));
    WriteF32(p + 16, originX_);
    WriteF32(p + 20, originZ_);
    WriteF32(p + 24, cellSize_);
    WriteF32(p + 28, kHeightStep);
    WriteF32(p + 32, kSeaLevel);
    // LoadFromBytes does not read this field.
    WriteU32(p + 36, 0);
    std::uint8_t* s = p + kHeaderSize;
    for (std::size_t k = 0; k < samples_.size(); ++k) {
        auto u = static_cast<std::uint16_t>(samples_[k]);
        s[2 * k] = static_cast<std::uint8_t>(u & 0xff);
        s[2 * k + 1] = static_cast<std::uint8_t>(u >> 8);
    }
    return out;
}

bool WorldMapData::Save(const std::string& path) const {
    std::vector<std::uint8_t> bytes = ToBytes();
    // Binary mode matters on Windows, where text mode would expand each 0A byte and change the
    // file size.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        Log::Error("World map: cannot write height grid " + path);
        return false;
    }
    return true;
}

void WorldMapData::Assign(int width, int height, float originX, float originZ, float cellSize,
                          const std::vector<float>& localHeights) {
    Clear();
    if (width <= 0 || height <= 0 || localHeights.size() != std::size_t(width) * std::size_t(height) ||
        !(cellSize > 0.0f)) {
        Log::Warning("World map: rejected a height grid with inconsistent size");
        return;
    }
    samples_.resize(localHeights.size());
    for (std::size_t k = 0; k < localHeights.size(); ++k) {
        // Rounding to the nearest step costs at most half a step of height. The clamp comes before
        // the cast because converting an out-of-range float to an integer is undefined.
        float steps = std::round(localHeights[k] / kHeightStep);
        samples_[k] = static_cast<std::int16_t>(std::clamp(steps, -32768.0f, 32767.0f));
    }
    width_ = width;
    height_ = height;
    originX_ = originX;
    originZ_ = originZ;
    cellSize_ = cellSize;
}

// Origin and cell size keep their old values until the next successful load or Assign.
void WorldMapData::Clear() {
    width_ = height_ = 0;
    samples_.clear();
}

float WorldMapData::SampleHeight(int i, int j) const {
    if (!IsLoaded()) return 0.0f;
    // Indices beyond the border take the edge sample, so the terrain continues flat outside the
    // grid.
    i = std::clamp(i, 0, width_ - 1);
    j = std::clamp(j, 0, height_ - 1);
    return samples_[std::size_t(j) * width_ + i] * kHeightStep;
}

// With origin 0 and cell size 10, sample 0 lies at 5 and sample 1 at 15. Indices are not clamped
// here.
Vector2 WorldMapData::SamplePosition(int i, int j) const {
    return {originX_ + (i + 0.5f) * cellSize_, originZ_ + (j + 0.5f) * cellSize_};
}

// Blends the four samples around the point, first along x, then along z. The half cell is
// subtracted because samples sit at cell centres: with origin 0 and cell size 10, x = 12 gives u =
// 0.7, so 30% of sample 0 and 70% of sample 1. Points outside are clamped to the border samples.
float WorldMapData::HeightAt(float x, float z) const {
    if (!IsLoaded()) return 0.0f;
    float u = std::clamp((x - originX_) / cellSize_ - 0.5f, 0.0f, float(width_ - 1));
    float v = std::clamp((z - originZ_) / cellSize_ - 0.5f, 0.0f, float(height_ - 1));
    int i = int(u), j = int(v);
    float fu = u - float(i), fv = v - float(j);
    // On the last row or column the neighbour is the sample itself.
    int di = i + 1 < width_ ? 1 : 0;
    std::size_t dj = j + 1 < height_ ? std::size_t(width_) : 0;
    const std::int16_t* s = &samples_[std::size_t(j) * width_ + i];
    float h00 = s[0], h10 = s[di], h01 = s[dj], h11 = s[dj + di];
    float south = h00 + (h10 - h00) * fu;
    float north = h01 + (h11 - h01) * fu;
    // The blend runs on raw steps and is scaled to height once.
    return (south + (north - south) * fv) * kHeightStep;
}

bool WorldMapData::IsWater(float x, float z, float minDepth) const {
    float depth = DepthAt(x, z);
    // The first test keeps ground exactly at sea level from counting as water when minDepth is 0.
    return depth > 0.0f && depth >= minDepth;
}

} // namespace portolan
