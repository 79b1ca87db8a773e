#pragma once

namespace portolan {

/// Night for the lights, hour 0 … 24: after 20:00 or before 7:00 the buildings light their windows
/// and lamps and the bridge windows glow.
constexpr bool IsNightHour(float hour) {
    return hour > 20 || hour < 7;
}

/// The sun is down, from 20:30 to 5:30: the sky, the sun and the sea take their night look. The
/// game clock's light curve takes over from this step once it exists.
constexpr bool IsSunDown(float hour) {
    return hour > 20.5f || hour < 5.5f;
}

} // namespace portolan
