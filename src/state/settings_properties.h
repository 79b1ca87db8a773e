#pragma once
#include "common/state_enums.h"

namespace portolan {

/// Screen size at the first start, the basis of the rendering resolution.
struct DeviceResolution {
    float width = 0;
    float height = 0;

    bool operator==(const DeviceResolution&) const = default;

    template <class V> void Visit(V& v) {
        v("width", width);
        v("height", height);
    }
};

struct Quality {
    QualityLevel qualityLevel = QualityLevel::Medium;
    QualityLevel resolutionLevel = QualityLevel::Medium;

    bool operator==(const Quality&) const = default;

    template <class V> void Visit(V& v) {
        v("qualityLevel", qualityLevel);
        v("resolutionLevel", resolutionLevel);
    }
};

/// The player's settings, kept inside the game record. Defaults are those of a first start.
struct SettingsProperties {
    float soundVolume = 1;
    Metrics metric = Metrics::Knots;
    DeviceResolution defaultDeviceResolution;
    Quality quality;
    SuportedLanguages language = SuportedLanguages::EN;
    InputOptions input = InputOptions::Arrows;
    float tiltSensitivity = 1;

    bool operator==(const SettingsProperties&) const = default;

    template <class V> void Visit(V& v) {
        v("soundVolume", soundVolume);
        v("metric", metric);
        v("defaultDeviceResolution", defaultDeviceResolution);
        v("quality", quality);
        v("language", language);
        v("input", input);
        v("tiltSensitivity", tiltSensitivity);
    }
};

} // namespace portolan
