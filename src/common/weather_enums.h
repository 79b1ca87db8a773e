#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"

namespace portolan {

/// The kinds of cloud the weather spawns; the names build the cloud templates' paths.
enum class WeatherType { ClearSky = 0, Rain = 1, Fog = 2 };

/// How hard it rains inside a cloud volume; the number is what the weather stores.
enum class PrecipitationLevel { Light = 0, Medium = 1, Heavy = 2 };

template <> struct EnumNames<WeatherType> {
    static constexpr std::array<std::string_view, 3> names = {"ClearSky", "Rain", "Fog"};
};
template <> struct EnumNames<PrecipitationLevel> {
    static constexpr std::array<std::string_view, 3> names = {"Light", "Medium", "Heavy"};
};

} // namespace portolan
