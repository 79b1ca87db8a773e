/*
 * Checks how the boat's speed level follows the distance to port and land. UpdateSpeedBoost works
 * out a target, read by CurrentSpeedLevel, and moves the level read by GetSpeedLevel towards it:
 * slowly upwards, at once downwards. The fixture holds one manager per test, and the boost must be
 * allowed before it can be switched on.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"

namespace portolan::testing {
namespace {

class SpeedBoost : public SailingTest {
protected:
    SpeedBoostManager* boost = nullptr;
    void SetUp() override {
        SailingTest::SetUp();
        boost = GameObject::Create("LevelManager")->AddComponent<SpeedBoostManager>();
        boost->Initialize(false, SpeedBoostCategory::Coins);
        Frames(1);
    }
    /// Updates for `seconds` of frames, as the scene controller does.
    void Run(float port, float land, bool arriving, float seconds) {
        // Adding 0.5 rounds to the nearest frame, so that Run with kFrame seconds makes one
        // update.
        int frames = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            boost->UpdateSpeedBoost(port, land, arriving);
        }
    }
};

TEST_F(SpeedBoost, RampTargets) {
    struct Case {
        float port, land;
        bool arriving, active;
        float target;
        bool portClose;
    };
    // The target runs in a straight line between two distances and stays flat outside them.
    // Without the boost, land counts from 80 to 300: at 150 the target is 1 + (150 - 80) * 9 /
    // 220, about 3.86. Arriving with the port at 250, the range is 200 to 300 and the boosted
    // ceiling 35: 1 + 50 * 34 / 100 = 18.
    const Case cases[] = {
        {60, 1000, false, false, 1, true}, // leaving, still in the port
        {70, 1000, false, false, 1, true}, // 70 itself is still the port
        {500, 150, false, false, 1 + 70 * 9 / 220.0f, false},
        {500, 80, false, false, 1, false},  // land at the limit
        {250, 1000, true, true, 18, false}, // arriving, boost on: 1 + 50 * 34 / 100
        {199, 1000, true, false, 1, true},
        {400, 200, true, false, 1 + 120 * 9 / 220.0f, false}, // arriving far out: nearer of port and land
        {1000, 1000, false, false, 10, false},
        {1000, 1000, true, true, 35, false},
        {300, 300, false, false, 10, false}, // exactly at the ceiling distance
    };
    for (const Case& c : cases) {
        // Permission comes before the switch, which does nothing without it.
        boost->SetCanUseSpeedBoost(true);
        // ModifySpeedBoost toggles, so it is called only when the state left by the previous case
        // differs.
        if (boost->IsActive() != c.active) boost->ModifySpeedBoost();
        boost->UpdateSpeedBoost(c.port, c.land, c.arriving);
        EXPECT_NEAR(boost->CurrentSpeedLevel(), c.target, 1e-4f) << c.port << " / " << c.land;
        EXPECT_EQ(boost->PortIsClose(), c.portClose) << c.port << " / " << c.land;
    }
}

TEST_F(SpeedBoost, LevelRisesGraduallyAndDropsAtOnce) {
    Run(1000, 1000, false, 0.1f);
    EXPECT_GE(boost->GetSpeedLevel(), 1.0f);
    EXPECT_LT(boost->GetSpeedLevel(), 3.0f) << "must not jump to the ceiling";
    Run(1000, 1000, false, 10);
    EXPECT_GT(boost->GetSpeedLevel(), 9.9f);
    EXPECT_LE(boost->GetSpeedLevel(), 10.0f);
    // 50 is under the 80 limit, so the target is 1.
    Run(1000, 50, false, kFrame); // land close: at once
    EXPECT_FLOAT_EQ(boost->GetSpeedLevel(), 1.0f);
}

TEST_F(SpeedBoost, FixedCameraDropsToOneAndReleasingItRisesAgainSlowly) {
    Run(1000, 1000, false, 10);
    boost->SetCameraSpeedfactor(true);
    Run(1000, 1000, false, kFrame);
    EXPECT_FLOAT_EQ(boost->GetSpeedLevel(), 1.0f);
    boost->SetCameraSpeedfactor(false);
    // One frame after the release the target is 10 again, yet the level has hardly left 1.
    Run(1000, 1000, false, kFrame);
    EXPECT_LT(boost->GetSpeedLevel(), 1.2f);
}

TEST_F(SpeedBoost, ForbiddingUseSwitchesTheBoostOff) {
    boost->ModifySpeedBoost();
    EXPECT_FALSE(boost->IsActive()) << "cannot switch on while not allowed";
    boost->SetCanUseSpeedBoost(true);
    boost->ModifySpeedBoost();
    EXPECT_TRUE(boost->IsActive());
    boost->SetCanUseSpeedBoost(false);
    EXPECT_FALSE(boost->IsActive());
}

TEST_F(SpeedBoost, BuyingRecordsTheOfferInThePlayerState) {
    auto* status = GameObject::Create("GameManager")->AddComponent<GameStatusTracker>();
    boost->SetGameStatus(status);
    boost->BuySpeedBoost(SpeedBoostCategory::VideoReward);
    EXPECT_TRUE(boost->HasSpeedBoost());
    EXPECT_TRUE(status->BoatSpeedBoost());
    EXPECT_EQ(status->SpeedBoostCategory(), SpeedBoostCategory::VideoReward);
    EXPECT_FLOAT_EQ(boost->XSpeedBoost(), 15.0f);
    boost->RemoveSpeedBoost();
    EXPECT_FALSE(boost->HasSpeedBoost());
    EXPECT_FALSE(status->BoatSpeedBoost());
    // The strength of another category can be read without owning it.
    EXPECT_FLOAT_EQ(boost->GetXSpeedBoost(SpeedBoostCategory::Credits), 35.0f);
}

} // namespace
} // namespace portolan::testing
