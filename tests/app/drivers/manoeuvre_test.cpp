/*
 * Puts the ships through manoeuvring trials and compares the figures with fixed limits, the
 * catalogue and each other. ResultOf runs a ship's trials on first request and keeps the result;
 * AllResults fills its table through it, so tests in one process share the slow work. The tests of
 * the zig-zag limits and the line format use numbers of their own and run no trials.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "common/units.h"
#include "drivers/manoeuvre_trials.h"
#include "platform/core/log.h"
#include "ship/ship_engine_templates.h"
#include "state/boat_characteristic.h"
#include "support/sailing_fixture.h"

namespace portolan::testing {
namespace {

// Each test runs in a process of its own; the trials are slow, so each ship runs once, when first asked for.
const ManoeuvreResult& ResultOf(BoatName boat) {
    // A std::map does not move its elements when others are added, so the references handed out
    // stay valid as more ships are run.
    static std::map<BoatName, ManoeuvreResult> results;
    auto it = results.find(boat);
    if (it == results.end()) it = results.emplace(boat, RunManoeuvres(boat)).first;
    return it->second;
}

const std::map<BoatName, ManoeuvreResult>& AllResults() {
    // Filled once, for the ship numbers 0 to kShipCount - 1, which must all be ships that can be
    // tried.
    static std::map<BoatName, ManoeuvreResult> all;
    if (all.empty())
        for (int i = 0; i < kShipCount; ++i)
            all[BoatName(i)] = ResultOf(BoatName(i));
    return all;
}

class ShipTrials : public SailingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShipTrials, MeetsSpeedTurningAndStoppingBounds) {
    BoatName boat = BoatName(GetParam());
    const ManoeuvreResult& r = ResultOf(boat);
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    EXPECT_FLOAT_EQ(r.length, float(row->length)) << "the extremities give the catalogue's length";
    float beam = ShipEngineTuningOf(boat).beam;
    // For a ship 260 m long these two limits mean a beam between about 30.6 and 47.3 m.
    EXPECT_GT(r.length / beam, 5.5f);
    EXPECT_LT(r.length / beam, 8.5f);
    EXPECT_NEAR(r.topShownKmh, float(row->topSpeed), 0.1f * float(row->topSpeed));
    // Figures ending in L count ship lengths: a stopL of 15 is 3900 m for a ship of 260 m.
    EXPECT_LE(r.tacticalL, 5.0f);
    EXPECT_LE(r.advanceL, 4.5f);
    EXPECT_GT(r.advanceL, 1.0f) << "a ship does not turn on the spot";
    EXPECT_LE(r.stopL, 15.0f);
    EXPECT_GT(r.stopL, 1.0f) << "a ship carries its way";

    // Helm answer and zig-zags: each measured (the runner reports 99 for a manoeuvre that never
    // completes) and within its limit.
    ManoeuvreBounds b = BoundsFor(r.lengthOverSpeedS);
    // An upper limit alone would let a negative figure pass. An overshoot may be exactly 0, but
    // the first turn must take some distance.
    EXPECT_GT(r.initialTurnL, 0.0f);
    EXPECT_LE(r.initialTurnL, b.initialTurnL);
    EXPECT_GE(r.zigzag10First, 0.0f);
    EXPECT_LE(r.zigzag10First, b.zigzag10First);
    EXPECT_GE(r.zigzag10Second, 0.0f);
    EXPECT_LE(r.zigzag10Second, b.zigzag10Second);
    EXPECT_GE(r.zigzag20First, 0.0f);
    EXPECT_LE(r.zigzag20First, b.zigzag20First);
    EXPECT_GT(r.zigzag20First, r.zigzag10First) << "a wider zig-zag swings further past its checking heading";
    // The zig-zag limits above were chosen by this figure, so it is worked out again from length
    // and speed. The shown speed is first divided by its display factor.
    EXPECT_NEAR(r.lengthOverSpeedS, r.length / (r.topShownKmh / units::kShownSpeedFactor), 0.01f * r.lengthOverSpeedS);
    // The combined verdict must agree with the separate checks above.
    EXPECT_TRUE(MeetsBounds(r));
}

INSTANTIATE_TEST_SUITE_P(EveryShip, ShipTrials, ::testing::Range(0, kShipCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores only.
                             return std::string(ToString(BoatName(param.param)));
                         });

// Only pairs at least 50 m apart are compared: 200 m against 250 m counts, 200 m against 240 m
// does not. Ships closer in size may come out in either order.
TEST_F(SailingTest, LargerShipsAnswerTheHelmLater) {
    for (const auto& [a, ra] : AllResults())
        for (const auto& [b, rb] : AllResults())
            if (rb.length >= ra.length + 50) {
                EXPECT_GT(rb.helmSeconds, ra.helmSeconds) << ToString(b) << " vs " << ToString(a);
                EXPECT_GT(rb.tacticalL, ra.tacticalL) << ToString(b) << " vs " << ToString(a);
            }
}

TEST_F(SailingTest, ZigZagLimitsFollowLengthOverSpeed) {
    struct Case {
        float lengthOverSpeed, first, second;
    };
    // The first limit is 10 up to an L/V of 10, then 5 + L/V / 2, and 20 from 30 on: 29.9 gives 5
    // + 14.95 = 19.95. The second is 15 more throughout. Values on and just beside the corners
    // catch a jump there.
    for (const Case& c : {Case{5, 10, 25}, Case{9.99f, 10, 25}, Case{10, 10, 25}, Case{20, 15, 30},
                          Case{29.9f, 19.95f, 34.95f}, Case{30, 20, 35}, Case{45, 20, 35}}) {
        ManoeuvreBounds b = BoundsFor(c.lengthOverSpeed);
        EXPECT_FLOAT_EQ(b.zigzag10First, c.first) << "L/V " << c.lengthOverSpeed;
        EXPECT_FLOAT_EQ(b.zigzag10Second, c.second) << "L/V " << c.lengthOverSpeed;
        EXPECT_FLOAT_EQ(b.zigzag20First, 25);
        EXPECT_FLOAT_EQ(b.initialTurnL, 2.5f);
    }
}

// Each copy starts from a result that passes and has one figure pushed past its limit, so only
// that figure can cause the failure.
TEST_F(SailingTest, AShipPastOneLimitFailsTheBounds) {
    ManoeuvreResult good = ResultOf(BoatName::Tanker_Ship_0);
    ASSERT_TRUE(MeetsBounds(good));
    ManoeuvreResult late = good;
    late.initialTurnL = 2.6f;
    EXPECT_FALSE(MeetsBounds(late));
    ManoeuvreResult swinging = good;
    swinging.zigzag10Second = BoundsFor(good.lengthOverSpeedS).zigzag10Second + 0.1f;
    EXPECT_FALSE(MeetsBounds(swinging));
    ManoeuvreResult slow = good;
    slow.topShownKmh = 0.85f * slow.topSpeedKmh;
    EXPECT_FALSE(MeetsBounds(slow));
}

// The values make rounding visible: cutting digits off would print 55.9 and 1.45 where 56.0 and
// 1.46 are expected.
TEST_F(SailingTest, TrialLineFormat) {
    ManoeuvreResult r;
    r.boat = BoatName::Cruise_Ship_3;
    r.length = 260;
    r.topShownKmh = 55.96f;
    r.tacticalL = 3.891f;
    r.advanceL = 2.4f;
    r.stopL = 2.5f;
    r.initialTurnL = 1.456f;
    r.zigzag10First = 0.74f;
    r.zigzag10Second = 0.66f;
    r.zigzag20First = 2.51f;
    r.lengthOverSpeedS = 23.21f;
    EXPECT_EQ(FormatManoeuvreLine(r), "Cruise_Ship_3 length_m=260 top_kmh_shown=56.0 tactical_L=3.89 advance_L=2.40 "
                                      "stop_L=2.50 initial_turn_L=1.46 zigzag10_first=0.7 zigzag10_second=0.7 "
                                      "zigzag20_first=2.5 L_over_V_s=23.2");
}

} // namespace
} // namespace portolan::testing
