#pragma once
#include <string>
#include <vector>

#include "common/boat_types.h"

namespace portolan {

/// Results of the standard manoeuvres of one ship in open water, run in the game's own physics.
struct ManoeuvreResult {
    BoatName boat = BoatName::Tanker_Ship_0;
    float length = 0;      ///< metres
    float topShownKmh = 0; ///< settled full-ahead speed as the display shows it
    float topSpeedKmh = 0; ///< the catalogue's top speed
    float tacticalL = 0;   ///< tactical diameter in ship lengths (heading change 180°)
    float advanceL = 0;    ///< advance in ship lengths (heading change 90°)
    float stopL = 0;       ///< crash-stop track reach in ship lengths
    float stopSeconds = 0; ///< time to dead in the water
    float helmSeconds = 0; ///< full rudder to a 10° heading change
};

/// Full ahead from rest until the speed settles, turning circle at full rudder from full ahead,
/// and crash stop from full ahead. Uses and resets the engine of the caller's host.
ManoeuvreResult RunManoeuvres(BoatName boat);

/// The line the trials print for a ship:
/// "NAME length_m=L top_kmh_shown=V tactical_L=T advance_L=A stop_L=S".
std::string FormatManoeuvreLine(const ManoeuvreResult& result);

/// Runs the trials for all eleven ships on a headless host of its own and prints one line per ship, then a table.
/// Returns 0 when every ship meets the bounds (top speed within 10 %, tactical <= 5 L,
/// advance <= 4.5 L, stop <= 15 L), 1 otherwise.
int RunManoeuvreTrials();

} // namespace portolan
