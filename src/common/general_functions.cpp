/*
 * Turns quantities into whole numbers and unit texts, and builds coloured and spaced text. Each
 * measured quantity has paired overloads: the one without a metric passes on the shared metric_,
 * the other works from its arguments alone. Scaled converts and truncates while ByMetric picks a
 * text, so a number and its unit agree only when both are asked with the same metric. Pressure
 * keeps its fraction instead of being truncated.
 */
#include "common/general_functions.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/units.h"

namespace portolan {
namespace {

int ChannelByte(float channel) {
    // Truncated, as the tag format expects; out-of-range channels are clamped so the tag stays 6 digits.
    int value = static_cast<int>(channel * 255.0f);
    if (value < 0) return 0;
    if (value > 255) return 255;
    return value;
}

// Truncated toward zero; values beyond int (or not numbers) are held at the nearest end or 0,
// so a wild physics value never turns into undefined behaviour.
int Truncate(double value) {
    // NaN fails both comparisons and gives 0; the infinities go to the ends.
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<int>::max() : value < 0 ? std::numeric_limits<int>::min() : 0;
    // Both int limits are exact as doubles, so what passes these two tests fits the cast below.
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(value);
}

// Metric values, and a metric outside the enumeration, are truncated without scaling.
int Scaled(float value, Metrics metric, double imperial, double knots) {
    switch (metric) {
    case Metrics::Imperial:
        return Truncate(double(value) * imperial);
    case Metrics::Knots:
        return Truncate(double(value) * knots);
    case Metrics::Metric:
        break;
    }
    return Truncate(double(value));
}

const char* ByMetric(Metrics metric, const char* metricText, const char* imperial, const char* knots) {
    switch (metric) {
    case Metrics::Imperial:
        return imperial;
    case Metrics::Knots:
        return knots;
    case Metrics::Metric:
        break;
    }
    return metricText;
}

} // namespace

// Shared by all callers; knots apply until SetMetric changes it.
Metrics GeneralFunctions::metric_ = Metrics::Knots;

std::string GeneralFunctions::ColoredText(const std::string& initialString, const Color& color) {
    // The hash, six digits and the terminating zero fill the eight bytes; a channel of 0.5 gives
    // 127, written 7F.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b));
    return "<color=" + std::string(hex) + ">" + initialString + "</color>";
}

// SeniorCaptain becomes Senior Captain. The first two characters never get a space before them,
// and each later capital gets its own, so ABCD becomes AB C D.
std::string GeneralFunctions::AddSpaceInString(const std::string& word) {
    std::string result = word;
    // Walking backwards keeps the indices of the letters still to visit valid after each insert.
    for (size_t i = result.size(); i-- > 2;)
        if (result[i] >= 'A' && result[i] <= 'Z') result.insert(i, 1, ' ');
    return result;
}

void GeneralFunctions::SetMetric(Metrics metric) {
    metric_ = metric;
}

Metrics GeneralFunctions::GetMetric() {
    return metric_;
}

int GeneralFunctions::GetDistance(float distance) {
    return GetDistance(distance, metric_);
}

int GeneralFunctions::GetDistance(float distance, Metrics metric) {
    // Takes kilometres: 10 km is about 5.4 nautical miles and comes out as 5.
    return Scaled(distance, metric, units::kKmToMiles, units::kKmToNauticalMiles);
}

std::string GeneralFunctions::GetDistanceUnit() {
    return GetDistanceUnit(metric_);
}

std::string GeneralFunctions::GetDistanceUnit(Metrics metric) {
    return ByMetric(metric, " KM", " MI", " NM");
}

int GeneralFunctions::GetSpeed(float speed) {
    return GetSpeed(speed, metric_);
}

int GeneralFunctions::GetSpeed(float speed, Metrics metric) {
    return Scaled(speed, metric, units::kKmToMiles, units::kKmToNauticalMiles);
}

std::string GeneralFunctions::GetSpeedUnit() {
    return GetSpeedUnit(metric_);
}

std::string GeneralFunctions::GetSpeedUnit(Metrics metric) {
    return ByMetric(metric, "KMH", "MPH", "KN");
}

int GeneralFunctions::GetAltitude(float altitude) {
    return GetAltitude(altitude, metric_);
}

int GeneralFunctions::GetAltitude(float altitude, Metrics metric) {
    // Knots has no altitude unit of its own and shares feet with Imperial.
    return Scaled(altitude, metric, units::kMetresToFeet, units::kMetresToFeet);
}

std::string GeneralFunctions::GetAltitudeUnit() {
    return GetAltitudeUnit(metric_);
}

std::string GeneralFunctions::GetAltitudeUnit(Metrics metric) {
    return ByMetric(metric, " m", " ft", " ft");
}

int GeneralFunctions::GetWeight(float weight) {
    return GetWeight(weight, metric_);
}

int GeneralFunctions::GetWeight(float weight, Metrics metric) {
    return Scaled(weight, metric, units::kTonnesToUsTons, units::kTonnesToUsTons);
}

std::string GeneralFunctions::GetWeightUnit() {
    return GetWeightUnit(metric_);
}

// The text is the same for tonnes and US tons, so the metric is not consulted.
std::string GeneralFunctions::GetWeightUnit(Metrics) {
    return "T";
}

float GeneralFunctions::GetAtmosphericPressure(float pressure) {
    return GetAtmosphericPressure(pressure, metric_);
}

float GeneralFunctions::GetAtmosphericPressure(float pressure, Metrics metric) {
    if (metric == Metrics::Metric) return pressure;
    // Two decimals, halves to even (the default rounding mode of nearbyint).
    const int mode = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and the caller's is put back after it.
    std::fesetround(FE_TONEAREST);
    // 760 mmHg gives about 2992.1 hundredths, rounded to 2992 and returned as 29.92.
    const double hundredths = std::nearbyint(double(pressure) * units::kMmToInches * 100.0);
    std::fesetround(mode);
    return float(hundredths / 100.0);
}

std::string GeneralFunctions::GetAtmosphericPressureUnit() {
    return GetAtmosphericPressureUnit(metric_);
}

std::string GeneralFunctions::GetAtmosphericPressureUnit(Metrics metric) {
    return ByMetric(metric, "mmHg", "inHg", "inHg");
}

std::string GeneralFunctions::GetCargoUnit(BoatCategory category) {
    switch (category) {
    case BoatCategory::Tanker:
        return "DWT";
    case BoatCategory::Container:
        return "TAU";
    case BoatCategory::Cruise:
        return "PAS";
    }
    // Reached only by a value outside the enumeration, which gets the tanker's unit.
    return "DWT";
}

} // namespace portolan
