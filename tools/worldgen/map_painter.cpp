/*
 * Reads one height per pixel centre into a buffer, then colours the pixels from it in a second
 * pass, since the coast and slope tests need neighbours on all four sides. Sea is coloured by
 * depth alone, while land takes the land mesh's colour for its height, slope and dryness and is
 * then shaded. A failed write is logged and returned as false.
 */
#include "map_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/log.h"
#include "world/map/land_mesh_builder.h"
#include "world/map/map_projection.h"
#include "world/map/world_map_data.h"

namespace portolan::worldgen {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

} // namespace

bool MapPainter::Paint(const WorldMapData& map, int width, int height, const std::string& path) {
    const float sea = WorldMapData::kSeaLevel;
    const float pixelX = MapProjection::kWorldWidth / float(width);
    const float pixelZ = MapProjection::kWorldDepth / float(height);
    std::vector<float> heights(std::size_t(width) * height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float x = MapProjection::kMinX + (px + 0.5f) * pixelX;
            float z = MapProjection::kMaxZ - (py + 0.5f) * pixelZ;
            heights[std::size_t(py) * width + px] = map.HeightAt(x, z);
        }
    auto at = [&](int px, int py) {
        // Clamping hands a border pixel its own height for a neighbour outside the picture, so no
        // read leaves the buffer and the frame is not taken for a coast.
        px = std::clamp(px, 0, width - 1);
        py = std::clamp(py, 0, height - 1);
        return heights[std::size_t(py) * width + px];
    };

    const Rgb shallow{150, 205, 222}, shelf{78, 148, 196}, deep{30, 82, 140}, coast{52, 58, 54};
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float h = at(px, py);
            float z = MapProjection::kMaxZ - (py + 0.5f) * pixelZ;
            bool land = h >= sea;
            bool edge = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if ((at(px + dx, py + dy) >= sea) != land) edge = true;
            Rgb c;
            if (!land) {
                float depth = sea - h;
                // The two ramps meet at a depth of 32: depth 16 lies half way from shallow to
                // shelf, and depth 80 gives (80 - 32) / 96 = 0.5, half way on to deep.
                c = depth < 32.0f ? Mix(shallow, shelf, depth / 32.0f) : Mix(shelf, deep, (depth - 32.0f) / 96.0f);
            } else {
                float gx = (at(px + 1, py) - at(px - 1, py)) / (2.0f * pixelX);
                float gz = (at(px, py - 1) - at(px, py + 1)) / (2.0f * pixelZ);
                // Zero on flat ground and close to 1 on a cliff; a gradient of 1 gives about 0.29.
                float slope = 1.0f - 1.0f / std::sqrt(1.0f + gx * gx + gz * gz);
                auto base = LandMeshBuilder::ColourFor(h - sea, slope, LandMeshBuilder::DrynessAt(z));
                // Light from the north-west, exaggerated so gentle hills still read on a small picture.
                float shade = std::clamp(1.0f + 2.8f * (gx - gz), 0.65f, 1.25f);
                c = {base[0] * shade, base[1] * shade, base[2] * shade};
            }
            // Painting just the land side keeps the line one pixel wide.
            if (edge && land) c = coast;
            std::uint8_t* out = &pixels[(std::size_t(py) * width + px) * 3];
            // Shading can lift a channel past 255, and converting an out-of-range float to a byte
            // is undefined, hence the clamp first.
            out[0] = std::uint8_t(std::clamp(c.r, 0.0f, 255.0f));
            out[1] = std::uint8_t(std::clamp(c.g, 0.0f, 255.0f));
            out[2] = std::uint8_t(std::clamp(c.b, 0.0f, 255.0f));
        }
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
        Log::Error("worldgen: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace portolan::worldgen
