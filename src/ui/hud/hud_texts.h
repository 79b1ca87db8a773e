#pragma once
#include <string>
#include <string_view>

#include "common/state_enums.h"

namespace portolan {

class GameStatusTracker;

/// The units the console shows, following the player's settings.
class HudTexts {
public:
    /// The console's speed read-out: the integer part of speed x 5 (speed in m/s), converted,
    /// a line break and the unit.
    static std::string SpeedText(float speed, Metrics metric);
    /// The player's units, or knots (the first-start default) without a player state.
    static Metrics CurrentMetric(const GameStatusTracker* status);
};

} // namespace portolan
