#pragma once

namespace portolan {

class LevelManager;

/// Moves the player's ship to a port without sailing there: the rescue to the closest port (with
/// repair and refuel) and the tutorial's skip to beside the destination berth.
class ShipRescue {
public:
    explicit ShipRescue(LevelManager& level) : level_(level) {}

    /// To the closest rescue point; when the ship's category changed, to the closest berth with the
    /// job cancelled.
    void SOSBoat(bool categoryWasChanged);
    /// Beside the destination berth, stopped.
    void SkipToDestination();

    /// How far to the berth's left the skip puts the ship, world units.
    static constexpr float kSkipSideOffset = 5;

private:
    LevelManager& level_;
};

} // namespace portolan
