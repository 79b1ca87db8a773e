#pragma once
#include <string>

#include "common/boat_types.h"

namespace portolan {

/// One figure of the shipyard panel: the number shown, its unit and how full its circle is.
struct ShipFigure {
    std::string value; ///< already formatted for the panel
    std::string unit;
    float fill = 0.0f; ///< 0…1 share of the circle
};

/// The six figures the shipyard shows for one ship, in the player's units.
struct ShipFigures {
    ShipFigure topSpeed;
    ShipFigure range;
    ShipFigure cargo;
    ShipFigure length;
    ShipFigure weight;
    ShipFigure earnings;
};

/// Scale maxima of the circles; the defaults are the shipyard's own.
struct ShipFigureScale {
    float topSpeedMax = 120.0f;
    float rangeMax = 50000.0f;
    float barrelMax = 200000.0f;
    float cargoMax = 20000.0f;
    float persMax = 7000.0f;
    float lengthMax = 500.0f;
    float weightMax = 60000.0f;
    float earningsMax = 2.2f;
    float minFactor = 1.0f;
    float maxFactor = 2.0f;
};

/// Earnings factor of a ship within its category: minFactor for the smallest capacity, maxFactor for the largest.
float EarningsFactor(BoatName boat, const ShipFigureScale& scale = {});

/// The panel's figures from the catalogue. Fills divide as real numbers, so a small ship never reads an empty circle.
ShipFigures ComputeShipFigures(BoatName boat, const ShipFigureScale& scale = {});

/// Integer with thousands separators, as the panel shows counts.
std::string FormatThousands(long long value);

/// Three significant digits without trailing zeros: 1 -> "1", 1.2245 -> "1.22".
std::string FormatThreeSignificant(float value);

} // namespace portolan
