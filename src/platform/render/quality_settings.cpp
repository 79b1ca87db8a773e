#include "platform/render/quality_settings.h"

#include <algorithm>

namespace portolan {
namespace {

struct Preset {
    float particleBudget;
};

constexpr Preset kPresets[QualitySettings::kPresetCount] = {{0.4f}, {0.7f}, {1.0f}, {0.55f}};

// Until the settings choose, everything is drawn in full.
int g_level = 2;

} // namespace

int QualitySettings::GetQualityLevel() {
    return g_level;
}

void QualitySettings::SetQualityLevel(int index) {
    g_level = std::clamp(index, 0, kPresetCount - 1);
}

float QualitySettings::ParticleBudget() {
    return kPresets[g_level].particleBudget;
}

} // namespace portolan
