#pragma once
#include <cstdint>
#include <vector>

#include "land_raster.h"

namespace portolan::worldgen {

/// Turns the land mask into local heights (sea level 128):
/// - sea: a shelf that deepens from 0.8 m at the shore to 12 m at 70 units out and 32 m at 240 units,
///   then falls to the open-sea floor (local 0) by 600 units;
/// - land: a beach at 3 m right on the coastline, 6 m at 40 units inland, then hills and mountains
///   growing with the distance from the coast and shaped by fixed-seed noise.
class TerrainShaper {
public:
    explicit TerrainShaper(std::uint32_t seed) : seed_(seed) {}

    std::vector<float> Shape(const LandRaster& raster, float cellSize) const;

    /// Metres below sea level at `distance` world units out from the shore.
    static float SeaDepth(float distance);
    /// Metres above sea level at `distance` units inland, before the hills.
    static float Beach(float distance);

private:
    float Fbm(float x, float z, int octaves, float wavelength, std::uint32_t salt) const;
    float ValueNoise(float x, float z, std::uint32_t salt) const;

    std::uint32_t seed_;
};

} // namespace portolan::worldgen
