/*
 * Turns a ship's table row into the figures a screen shows, each a formatted text, a unit and a
 * bar fill from 0 to 1. ComputeShipFigures converts the row's values through GeneralFunctions,
 * formats them and measures them against the maxima in the given scale. The earnings figure comes
 * from EarningsFactor, which places the ship's capacity within its category's range.
 */
#include "harbor/ship_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/general_functions.h"
#include "state/boat_characteristic.h"

namespace portolan {

namespace {

float Share(float value, float max) {
    // Guards the division: a maximum of zero or less gives an empty bar. Otherwise 30 of 40 gives
    // 0.75, and 50 of 40 stops at 1.
    if (max <= 0.0f) return 0.0f;
    return std::clamp(value / max, 0.0f, 1.0f);
}

float CargoMax(BoatCategory category, const ShipFigureScale& scale) {
    switch (category) {
    case BoatCategory::Tanker:
        return scale.barrelMax;
    case BoatCategory::Container:
        return scale.cargoMax;
    case BoatCategory::Cruise:
        return scale.persMax;
    }
    // Reached only by a category outside the cases above.
    return scale.cargoMax;
}

} // namespace

std::string FormatThousands(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and the 5, giving 1,234,567. The sign is held back so it is not counted.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return negative ? "-" + out : out;
}

std::string FormatThreeSignificant(float value) {
    char buffer[32];
    // %g drops trailing zeros and turns to an exponent from 1000 up: 1.5 prints as 1.5, 2 as 2,
    // 1234 as 1.23e+03.
    std::snprintf(buffer, sizeof buffer, "%.3g", static_cast<double>(value));
    return buffer;
}

float EarningsFactor(BoatName boat, const ShipFigureScale& scale) {
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    if (!row) return scale.minFactor;
    const float lo = static_cast<float>(BoatCharacteristicList::GetMinCapacity(row->boatCategory));
    const float hi = static_cast<float>(BoatCharacteristicList::GetMaxCapacity(row->boatCategory));
    // A category whose ships all have one capacity has no range to divide by.
    if (hi <= lo) return scale.minFactor;
    const float capacity = static_cast<float>(BoatCharacteristicList::GetBoatCapacity(boat));
    // Linear between the two ends: with factors 1 to 3 and capacities 100 to 300, a capacity of
    // 150 gives 1 + 50 * 2 / 200 = 1.5.
    return scale.minFactor + (capacity - lo) * (scale.maxFactor - scale.minFactor) / (hi - lo);
}

ShipFigures ComputeShipFigures(BoatName boat, const ShipFigureScale& scale) {
    ShipFigures figures;
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    if (!row) return figures;

    const int speed = GeneralFunctions::GetSpeed(static_cast<float>(row->topSpeed));
    // Value and maximum pass through the same conversion, so the bar compares like units.
    figures.topSpeed = {
        FormatThousands(speed), GeneralFunctions::GetSpeedUnit(),
        Share(static_cast<float>(speed), static_cast<float>(GeneralFunctions::GetSpeed(scale.topSpeedMax)))};

    const int range = GeneralFunctions::GetDistance(static_cast<float>(row->range));
    figures.range = {
        FormatThousands(range), GeneralFunctions::GetDistanceUnit(),
        Share(static_cast<float>(range), static_cast<float>(GeneralFunctions::GetDistance(scale.rangeMax)))};

    figures.cargo = {FormatThousands(row->cargoCapacity), GeneralFunctions::GetCargoUnit(row->boatCategory),
                     Share(static_cast<float>(row->cargoCapacity), CargoMax(row->boatCategory, scale))};

    // Here only the text is converted; the bar divides the raw row value, so lengthMax must be in
    // the table's unit.
    figures.length = {FormatThousands(GeneralFunctions::GetAltitude(static_cast<float>(row->length))),
                      GeneralFunctions::GetAltitudeUnit(), Share(static_cast<float>(row->length), scale.lengthMax)};

    figures.weight = {FormatThousands(GeneralFunctions::GetWeight(static_cast<float>(row->weight))),
                      GeneralFunctions::GetWeightUnit(), Share(static_cast<float>(row->weight), scale.weightMax)};

    const float factor = EarningsFactor(boat, scale);
    figures.earnings = {"x" + FormatThreeSignificant(factor), "", Share(factor, scale.earningsMax)};
    return figures;
}

} // namespace portolan
