/*
 * Picks the console's next step by testing the input bits in a fixed order; it keeps no state, so
 * marking items seen is what moves the chain on.
 */
#include "ui/hud/tutorial_chain.h"

namespace portolan {

ChainStep NextChainStep(const ChainInputs& in) {
    auto showable = [&](ShowOneTime item) { return (in.showable & TutorialBit(item)) != 0; };
    auto seen = [&](ShowOneTime item) { return (in.seen & TutorialBit(item)) != 0; };
    if (showable(ShowOneTime::TutorialControlSelect)) return ChainStep::ControlSelect;
    // An uncalibrated tilt holds back every rule below, even when their popups are showable.
    if (in.tiltSelected && !in.tiltCalibrated) return ChainStep::CalibrateTilt;
    if (showable(ShowOneTime::TutorialSelectMission)) return ChainStep::SelectMission;
    if (showable(ShowOneTime::TutorialAcceleration)) return ChainStep::Acceleration;
    if (seen(ShowOneTime::CloseButtonSelectmission) && showable(ShowOneTime::TutorialRadar)) return ChainStep::Radar;
    if (seen(ShowOneTime::TutorialSkipTime) && showable(ShowOneTime::TutorialParking)) return ChainStep::Parking;
    // While TutorialParking is unseen this rule fails even if TutorialSideEngines is showable, and
    // the result is None.
    if (seen(ShowOneTime::TutorialParking) && showable(ShowOneTime::TutorialSideEngines)) return ChainStep::SideEngines;
    return ChainStep::None;
}

} // namespace portolan
