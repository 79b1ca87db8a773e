#pragma once
#include <string>

#include "common/weather_enums.h"
#include "platform/core/object.h"

namespace portolan {

class GameObject;

/// One cloud kind or cloud instance: a template path in the weather's list, an instance in the pool.
struct WeatherCloudsProperties {
    WeatherType weatherType = WeatherType::ClearSky;
    PrecipitationLevel precipitationsLevel = PrecipitationLevel::Light;
    /// The cloud's template path ("Clouds/Rain_Heavy") in a list of kinds; empty in a pool record.
    std::string cloudTemplate;
    /// The pooled instance; empty in a list of kinds, and in the record GetCloud returns when no
    /// template matches.
    Ref<GameObject> cloudPrefab;
};

} // namespace portolan
