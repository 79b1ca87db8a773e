#pragma once
#include <cstdint>

#include "common/state_enums.h"

namespace portolan {

/// What the console does when it becomes active: the next first-run tutorial popup, the tilt
/// calibration, or nothing (sailing goes on).
enum class ChainStep { ControlSelect, CalibrateTilt, SelectMission, Acceleration, Radar, Parking, SideEngines, None };

/// One bit per one-time item.
constexpr uint32_t TutorialBit(ShowOneTime item) {
    return uint32_t(1) << int(item);
}

/// Everything the chain looks at, gathered once so that deciding is a handful of bit tests.
struct ChainInputs {
    /// Items whose popup can be shown now: not seen yet and part of this build.
    uint32_t showable = 0;
    /// Items already seen.
    uint32_t seen = 0;
    bool tiltSelected = false;
    /// The tilt was calibrated since this sailing scene started.
    bool tiltCalibrated = false;
};

/// The first rule that applies wins; the order is the first voyage's order.
ChainStep NextChainStep(const ChainInputs& in);

} // namespace portolan
