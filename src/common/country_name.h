#pragma once
#include <array>
#include <string_view>

#include "common/enum_names.h"

namespace portolan {

/// A port's country; chooses the port's ambient sound. Numbers are stored in the port asset.
enum class CountryName { None = 0, France = 1, Italy = 2, Spain = 3, Greece = 4, Oriental = 5 };

template <> struct EnumNames<CountryName> {
    static constexpr std::array<std::string_view, 6> names = {"None", "France", "Italy", "Spain", "Greece", "Oriental"};
};

} // namespace portolan
