#pragma once
#include <string>

#include "common/boat_types.h"
#include "common/state_enums.h"
#include "platform/math/color.h"

namespace portolan {

/// Small text helpers shared by several screens.
class GeneralFunctions {
public:
    /// Wraps the text in a rich-text colour tag "<color=#RRGGBB>...</color>"; alpha is ignored.
    static std::string ColoredText(const std::string& initialString, const Color& color);
    /// Puts a space before every capital letter from the third character on ("TelAviv" -> "Tel Aviv").
    static std::string AddSpaceInString(const std::string& word);

    // Units. The game's base values are kilometres, km/h, metres, tonnes and mmHg; each function
    // turns one into the player's units, and the ...Unit function gives its label. Whole-number
    // results are truncated toward zero. The units in force are set by the settings manager.
    static void SetMetric(Metrics metric);
    static Metrics GetMetric();

    static int GetDistance(float distance);
    static int GetDistance(float distance, Metrics metric);
    static std::string GetDistanceUnit();
    static std::string GetDistanceUnit(Metrics metric);
    static int GetSpeed(float speed);
    static int GetSpeed(float speed, Metrics metric);
    static std::string GetSpeedUnit();
    static std::string GetSpeedUnit(Metrics metric);
    static int GetAltitude(float altitude);
    static int GetAltitude(float altitude, Metrics metric);
    static std::string GetAltitudeUnit();
    static std::string GetAltitudeUnit(Metrics metric);
    static int GetWeight(float weight);
    static int GetWeight(float weight, Metrics metric);
    static std::string GetWeightUnit();
    static std::string GetWeightUnit(Metrics metric);
    /// Rounded to two decimals (halves to even) outside Metric.
    static float GetAtmosphericPressure(float pressure);
    static float GetAtmosphericPressure(float pressure, Metrics metric);
    static std::string GetAtmosphericPressureUnit();
    static std::string GetAtmosphericPressureUnit(Metrics metric);
    /// The cargo's unit for a ship category, whatever the units: "DWT", "TAU" or "PAS".
    static std::string GetCargoUnit(BoatCategory category);

private:
    static Metrics metric_;
};

} // namespace portolan
