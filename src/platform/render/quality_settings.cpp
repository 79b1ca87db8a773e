#include "platform/render/quality_settings.h"

#include <algorithm>

namespace portolan {
namespace {

struct Preset {
    float particleBudget;
    int waterDetail;
};

// Low, Medium, High, and the reduced preset of a device short of memory.
constexpr Preset kPresets[QualitySettings::kPresetCount] = {{0.4f, 0}, {0.7f, 1}, {1.0f, 2}, {0.55f, 0}};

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

int QualitySettings::WaterDetail() {
    return kPresets[g_level].waterDetail;
}

} // namespace portolan
