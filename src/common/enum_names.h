#pragma once
// Member names of the game's enumerations. The names build resource paths, object names and save
// keys, so every enumeration that is turned into text lists its names once, next to the
// enumeration, by specialising EnumNames:
//
//     template <> struct EnumNames<Weather> {
//         static constexpr std::array<std::string_view, 2> names = {"Dry", "Wet"};
//     };
//
// The members must run 0, 1, 2, ... in the order of the names.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace portolan {

template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names.size();
};

/// Number of members of a named enumeration.
template <NamedEnum E> inline constexpr int kEnumCount = int(EnumNames<E>::names.size());

/// Number of members; the save reader finds it by argument lookup to reject unknown numbers.
template <NamedEnum E> constexpr int EnumValueCount(E) {
    return kEnumCount<E>;
}

/// Member name, e.g. "Tanker_Ship_0"; "" for a value outside the enumeration.
template <NamedEnum E> constexpr std::string_view ToString(E value) {
    const auto index = static_cast<std::size_t>(value);
    const auto& names = EnumNames<E>::names;
    return index < names.size() ? names[index] : std::string_view();
}

/// ASCII comparison without regard to case ("tanker_ship_0" matches "Tanker_Ship_0").
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

/// Member from its name; nullopt for any other text.
template <NamedEnum E> constexpr std::optional<E> Parse(std::string_view name, bool ignoreCase = false) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ignoreCase ? EqualsIgnoringCase(name, names[i]) : name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace portolan
