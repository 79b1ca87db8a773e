#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace portolan {

/// A port's country; chooses the port's ambient sound. Numbers are stored in the port asset.
enum class CountryName { None = 0, France = 1, Italy = 2, Spain = 3, Greece = 4, Oriental = 5 };
constexpr int EnumValueCount(CountryName) {
    return 6;
}

inline constexpr std::array<std::string_view, 6> kCountryNames = {"None",  "France", "Italy",
                                                                  "Spain", "Greece", "Oriental"};

inline std::string_view ToString(CountryName country) {
    const auto index = static_cast<std::size_t>(country);
    return index < kCountryNames.size() ? kCountryNames[index] : std::string_view();
}

/// Exact-case member name to value.
inline std::optional<CountryName> ParseCountryName(std::string_view name) {
    for (std::size_t i = 0; i < kCountryNames.size(); ++i)
        if (name == kCountryNames[i]) return static_cast<CountryName>(i);
    return std::nullopt;
}

} // namespace portolan
