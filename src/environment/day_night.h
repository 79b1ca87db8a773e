#pragma once

namespace portolan {

/// Night for the lights, hour 0 … 24: after 20:00 or before 7:00 the buildings light their windows
/// and lamps and the bridge windows glow.
constexpr bool IsNightHour(float hour) {
    return hour > 20 || hour < 7;
}

} // namespace portolan
