#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"

namespace portolan {

/// What the destination berth reports about the ship lying in it.
enum class ParkingResult { Correct = 0, OnParking = 1, WrongWay = 2, Outside = 3 };

template <> struct EnumNames<ParkingResult> {
    static constexpr std::array<std::string_view, 4> names = {"Correct", "OnParking", "WrongWay", "Outside"};
};

} // namespace portolan
