#pragma once
#include <string>
#include <string_view>

#include "common/state_enums.h"

namespace portolan {

class GameStatusTracker;

/// The texts and units the console shows. Texts are looked up by their text id in upper case;
/// until the game's text table is loaded they come from the English column kept here, so the
/// console is never blank. Units follow the player's settings.
class HudTexts {
public:
    /// Upper-case text of a text id ("Main" -> "MAIN"); an unknown id gives the id itself, upper case.
    static std::string Get(std::string_view textId);

    /// Speed in the chosen units, truncated toward zero (the value is km/h).
    static int GetSpeed(int speed, Metrics metric);
    static std::string GetSpeedUnit(Metrics metric);
    /// The console's speed read-out: the integer part of speed x 5 (speed in m/s), converted,
    /// a line break and the unit.
    static std::string SpeedText(float speed, Metrics metric);
    /// The player's units, or knots (the first-start default) without a player state.
    static Metrics CurrentMetric(const GameStatusTracker* status);
};

} // namespace portolan
