/*
 * Holds the results of the manoeuvring trials against the catalogue, against fixed bounds and
 * against each other. The trials run once, on the first call of Results, and the bounds test for
 * each ship and the comparison between ships read the same map. The last test needs no trial and
 * checks only the text line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "drivers/manoeuvre_trials.h"
#include "platform/core/log.h"
#include "sailing_fixture.h"
#include "ship/ship_engine_templates.h"
#include "state/boat_characteristic.h"

namespace portolan::testing {
namespace {

const std::map<BoatName, ManoeuvreResult>& Results() {
    // A function-local static is filled on the first call, so whichever test comes first pays for
    // all the trials.
    static const std::map<BoatName, ManoeuvreResult> results = [] {
        std::map<BoatName, ManoeuvreResult> r;
        for (int i = 0; i < kShipCount; ++i)
            r[BoatName(i)] = RunManoeuvres(BoatName(i));
        return r;
    }();
    return results;
}

class ShipTrials : public SailingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShipTrials, MeetsSpeedTurningAndStoppingBounds) {
    BoatName boat = BoatName(GetParam());
    const ManoeuvreResult& r = Results().at(boat);
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    EXPECT_FLOAT_EQ(r.length, float(row->length)) << "the extremities give the catalogue's length";
    float beam = ShipEngineTuningOf(boat).beam;
    // For a ship of 260 m these two bounds allow a beam between about 30.6 and 47.3 m.
    EXPECT_GT(r.length / beam, 5.5f);
    EXPECT_LT(r.length / beam, 8.5f);
    // Ten percent either way: a catalogue speed of 56 accepts 50.4 to 61.6.
    EXPECT_NEAR(r.topShownKmh, float(row->topSpeed), 0.1f * float(row->topSpeed));
    EXPECT_LE(r.tacticalL, 5.0f);
    EXPECT_LE(r.advanceL, 4.5f);
    EXPECT_GT(r.advanceL, 1.0f) << "a ship does not turn on the spot";
    EXPECT_LE(r.stopL, 15.0f);
    EXPECT_GT(r.stopL, 1.0f) << "a ship carries its way";
}

INSTANTIATE_TEST_SUITE_P(EveryShip, ShipTrials, ::testing::Range(0, kShipCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(ToString(BoatName(param.param)));
                         });

TEST_F(SailingTest, LargerShipsAnswerTheHelmLater) {
    // Ships less than 50 m apart in length are not compared.
    for (const auto& [a, ra] : Results())
        for (const auto& [b, rb] : Results())
            if (rb.length >= ra.length + 50) {
                EXPECT_GT(rb.helmSeconds, ra.helmSeconds) << ToString(b) << " vs " << ToString(a);
                EXPECT_GT(rb.tacticalL, ra.tacticalL) << ToString(b) << " vs " << ToString(a);
            }
}

TEST_F(SailingTest, TrialLineFormat) {
    ManoeuvreResult r;
    r.boat = BoatName::Cruise_Ship_3;
    r.length = 260;
    // Rounds up to 56.0 at one decimal.
    r.topShownKmh = 55.96f;
    r.tacticalL = 3.891f;
    r.advanceL = 2.4f;
    r.stopL = 2.5f;
    EXPECT_EQ(FormatManoeuvreLine(r),
              "Cruise_Ship_3 length_m=260 top_kmh_shown=56.0 tactical_L=3.89 advance_L=2.40 stop_L=2.50");
}

} // namespace
} // namespace portolan::testing
