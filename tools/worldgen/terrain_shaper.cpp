/*
 * Builds the height grid from the land mask by way of two distance fields, one measured to the sea
 * for land samples and one to the land for sea samples. Distance alone sets the sea floor; land
 * adds seeded noise, so the same mask, cell size and seed give the same terrain. Land ends at
 * least 3 above sea level and sea at least 0.8 below it, so comparing heights with sea level
 * recovers the mask.
 */
#include "terrain_shaper.h"

#include <algorithm>
#include <cmath>

#include "world/map/distance_field.h"
#include "world/map/map_projection.h"
#include "world/map/world_map_data.h"

namespace portolan::worldgen {
namespace {

float Smooth(float from, float to, float v) {
    float t = std::clamp((v - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint32_t Hash(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    std::uint32_t h = seed ^ 0x9e3779b9u;
    h ^= std::uint32_t(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= std::uint32_t(z) * 0xc2b2ae35u;
    h *= 0x27d4eb2fu;
    h ^= h >> 15;
    h *= 0x165667b1u;
    h ^= h >> 16;
    return h;
}

} // namespace

float TerrainShaper::SeaDepth(float distance) {
    // Each ramp starts where the one before has levelled off, so they simply add up: at 155 units
    // the depth is 12 + 20 * 0.5 = 22.
    return 0.8f + 11.2f * Smooth(0.0f, 70.0f, distance) + 20.0f * Smooth(70.0f, 240.0f, distance) +
           96.0f * Smooth(240.0f, 600.0f, distance);
}

float TerrainShaper::Beach(float distance) {
    return 3.0f + 3.0f * Smooth(0.0f, 40.0f, distance);
}

float TerrainShaper::ValueNoise(float x, float z, std::uint32_t salt) const {
    float fx = std::floor(x), fz = std::floor(z);
    auto ix = std::int32_t(fx), iz = std::int32_t(fz);
    float tx = x - fx, tz = z - fz;
    // This fade is flat at both ends, so slopes do not crease along the noise lattice.
    tx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
    tz = tz * tz * tz * (tz * (tz * 6.0f - 15.0f) + 10.0f);
    std::uint32_t s = seed_ + salt * 0x632be5abu;
    // Dropping 8 bits leaves 24, which a float holds exactly, so the value stays below 1.
    auto corner = [&](std::int32_t a, std::int32_t b) { return float(Hash(a, b, s) >> 8) / float(1u << 24); };
    float south = corner(ix, iz) + (corner(ix + 1, iz) - corner(ix, iz)) * tx;
    float north = corner(ix, iz + 1) + (corner(ix + 1, iz + 1) - corner(ix, iz + 1)) * tx;
    return south + (north - south) * tz;
}

float TerrainShaper::Fbm(float x, float z, int octaves, float wavelength, std::uint32_t salt) const {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f / wavelength;
    for (int o = 0; o < octaves; ++o) {
        // Each octave uses its own salt. Shape's calls take salts 1-5, 7-10 and 13-15; ranges that
        // overlapped would make the layers share patterns.
        sum += amplitude * ValueNoise(x * frequency, z * frequency, salt + std::uint32_t(o));
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.03f;
    }
    return sum / total;
}

std::vector<float> TerrainShaper::Shape(const LandRaster& raster, float cellSize) const {
    const int w = raster.Width(), h = raster.Height();
    std::vector<std::uint8_t> sea(raster.Land().size());
    for (std::size_t k = 0; k < sea.size(); ++k)
        sea[k] = raster.Land()[k] ? 0 : 1;
    // Distances run sample centre to sample centre; the coast lies half a cell short of that.
    std::vector<float> toSea = DistanceField::Compute(sea, w, h);
    std::vector<float> toLand = DistanceField::Compute(raster.Land(), w, h);

    std::vector<float> heights(sea.size());
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            std::size_t k = std::size_t(j) * w + i;
            Vector2 p = raster.SamplePosition(i, j);
            if (!raster.IsLand(i, j)) {
                float distance = (toLand[k] - 0.5f) * cellSize;
                heights[k] = WorldMapData::kSeaLevel - SeaDepth(distance);
                continue;
            }
            float d = (toSea[k] - 0.5f) * cellSize;
            float envelope = 520.0f * (1.0f - std::exp(-d / 1800.0f));
            float broad = Fbm(p.x, p.y, 5, 2600.0f, 1);
            // Peaks at 1 where the noise crosses 0.5 and falls off to both sides, which draws
            // narrow crests.
            float ridge = 1.0f - std::fabs(2.0f * Fbm(p.x, p.y, 4, 1100.0f, 7) - 1.0f);
            float relief = 0.12f + 1.25f * std::pow(broad, 1.6f) + 0.35f * ridge * broad;
            float detail = 8.0f * (Fbm(p.x, p.y, 3, 160.0f, 13) - 0.5f);
            // The desert south of the Atlas and Cyrenaica lies low and flat.
            float latitude = MapProjection::ToGeo(p).y;
            float desert = 0.25f + 0.75f * Smooth(30.5f, 33.5f, latitude);
            float hills = envelope * relief * desert + detail * Smooth(40.0f, 200.0f, d);
            // The fine detail can be negative, so hills are held at zero or above and the beach
            // height remains the floor.
            heights[k] = WorldMapData::kSeaLevel + Beach(d) + Smooth(20.0f, 400.0f, d) * std::max(0.0f, hills);
        }
    return heights;
}

} // namespace portolan::worldgen
