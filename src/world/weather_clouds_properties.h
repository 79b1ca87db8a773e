#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/precipitation_level.h"
#include "platform/core/object.h"

namespace portolan {

class GameObject;

enum class WeatherType { ClearSky = 0, Rain = 1, Fog = 2 };
constexpr int EnumValueCount(WeatherType) {
    return 3;
}
inline constexpr std::array<std::string_view, 3> kWeatherTypeNames = {"ClearSky", "Rain", "Fog"};
inline constexpr std::array<std::string_view, 3> kPrecipitationLevelNames = {"Light", "Medium", "Heavy"};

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
