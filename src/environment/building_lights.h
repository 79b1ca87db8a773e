#pragma once
#include <memory>
#include <vector>

#include "environment/day_night.h"

namespace portolan {

class Material;

/// The glow of the port buildings: on at night, off by day, by the hour of the game clock.
class BuildingLights {
public:
    /// Sets "_Emission" and "_MKGlowTexStrength" of every material for the hour; the first
    /// material tells whether the set already glows, and then nothing is written. Returns IsNightHour.
    static bool Apply(const std::vector<std::shared_ptr<Material>>& materials, float hour);
};

} // namespace portolan
