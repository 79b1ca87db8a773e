#pragma once
// The unit conversions of the game, in one place. Physics speeds are m/s; the player sees km/h,
// knots or mph, and distances in km, nautical miles or miles.

namespace portolan::units {

/// m/s to km/h.
inline constexpr float kMsToKmh = 3.6f;
/// The HUD and the catalogue show a physics speed multiplied by this as "km/h": the ships sail
/// slower than their shown speed so that a crossing stays short.
inline constexpr float kShownSpeedFactor = 5.0f;
/// Kilometres (or km/h) to statute miles (or mph).
inline constexpr double kKmToMiles = 0.621371;
/// Kilometres (or km/h) to nautical miles (or knots).
inline constexpr double kKmToNauticalMiles = 0.539957;
/// Metres to feet.
inline constexpr double kMetresToFeet = 3.28084;
/// Metric tonnes to US tons.
inline constexpr double kTonnesToUsTons = 1.10231;
/// Millimetres (of mercury) to inches.
inline constexpr double kMmToInches = 0.0393701;

constexpr float MsToKmh(float metresPerSecond) {
    return metresPerSecond * kMsToKmh;
}
constexpr float KmhToMs(float kilometresPerHour) {
    return kilometresPerHour / kMsToKmh;
}

} // namespace portolan::units
