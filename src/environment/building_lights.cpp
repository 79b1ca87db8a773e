/*
 * Switches the glow of a set of materials on or off when the hour crosses into night or day, and
 * otherwise leaves them untouched.
 */
#include "environment/building_lights.h"

#include "platform/render/material.h"

namespace portolan {

bool BuildingLights::Apply(const std::vector<std::shared_ptr<Material>>& materials, float hour) {
    bool night = IsNightHour(hour);
    if (materials.empty() || !materials.front()) return night;
    float emission = materials.front()->GetFloat("_Emission");
    // Exact comparison holds because the loop writes only 1 or 0.
    if (night == (emission == 1)) return night;
    for (const auto& material : materials) {
        if (!material) continue;
        material->SetFloat("_Emission", night ? 1.0f : 0.0f);
        material->SetFloat("_MKGlowTexStrength", night ? 0.1f : 0.0f);
    }
    return night;
}

} // namespace portolan
