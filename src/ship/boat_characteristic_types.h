#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace portolan {

/// The eleven ships. The numbers are stored in save files; the names build resource paths.
enum class BoatName {
    Container_Ship_0 = 0,
    Container_Ship_2 = 1,
    Container_Ship_3 = 2,
    Container_Ship_5 = 3,
    Cruise_Ship_2 = 4,
    Cruise_Ship_3 = 5,
    Cruise_Ship_4 = 6,
    Tanker_Ship_0 = 7,
    Tanker_Ship_2 = 8,
    Tanker_Ship_3 = 9,
    Tanker_Ship_4 = 10,
};

enum class BoatCategory { Tanker = 0, Container = 1, Cruise = 2 };

constexpr int EnumValueCount(BoatName) {
    return 11;
}
constexpr int EnumValueCount(BoatCategory) {
    return 3;
}

inline constexpr std::array<std::string_view, 11> kBoatNameNames = {
    "Container_Ship_0", "Container_Ship_2", "Container_Ship_3", "Container_Ship_5", "Cruise_Ship_2", "Cruise_Ship_3",
    "Cruise_Ship_4",    "Tanker_Ship_0",    "Tanker_Ship_2",    "Tanker_Ship_3",    "Tanker_Ship_4",
};
inline constexpr std::array<std::string_view, 3> kBoatCategoryNames = {"Tanker", "Container", "Cruise"};

/// Member name, e.g. "Tanker_Ship_0"; "" for a value outside the enumeration.
std::string_view ToString(BoatName boat);
std::string_view ToString(BoatCategory category);

/// Member from its name; ignoreCase accepts "tanker_ship_0".
std::optional<BoatName> ParseBoatName(std::string_view name, bool ignoreCase = false);

} // namespace portolan
