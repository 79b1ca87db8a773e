#pragma once
#include <string_view>
#include <vector>

namespace portolan::worldgen {

/// Where each port of the game sits on the real map: a city's harbour or an oil rig's site.
struct HarbourSite {
    std::string_view name;    ///< port enumeration member
    std::string_view country; ///< country member name
    bool oilRig;
    double longitude;
    double latitude;
    std::string_view note; ///< which real place was taken
};

/// All 27 ports in the port enumeration's order.
const std::vector<HarbourSite>& HarbourSites();

/// A sea lane widened so the game's largest ships can pass (the real strait is narrower than a hull
/// at the world's scale). Points are (longitude, latitude) along its middle.
struct Channel {
    std::string_view name;
    std::vector<std::pair<double, double>> path;
    float halfWidth; ///< world units
    float offset;    ///< world units the channel's middle lies to the right of the path (looking along it)
};

const std::vector<Channel>& WidenedChannels();

} // namespace portolan::worldgen
