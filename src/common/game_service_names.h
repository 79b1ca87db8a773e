/*
 * Names the achievements and leaderboards and specialises EnumNames for both, so that ToString,
 * Parse and kEnumCount accept them.
 */
#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"

namespace portolan {

enum class AchievementNames {
    TryingNewThings = 0,
    ILikeShips = 1,
    FirstMate = 2,
    ShipCaptain = 3,
    PuttingInTheHours = 4,
    SeniorCaptain = 5,
    Trainee = 6,
    SecondOfficer = 7,
    SeniorFirstOfficer = 8,
    Dedicated = 9,
    ILiveToSail = 10,
};

// Entries are found by the member's number: SeniorCaptain is 5 and reads the sixth name. A list
// shorter than the array still compiles and leaves empty names at its end.
template <> struct EnumNames<AchievementNames> {
    static constexpr std::array<std::string_view, 11> names = {
        "TryingNewThings", "ILikeShips",    "FirstMate",          "ShipCaptain", "PuttingInTheHours", "SeniorCaptain",
        "Trainee",         "SecondOfficer", "SeniorFirstOfficer", "Dedicated",   "ILiveToSail"};
};

enum class LeaderboardNames { AllTimeEarnings = 0, OverallDistanceSailed = 1, LevelReached = 2, HoursPlayed = 3 };

template <> struct EnumNames<LeaderboardNames> {
    static constexpr std::array<std::string_view, 4> names = {"AllTimeEarnings", "OverallDistanceSailed",
                                                              "LevelReached", "HoursPlayed"};
};

} // namespace portolan
