#pragma once
#include "common/parking_result.h"
#include "common/state_enums.h"

namespace portolan {

class LevelManager;

/// The end of a job at the destination berth: what the berth reports while the ship lies in it,
/// the anchor with the stars it earns, and the completed job four seconds later.
class BerthOutcome {
public:
    explicit BerthOutcome(LevelManager& level) : level_(level) {}

    /// Stars for how the ship lies when the anchor drops. Automatic docking earns none; a ship
    /// outside the berth keeps `previous`.
    static int StarsFor(DockingMode mode, ParkingResult result, float angle, int previous);
    /// A report of the berth: ignored while paused or once the job is complete.
    void CheckParkingResult(ParkingResult result, float angle);
    void DropTheAnchor();
    void LevelComplete();

    /// Seconds from the anchor drop to the completed job.
    static constexpr float kCompleteDelay = 4.0f;
    /// Largest angle to the berth, degrees, that still earns five stars.
    static constexpr float kFiveStarAngle = 12;

private:
    LevelManager& level_;
};

} // namespace portolan
