/*
 * Converts ports to and from text through one name table, where a port's numeric value is its
 * index.
 */
#include "state/state_enums.h"

namespace portolan {

std::string_view ToString(AllPorts port) {
    const auto index = static_cast<std::size_t>(port);
    // A negative value would wrap to a huge index, so one comparison covers both ends.
    return index < kAllPortsNames.size() ? kAllPortsNames[index] : std::string_view();
}

std::optional<AllPorts> ParseAllPorts(std::string_view name) {
    for (std::size_t i = 0; i < kAllPortsNames.size(); ++i)
        if (name == kAllPortsNames[i]) return static_cast<AllPorts>(i);
    return std::nullopt;
}

} // namespace portolan
