#pragma once
#include <string>
#include <vector>

#include "common/boat_types.h"

namespace portolan {

/// Results of the standard manoeuvres of one ship in open water, run in the game's own physics.
struct ManoeuvreResult {
    BoatName boat = BoatName::Tanker_Ship_0;
    float length = 0;           ///< metres
    float topShownKmh = 0;      ///< settled full-ahead speed as the display shows it
    float topSpeedKmh = 0;      ///< the catalogue's top speed
    float tacticalL = 0;        ///< tactical diameter in ship lengths (heading change 180°)
    float advanceL = 0;         ///< advance in ship lengths (heading change 90°)
    float stopL = 0;            ///< crash-stop track reach in ship lengths
    float stopSeconds = 0;      ///< time to dead in the water
    float helmSeconds = 0;      ///< full rudder to a 10° heading change
    float initialTurnL = 0;     ///< 10° rudder from full ahead: track run until the heading has changed 10°
    float zigzag10First = 0;    ///< 10°/10° zig-zag: first overshoot in degrees
    float zigzag10Second = 0;   ///< 10°/10° zig-zag: second overshoot in degrees
    float zigzag20First = 0;    ///< 20°/20° zig-zag: first overshoot in degrees
    float lengthOverSpeedS = 0; ///< ship length over the trial's full-ahead speed, in seconds
};

/// The limits of the manoeuvring standards for one ship; the zig-zag limits depend on L/V.
struct ManoeuvreBounds {
    float initialTurnL = 2.5f;
    float zigzag10First = 0;
    float zigzag10Second = 0;
    float zigzag20First = 25;
};
ManoeuvreBounds BoundsFor(float lengthOverSpeedS);
/// Whether the ship meets every bound: the catalogue's speed within 10 %, tactical diameter
/// <= 5 L, advance <= 4.5 L, crash stop <= 15 L, and the helm-answer and zig-zag limits.
bool MeetsBounds(const ManoeuvreResult& result);

/// Full ahead from rest until the speed settles, turning circle at full rudder from full ahead,
/// and crash stop from full ahead. Uses and resets the engine of the caller's host.
ManoeuvreResult RunManoeuvres(BoatName boat);

/// The line the trials print for a ship:
/// "NAME length_m=L top_kmh_shown=V tactical_L=T advance_L=A stop_L=S initial_turn_L=I
/// zigzag10_first=Z1 zigzag10_second=Z2 zigzag20_first=Z3 L_over_V_s=LV".
std::string FormatManoeuvreLine(const ManoeuvreResult& result);

/// Runs the trials for all eleven ships on a headless host of its own and prints one line per ship, then a table.
/// Returns 0 when every ship meets its bounds (MeetsBounds), 1 otherwise.
int RunManoeuvreTrials();

} // namespace portolan
