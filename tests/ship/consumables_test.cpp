/*
 * Drives the fuel and damage managers by hand and checks what is left after each call. A test
 * builds a manager on the stack, gives it a starting amount through Initialize, then uses it up
 * and refills it. The steps within a test build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "ship/damage_manager.h"
#include "ship/fuel_manager.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"

namespace portolan::testing {
namespace {

using Consumables = SailingTest;

TEST_F(Consumables, FuelBurnsWithRpmAndSpeedLevel) {
    struct Case {
        // Units burnt in a minute come to |rpm| / 100 times the level: 10100 rpm at level 10 gives
        // 101 * 10 = 1010.
        float rpm, level, perMinute;
    };
    // 1 unit a minute at idle, 101 at full ahead with the default tuning, ten times that at level 10;
    // astern burns by magnitude.
    for (Case c : {Case{100, 1, 1}, Case{10100, 1, 101}, Case{10100, 10, 1010}, Case{-4100, 1, 41}}) {
        FuelManager fuel;
        fuel.Initialize(100, -1);
        // Rounded, because the float quotient may fall just under the whole number and a cast
        // alone would then lose a step.
        int steps = int(std::lround(60.0f / Time::FixedDeltaTime()));
        for (int i = 0; i < steps; ++i)
            fuel.ConsumeFuel(c.rpm, c.level);
        EXPECT_NEAR(1600 - fuel.Fuel(), c.perMinute, c.perMinute * 1e-3f) << c.rpm << " rpm at level " << c.level;
    }
}

TEST_F(Consumables, FuelClampsAtZeroAndRescueGuaranteesItsMinimum) {
    FuelManager fuel;
    fuel.Initialize(100, 0.001f);
    // One step at this load needs more than the 0.001 in the tank, so the clamp is what gives 0.
    fuel.ConsumeFuel(10100, 35);
    EXPECT_FLOAT_EQ(fuel.Fuel(), 0.0f);
    fuel.RefuelSOSBoat();
    EXPECT_FLOAT_EQ(fuel.Fuel(), 100.0f);
    fuel.RefuelSOSBoat(); // does not add beyond the minimum
    EXPECT_FLOAT_EQ(fuel.Fuel(), 100.0f);
    // 100 + 5000 is cut to a full tank of 1600.
    fuel.RefuelBoat(5000);
    EXPECT_FLOAT_EQ(fuel.Fuel(), 1600.0f);
    EXPECT_EQ(FuelManager::Instance(), &fuel);
}

TEST_F(Consumables, InitialisingWithMinusOneFillsBoth) {
    FuelManager fuel;
    DamageManager damage;
    fuel.Initialize(100, -1);
    damage.Initialize(-1, 300);
    EXPECT_FLOAT_EQ(fuel.Fuel(), 1600.0f);
    EXPECT_FLOAT_EQ(damage.Life(), 100.0f);
    EXPECT_FLOAT_EQ(damage.distance, 300.0f);
    DamageManager::DestroyInstance();
    EXPECT_EQ(DamageManager::Instance(), nullptr);
}

TEST_F(Consumables, NoDamageBeforeTheAnchorTutorialNorOnceTheHullIsGone) {
    auto* status = GameObject::Create("GameManager")->AddComponent<GameStatusTracker>();
    DamageManager damage;
    damage.SetGameStatus(status);
    damage.Initialize(100, 300);
    damage.ApplyDamage(30);
    EXPECT_FLOAT_EQ(damage.Life(), 100.0f) << "first voyage is forgiving";

    status->MarkAsSeen(ShowOneTime::TutorialAnchor);
    damage.ApplyDamage(30);
    EXPECT_FLOAT_EQ(damage.Life(), 70.0f);
    damage.ApplyDamage(100); // one hard blow may take life below 0
    EXPECT_FLOAT_EQ(damage.Life(), -30.0f);
    // Life is already below 0, so this blow is dropped and -30 stays.
    damage.ApplyDamage(10);
    EXPECT_FLOAT_EQ(damage.Life(), -30.0f);
    damage.RepairSOSBoat();
    EXPECT_FLOAT_EQ(damage.Life(), 15.0f);
    // 15 + 500 is cut to 100.
    damage.RepairBoat(500);
    EXPECT_FLOAT_EQ(damage.Life(), 100.0f);
}

} // namespace
} // namespace portolan::testing
