#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"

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

template <> struct EnumNames<BoatName> {
    static constexpr std::array<std::string_view, 11> names = {
        "Container_Ship_0", "Container_Ship_2", "Container_Ship_3", "Container_Ship_5",
        "Cruise_Ship_2",    "Cruise_Ship_3",    "Cruise_Ship_4",    "Tanker_Ship_0",
        "Tanker_Ship_2",    "Tanker_Ship_3",    "Tanker_Ship_4",
    };
};
template <> struct EnumNames<BoatCategory> {
    static constexpr std::array<std::string_view, 3> names = {"Tanker", "Container", "Cruise"};
};

/// How many ships there are; every per-ship table is sized by it and checks it.
inline constexpr int kShipCount = kEnumCount<BoatName>;
static_assert(kShipCount == int(BoatName::Tanker_Ship_4) + 1, "the ship names and the ship numbers disagree");

} // namespace portolan
