/*
 * Checks the order in which the tutorial popups are offered. NextChainStep picks one step from a
 * ChainInputs record, which holds what has been seen, what can be shown and the state of tilt
 * steering. The first test plays a whole first run, feeding each answer back into the record until
 * nothing is left to offer. The second puts single situations to the function, including popups
 * that cannot be shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/enum_names.h"
#include "ui/hud/tutorial_chain.h"

namespace portolan {
namespace {

// One bit for each item: five items would give (1 << 5) - 1 = 31. The count has to stay below 32,
// since shifting a 32-bit value by its full width is undefined.
constexpr uint32_t kEveryTutorialItem = (uint32_t(1) << kEnumCount<ShowOneTime>)-1;

/// A player's marks: what is seen is not showable, everything else is.
ChainInputs ChainMarks(std::initializer_list<ShowOneTime> seen, bool tilt = false, bool calibrated = false) {
    ChainInputs in;
    for (ShowOneTime item : seen)
        in.seen |= TutorialBit(item);
    // Seen and showable never overlap here. An item in neither mask stands for a popup that does
    // not exist, a case the second test builds by hand.
    in.showable = kEveryTutorialItem & ~in.seen;
    in.tiltSelected = tilt;
    in.tiltCalibrated = calibrated;
    return in;
}

const char* StepName(ChainStep step) {
    // Indexed by the value of the step, so the names must stand in the order of the enum, with
    // None last.
    static const char* names[] = {"ControlSelect", "CalibrateTilt", "SelectMission", "Acceleration",
                                  "Radar",         "Parking",       "SideEngines",   "None"};
    return names[int(step)];
}

TEST(TutorialChain, FirstRunFollowsTheVoyageInOrder) {
    // The console asks after each popup; the job list and the speed boost mark their own items in
    // between, as they do at sea.
    using S = ShowOneTime;
    // Both runs share one script; tilt may add the calibration step and change nothing else.
    for (bool tilt : {false, true}) {
        ChainInputs in = ChainMarks({}, tilt);
        std::vector<std::string> order;
        // Moves an item from one mask to the other. Updating only one of them would leave a popup
        // both seen and showable.
        auto see = [&](S item) {
            in.seen |= TutorialBit(item);
            in.showable &= ~TutorialBit(item);
        };
        auto ask = [&] {
            // Seven steps exist, so twenty rounds are ample. A step that is offered again after
            // its mark was set would otherwise loop forever.
            for (int guard = 0; guard < 20; ++guard) {
                ChainStep step = NextChainStep(in);
                if (step == ChainStep::None) return;
                order.push_back(StepName(step));
                switch (step) {
                case ChainStep::ControlSelect:
                    see(S::TutorialControlSelect);
                    break;
                case ChainStep::CalibrateTilt:
                    // Calibration is a flag of its own and not an item in the masks, so see() has
                    // no part in it.
                    in.tiltCalibrated = true;
                    break;
                case ChainStep::SelectMission:
                    see(S::TutorialSelectMission);
                    break;
                case ChainStep::Acceleration:
                    see(S::TutorialAcceleration);
                    break;
                case ChainStep::Radar:
                    see(S::TutorialRadar);
                    break;
                case ChainStep::Parking:
                    see(S::TutorialParking);
                    break;
                case ChainStep::SideEngines:
                    see(S::TutorialSideEngines);
                    break;
                case ChainStep::None:
                    break;
                }
            }
            // FAIL returns from this lambda only; the test goes on and the order comparison
            // reports as well.
            FAIL() << "the chain does not settle";
        };
        ask();
        // The markers record where the chain paused. Radar listed after the job list marker proves
        // that the first round ended with None and did not offer it early.
        order.push_back("|job list");
        see(S::CloseButtonSelectmission);
        ask();
        order.push_back("|skip time");
        see(S::TutorialSkipTime);
        ask();
        std::vector<std::string> expected = {"ControlSelect", "SelectMission", "Acceleration", "|job list",
                                             "Radar",         "|skip time",    "Parking",      "SideEngines"};
        // Calibration belongs directly after the choice of controls, at index 1.
        if (tilt) expected.insert(expected.begin() + 1, "CalibrateTilt");
        EXPECT_EQ(order, expected) << (tilt ? "tilt" : "keyboard");
    }
}

TEST(TutorialChain, EachRuleWaitsForWhatComesBeforeIt) {
    using S = ShowOneTime;
    const S early[] = {S::TutorialControlSelect, S::TutorialSelectMission, S::TutorialAcceleration};
    struct Case {
        const char* what;
        ChainInputs in;
        ChainStep expected;
    };
    // A player past the three opening popups, plus whatever else the case has seen. Tilt that is
    // not yet calibrated still comes first for such a player.
    auto with = [&](std::initializer_list<S> more, bool tilt = false, bool calibrated = false) {
        ChainInputs in = ChainMarks(more, tilt, calibrated);
        for (S item : early) {
            in.seen |= TutorialBit(item);
            in.showable &= ~TutorialBit(item);
        }
        return in;
    };
    const Case cases[] = {
        {"nothing seen", ChainMarks({}), ChainStep::ControlSelect},
        {"tilt after the choice", ChainMarks({S::TutorialControlSelect}, true), ChainStep::CalibrateTilt},
        {"tilt before the choice waits for it", ChainMarks({}, true), ChainStep::ControlSelect},
        {"tilt in a later scene, tutorial over", with({}, true, false), ChainStep::CalibrateTilt},
        {"tilt calibrated in this scene", ChainMarks({S::TutorialControlSelect}, true, true), ChainStep::SelectMission},
        {"radar waits for the job list", with({}), ChainStep::None},
        {"radar after the job list", with({S::CloseButtonSelectmission}), ChainStep::Radar},
        {"parking waits for skip time", with({S::CloseButtonSelectmission, S::TutorialRadar}), ChainStep::None},
        {"parking after skip time", with({S::CloseButtonSelectmission, S::TutorialRadar, S::TutorialSkipTime}),
         ChainStep::Parking},
        {"side engines after parking, even with the radar unseen", with({S::TutorialSkipTime, S::TutorialParking}),
         ChainStep::SideEngines},
        {"all seen",
         ChainMarks({S::TutorialControlSelect, S::TutorialSelectMission, S::TutorialAcceleration,
                     S::CloseButtonSelectmission, S::TutorialRadar, S::TutorialSkipTime, S::TutorialParking,
                     S::TutorialSideEngines}),
         ChainStep::None},
    };
    // Comparing names and not enum values makes a failure print the two steps in words.
    for (const Case& c : cases)
        EXPECT_STREQ(StepName(NextChainStep(c.in)), StepName(c.expected)) << c.what;

    // A popup this build lacks is passed over: not showable, and not seen either.
    ChainInputs missing = ChainMarks({});
    // Only the showable bit is cleared. If the chain waited for this item to be seen it would stay
    // stuck at its first step; it has to go on to SelectMission.
    missing.showable &= ~TutorialBit(S::TutorialControlSelect);
    EXPECT_EQ(NextChainStep(missing), ChainStep::SelectMission);
    ChainInputs noSideEngines = with({S::TutorialSkipTime, S::TutorialParking});
    // The same gap at the end of the chain leaves nothing to offer, so the answer is None and not
    // the step that cannot be shown.
    noSideEngines.showable &= ~TutorialBit(S::TutorialSideEngines);
    EXPECT_EQ(NextChainStep(noSideEngines), ChainStep::None);
}

} // namespace
} // namespace portolan
