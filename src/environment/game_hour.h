#pragma once
#include <cmath>

namespace portolan {

/// The hour of the game clock, 0 ... 24, for `seconds` of game time; game time 0 is the morning
/// of hour 6.
inline float HourOfGameTime(double seconds) {
    double hour = std::fmod(seconds / 3600.0 + 6.0, 24.0);
    return float(hour < 0 ? hour + 24 : hour);
}

} // namespace portolan
