/*
 * Checks the tracker's state in memory: setters write into savedPlayerProperties and
 * savedGameProperties and raise saveGameRequested, so that a later save picks the change up. Tests
 * use the fixture's tracker, or build a new one per case where the flag must start clear, and they
 * clear the flag by hand to see whether the next call raises it. Files matter only for
 * SetCurrentPort, which saves by itself, and for SaveMission, which does not. A lookup that finds
 * nothing gives a fallback value instead of failing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "state/game_status_tracker.h"
#include "state/tracker_fixture.h"

namespace portolan {
namespace {

using testing_support::TrackerTest;

using GameStatus = TrackerTest;

TEST_F(GameStatus, LivesOnTheRootObject) {
    EXPECT_EQ(root->GetComponent<GameStatusTracker>(), tracker);
}

// A value below the old one plays PayButton and adds to spending; an equal or higher one plays
// ReceiveMoney and adds to income. So 100 to 100 still makes a sound but books 0.
TEST_F(GameStatus, MoneySettersPlayTheirSoundAndBookTheDifference) {
    struct Case {
        bool credits;
        int start;
        int value;
        SoundNames sound;
        int income;
        int spending;
    };
    const Case cases[] = {
        {false, 100, 70, SoundNames::PayButton, 0, 30},      {false, 100, 100, SoundNames::ReceiveMoney, 0, 0},
        {false, 100, 250, SoundNames::ReceiveMoney, 150, 0}, {true, 50, 120, SoundNames::ReceiveMoney, 70, 0},
        {true, 50, 0, SoundNames::PayButton, 0, 50},         {true, 50, 50, SoundNames::ReceiveMoney, 0, 0},
    };
    for (const auto& c : cases) {
        // A new tracker per case, so the save flag and the sounds heard come from the one setter
        // under test.
        GameStatusTracker t;
        std::vector<SoundNames> heard;
        t.SetSoundPlayer([&](SoundNames s) { heard.push_back(s); });
        // Written to the record directly, as the setter would already play a sound and book a
        // difference.
        if (c.credits)
            t.savedPlayerProperties.totalCredits = c.start;
        else
            t.savedPlayerProperties.totalCoins = c.start;
        // Starting from 5 and 6 tells adding from overwriting: coins going from 100 to 70 must end
        // with income 5 and spending 36.
        t.savedPlayerProperties.coinsCurrentBalance = {5, 6};
        t.savedPlayerProperties.creditsCurrentBalance = {5, 6};

        if (c.credits)
            t.SetTotalCredits(c.value);
        else
            t.SetTotalCoins(c.value);

        const IncomeOverview& booked = c.credits ? t.CreditsCurrentBalance() : t.CoinsCurrentBalance();
        // The other currency's books must stay as they were.
        const IncomeOverview& other = c.credits ? t.CoinsCurrentBalance() : t.CreditsCurrentBalance();
        SCOPED_TRACE(std::string(c.credits ? "credits " : "coins ") + std::to_string(c.start) + " -> " +
                     std::to_string(c.value));
        EXPECT_EQ(c.credits ? t.TotalCredits() : t.TotalCoins(), c.value);
        EXPECT_EQ(heard, std::vector<SoundNames>{c.sound});
        EXPECT_EQ(booked.income, 5 + c.income);
        EXPECT_EQ(booked.spending, 6 + c.spending);
        EXPECT_EQ(other, (IncomeOverview{5, 6}));
        EXPECT_TRUE(t.saveGameRequested);
    }
}

// Differences and sums here go past the largest int, 2,147,483,647, and must stop there, since
// signed overflow is undefined in C++.
TEST_F(GameStatus, BalanceBookkeepingSaturatesInsteadOfOverflowing) {
    tracker->savedPlayerProperties.coinsCurrentBalance.income = 2'000'000'000;
    tracker->SetTotalCoins(2'000'000'000);
    EXPECT_EQ(tracker->CoinsCurrentBalance().income, 2'147'483'647);
    // Falling from 2,000,000,000 to -2,000,000,000 is a difference of 4,000,000,000, too big for
    // an int even before it is booked.
    tracker->SetTotalCoins(-2'000'000'000);
    EXPECT_EQ(tracker->CoinsCurrentBalance().spending, 2'147'483'647);
}

TEST_F(GameStatus, IncomePeriodRollsOver) {
    tracker->SetCoinsCurrentBalance({100, 20});
    tracker->SetCreditsCurrentBalance({3, 4});
    // Current moves to previous and starts again at zero, for both currencies.
    tracker->RollOverIncomePeriod();
    EXPECT_EQ(tracker->CoinsPreviousBalance(), (IncomeOverview{100, 20}));
    EXPECT_EQ(tracker->CreditsPreviousBalance(), (IncomeOverview{3, 4}));
    EXPECT_EQ(tracker->CoinsCurrentBalance(), IncomeOverview{});
    EXPECT_EQ(tracker->CreditsCurrentBalance(), IncomeOverview{});
}

TEST_F(GameStatus, EverySetterMarksTheStateDirty) {
    // The list is kept by hand: a new setter is covered only once it has a row here. The name is
    // for the failure message.
    const std::vector<std::pair<const char*, std::function<void(GameStatusTracker&)>>> setters = {
        {"TotalXP", [](auto& t) { t.SetTotalXP(1); }},
        {"AllTimeCredits", [](auto& t) { t.SetAllTimeCredits(1); }},
        {"AllTimeCoins", [](auto& t) { t.SetAllTimeCoins(1); }},
        {"JobsDone", [](auto& t) { t.SetJobsDone(1); }},
        {"MissionXP", [](auto& t) { t.SetMissionXP(1); }},
        {"BonusXP", [](auto& t) { t.SetBonusXP(1); }},
        {"DistanceTraveled", [](auto& t) { t.SetDistanceTraveled(1); }},
        {"BoatSerializableTransform", [](auto& t) { t.SetBoatSerializableTransform(SerializableTransform()); }},
        {"MapSerializableTransform", [](auto& t) { t.SetMapSerializableTransform(SerializableTransform()); }},
        {"BoatVelocity",
         [](auto& t) {
             t.SetBoatVelocity({1, 2, 3});
         }},
        {"MainAcceleration", [](auto& t) { t.SetMainAcceleration(1); }},
        {"FrontAcceleration", [](auto& t) { t.SetFrontAcceleration(1); }},
        {"BackAcceleration", [](auto& t) { t.SetBackAcceleration(1); }},
        {"DockingMode", [](auto& t) { t.SetDockingMode(DockingMode::Captain); }},
        {"BoatRPM", [](auto& t) { t.SetBoatRPM(1); }},
        {"BoatLights", [](auto& t) { t.SetBoatLights(true); }},
        {"BoatSpeedBoost", [](auto& t) { t.SetBoatSpeedBoost(true); }},
        {"SpeedBoostCategory", [](auto& t) { t.SetSpeedBoostCategory(SpeedBoostCategory::VideoReward); }},
        {"CoinsCurrentBalance", [](auto& t) { t.SetCoinsCurrentBalance({}); }},
        {"CreditsCurrentBalance", [](auto& t) { t.SetCreditsCurrentBalance({}); }},
        {"CoinsPreviousBalance", [](auto& t) { t.SetCoinsPreviousBalance({}); }},
        {"CreditsPreviousBalance", [](auto& t) { t.SetCreditsPreviousBalance({}); }},
        {"NumberOfGameEntries", [](auto& t) { t.SetNumberOfGameEntries(1); }},
        {"RateSeen", [](auto& t) { t.SetRateSeen(true); }},
        {"ShareOnFacebook", [](auto& t) { t.SetShareOnFacebook(true); }},
        {"GameTime", [](auto& t) { t.SetGameTime(GameStatusTracker::Ticks(5)); }},
        {"RealGameTime", [](auto& t) { t.SetRealGameTime(GameStatusTracker::Seconds(5)); }},
        {"SelectedBoat", [](auto& t) { t.SetSelectedBoat(BoatName::Cruise_Ship_2); }},
        {"BuyBoat", [](auto& t) { t.BuyBoat(MyBoat()); }},
        {"SaveMission", [](auto& t) { t.SaveMission(false, AllPorts::Alexandria, 0, 0); }},
        {"AddTimeToTimeHolder", [](auto& t) { t.AddTimeToTimeHolder("a", "1", "2"); }},
    };
    for (const auto& [name, set] : setters) {
        GameStatusTracker t;
        // Without a clear flag at the start, the check after the call would prove nothing.
        ASSERT_FALSE(t.saveGameRequested);
        set(t);
        EXPECT_TRUE(t.saveGameRequested) << name;
    }
}

TEST_F(GameStatus, TimeSpansAreStoredAsTicksAndSeconds) {
    tracker->SetGameTime(std::chrono::hours(13) + std::chrono::minutes(30));
    // A tick is 100 ns, so 13.5 hours are 48,600 s * 10,000,000 = 486,000,000,000 ticks.
    EXPECT_EQ(tracker->savedPlayerProperties.gameTime, 486'000'000'000LL);
    tracker->SetRealGameTime(std::chrono::milliseconds(1500));
    // The real time is kept as seconds in a double, so the half second survives.
    EXPECT_DOUBLE_EQ(tracker->savedPlayerProperties.realGameTime, 1.5);
    EXPECT_EQ(tracker->GameTime(), std::chrono::minutes(810));
}

TEST_F(GameStatus, ExperienceLevelIsWholeMultiplesOfTheLevelSize) {
    // Integer division by 5000: 14999 is still level 2, 15000 is level 3.
    for (auto [xp, level] : {std::pair{0, 0}, {4999, 0}, {5000, 1}, {14999, 2}, {15000, 3}}) {
        tracker->SetTotalXP(xp);
        EXPECT_EQ(tracker->GetUserXPLevel(), level) << xp;
    }
}

TEST_F(GameStatus, SelectedBoatBuysTheDefaultShipOnlyOnce) {
    // With no ship chosen, reading the selection adds the default ship and selects it; the second
    // read finds it and adds nothing.
    EXPECT_EQ(tracker->SelectedBoat(), BoatName::Tanker_Ship_0);
    EXPECT_EQ(tracker->SelectedBoat(), BoatName::Tanker_Ship_0);
    ASSERT_EQ(tracker->GetMyOwnedBoatNumber(), 1);
    const MyBoat& bought = tracker->savedPlayerProperties.owenedBoats[0];
    EXPECT_EQ(bought.name, BoatName::Tanker_Ship_0);
    EXPECT_EQ(bought.fuel, 1600);
    // The field holds the hull's remaining life, so 100 is an undamaged ship.
    EXPECT_EQ(bought.damage, 100);
    EXPECT_EQ(bought.upgradeVisual.currentFlag, FlagsEnum::Tolvek);
    EXPECT_EQ(bought.upgradeVisual.ownedFlags, std::vector<FlagsEnum>{FlagsEnum::Tolvek});
    EXPECT_EQ(tracker->savedPlayerProperties.selectedBoat, "Tanker_Ship_0");
}

TEST_F(GameStatus, SelectedBoatUsesThePurchaseHookWhenOneIsPlugged) {
    std::vector<BoatName> purchases;
    // The hook stands in for the built-in purchase and has to add the boat itself. One call for
    // two reads and one boat in the list show that the tracker does not add its own as well.
    tracker->SetBoatPurchaser([&](BoatName boat) {
        purchases.push_back(boat);
        tracker->BuyBoat(MyBoat(boat, UpgradeVisual{}, 1600, 100));
    });
    tracker->SelectedBoat();
    tracker->SelectedBoat();
    EXPECT_EQ(purchases, std::vector<BoatName>{BoatName::Tanker_Ship_0});
    EXPECT_EQ(tracker->GetMyOwnedBoatNumber(), 1);
}

TEST_F(GameStatus, SelectedBoatNameIsReadIgnoringCase) {
    tracker->savedPlayerProperties.selectedBoat = "cruise_SHIP_3";
    EXPECT_EQ(tracker->SelectedBoat(), BoatName::Cruise_Ship_3);
    // A known name is returned even when the ship is not owned, and nothing is bought.
    EXPECT_EQ(tracker->GetMyOwnedBoatNumber(), 0);

    LogCapture log;
    tracker->savedPlayerProperties.selectedBoat = "Galleon";
    // An unknown name falls back to the default ship and is named in the log.
    EXPECT_EQ(tracker->SelectedBoat(), BoatName::Tanker_Ship_0);
    EXPECT_TRUE(log.Contains("Galleon"));
}

TEST_F(GameStatus, PerShipValuesFollowTheSelectedShip) {
    tracker->BuyBoat(MyBoat(BoatName::Tanker_Ship_0, {}, 1600, 100));
    tracker->BuyBoat(MyBoat(BoatName::Cruise_Ship_4, {}, 900, 55));
    // SetBoatFuel, SetBoatLife and SetMyBoatVisualUpgrade take no ship: they write to the selected
    // one, so the selection comes first.
    tracker->SetSelectedBoat(BoatName::Cruise_Ship_4);

    tracker->SetBoatFuel(321);
    tracker->SetBoatLife(12);
    UpgradeVisual look;
    look.currentFlag = FlagsEnum::Norway;
    tracker->SetMyBoatVisualUpgrade(look);

    EXPECT_EQ(tracker->GetBoatFuel(BoatName::Cruise_Ship_4), 321);
    EXPECT_EQ(tracker->GetBoatLife(BoatName::Cruise_Ship_4), 12);
    EXPECT_EQ(tracker->GetMyBoatVisualUpgrade(BoatName::Cruise_Ship_4)->currentFlag, FlagsEnum::Norway);
    // The other boat keeps its own values.
    EXPECT_EQ(tracker->GetBoatFuel(BoatName::Tanker_Ship_0), 1600);
    EXPECT_EQ(tracker->GetBoatLife(BoatName::Tanker_Ship_0), 100);
    EXPECT_EQ(tracker->GetBoatCategory(), BoatCategory::Cruise);

    // For a ship that is not owned the getters give 0 and an empty visual, so 0 fuel can also mean
    // that there is no such boat.
    EXPECT_EQ(tracker->GetBoatFuel(BoatName::Tanker_Ship_4), 0);
    EXPECT_EQ(tracker->GetBoatLife(BoatName::Tanker_Ship_4), 0);
    EXPECT_FALSE(tracker->GetMyBoatVisualUpgrade(BoatName::Tanker_Ship_4));
    EXPECT_TRUE(tracker->OwnedBoat(BoatName::Cruise_Ship_4));
    EXPECT_FALSE(tracker->OwnedBoat(BoatName::Tanker_Ship_4));
}

TEST_F(GameStatus, PerShipSettersOnAShipNotOwnedChangeNothing) {
    tracker->BuyBoat(MyBoat(BoatName::Tanker_Ship_0, {}, 1600, 100));
    tracker->SetSelectedBoat(BoatName::Container_Ship_5);
    LogCapture log;
    tracker->SetBoatFuel(1);
    tracker->SetBoatLife(1);
    tracker->SetMyBoatVisualUpgrade(UpgradeVisual{});
    // One line from each of the three setters; none of them adds the missing ship.
    EXPECT_EQ(log.Count("not owned"), 3);
    EXPECT_EQ(tracker->GetMyOwnedBoatNumber(), 1);
    EXPECT_EQ(tracker->GetBoatFuel(BoatName::Tanker_Ship_0), 1600);
}

TEST_F(GameStatus, CurrentPortDefaultsToTheHomePortAndSavesWhenSet) {
    EXPECT_EQ(tracker->GetCurrentPort(), "Athens");
    // While no port has been set, the default is read afresh, so changing defaultPort shows at
    // once.
    tracker->defaultPort = AllPorts::Split;
    EXPECT_EQ(tracker->GetCurrentPort(), "Split");

    tracker->SetCurrentPort("Venice");
    EXPECT_EQ(tracker->GetCurrentPort(), "Venice");
    // SetCurrentPort writes the files itself, so the flag is already clear and the player file
    // exists.
    EXPECT_FALSE(tracker->saveGameRequested);
    EXPECT_TRUE(std::filesystem::exists(tracker->PlayerFilePath()));

    LogCapture log;
    // Port names are matched with their case, unlike ship names; a name that does not match is
    // logged and the old port stays.
    tracker->SetCurrentPort("venice");
    EXPECT_EQ(tracker->GetCurrentPort(), "Venice");
    EXPECT_TRUE(log.Contains("'venice'"));
}

TEST_F(GameStatus, SaveMissionRecordsAndCancelsAJob) {
    tracker->BuyBoat(MyBoat(BoatName::Container_Ship_2, {}, 1600, 100));
    tracker->SetSelectedBoat(BoatName::Container_Ship_2);
    // The distance is cut to a whole number, 812.9 to 812, and the category is taken from the
    // selected ship.
    tracker->SaveMission(true, AllPorts::TelAviv, 5400, 812.9f);
    EXPECT_TRUE(tracker->ActiveMission());
    EXPECT_EQ(tracker->GetDestinationPort(), "TelAviv");
    EXPECT_EQ(tracker->GetCurrentMissionPrize(), 5400);
    EXPECT_EQ(tracker->GetCurrentMissionDistance(), 812.0f);
    EXPECT_EQ(tracker->GetMissionCategory(), BoatCategory::Container);
    EXPECT_FALSE(std::filesystem::exists(tracker->PlayerFilePath())) << "recording a job does not save";

    // Without an active job, destination and prize are cleared whatever port is passed.
    tracker->SaveMission(false, AllPorts::Alexandria, 0, 0);
    EXPECT_FALSE(tracker->ActiveMission());
    EXPECT_EQ(tracker->GetDestinationPort(), "");
    EXPECT_EQ(tracker->GetCurrentMissionPrize(), 0);

    // Converting NaN or an out-of-range float to int is undefined in C++, so both need a rule of
    // their own: NaN becomes 0 and 1e20 the largest int.
    tracker->SaveMission(true, AllPorts::Bari, 1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(tracker->GetCurrentMissionDistance(), 0.0f);
    tracker->SaveMission(true, AllPorts::Bari, 1, 1e20f);
    EXPECT_EQ(tracker->GetCurrentMissionDistance(), float(std::numeric_limits<int>::max()));
}

TEST_F(GameStatus, OneTimeItemsAreRememberedOnceAndMarkTheRecordDirty) {
    EXPECT_TRUE(tracker->CanShow(ShowOneTime::TutorialRadar));
    tracker->MarkAsSeen(ShowOneTime::TutorialRadar);
    EXPECT_TRUE(tracker->saveGameRequested) << "the next save must keep the mark";
    // Cleared by hand so that a second mark would show if it raised the flag.
    tracker->saveGameRequested = false;
    tracker->MarkAsSeen(ShowOneTime::TutorialRadar);
    EXPECT_FALSE(tracker->saveGameRequested) << "a mark already kept changes nothing";
    EXPECT_FALSE(tracker->CanShow(ShowOneTime::TutorialRadar));
    EXPECT_EQ(tracker->savedPlayerProperties.showOneTime, std::vector<ShowOneTime>{ShowOneTime::TutorialRadar});

    // The radar mark alone does not count as a save; the anchor mark does.
    EXPECT_FALSE(tracker->HasSave());
    tracker->MarkAsSeen(ShowOneTime::TutorialAnchor);
    EXPECT_TRUE(tracker->HasSave());
    tracker->saveGameRequested = false;
    // Drops the marks, and that loss is itself a change to be saved.
    tracker->ResetTutorial();
    EXPECT_TRUE(tracker->saveGameRequested);
    EXPECT_FALSE(tracker->HasSave()) << "a fresh record with the tutorial reset has nothing to lose";
    EXPECT_TRUE(tracker->CanShow(ShowOneTime::TutorialRadar));
}

TEST_F(GameStatus, AnyProgressIsASaveWhateverTheTutorialMarks) {
    using Change = std::function<void(SavedPlayerProperties&)>;
    const std::pair<const char*, Change> changes[] = {
        {"home port", [](SavedPlayerProperties& p) { p.currentPort = "Athens"; }},
        {"job", [](SavedPlayerProperties& p) { p.destinationPort = "Bari"; }},
        {"pose at sea", [](SavedPlayerProperties& p) { p.boatTransform.position = Vector3(10, 0, 5); }},
        {"coins", [](SavedPlayerProperties& p) { p.totalCoins = 500000; }},
        {"experience", [](SavedPlayerProperties& p) { p.totalXp = 1; }},
        {"jobs", [](SavedPlayerProperties& p) { p.jobsDone = 1; }},
        {"time at sea", [](SavedPlayerProperties& p) { p.realGameTime = 0.5; }},
    };
    for (const auto& [what, change] : changes) {
        // Back to defaults each round, so a single change has to be enough.
        tracker->savedPlayerProperties = SavedPlayerProperties{};
        change(tracker->savedPlayerProperties);
        EXPECT_TRUE(tracker->HasSave()) << what;
    }
    tracker->savedPlayerProperties = SavedPlayerProperties{};
    tracker->savedPlayerProperties.owenedBoats.push_back(MyBoat{});
    EXPECT_FALSE(tracker->HasSave()) << "the default ship alone is granted on reading the selection";
}

TEST_F(GameStatus, CountdownsAreKeptByName) {
    // Adding under a name already present keeps both entries. The lookup returns the oldest and a
    // delete removes only that one, so -100 gives way to -200 and 2 of 3 entries remain.
    tracker->AddTimeToTimeHolder("RewardedVideo_Time", "-100", "06:00:00");
    tracker->AddTimeToTimeHolder("RewardedVideo_Time", "-200", "06:00:00");
    tracker->AddTimeToTimeHolder("RewardedVideo_Time_Coins", "-300", "00:30:00");
    EXPECT_TRUE(tracker->CheckIfExistInTimeHolder("RewardedVideo_Time"));
    EXPECT_EQ(tracker->GetValueFromKeyTimeHodler("RewardedVideo_Time"), "-100");

    tracker->DeleteTimeFromTimeHolder("RewardedVideo_Time");
    EXPECT_EQ(tracker->GetValueFromKeyTimeHodler("RewardedVideo_Time"), "-200");
    EXPECT_EQ(tracker->savedPlayerProperties.timeHolder.size(), 2u);

    tracker->saveGameRequested = false;
    // Deleting a missing name changes nothing, so it must not ask for a save.
    tracker->DeleteTimeFromTimeHolder("RewardedVideo_Time_Dollars");
    EXPECT_FALSE(tracker->saveGameRequested);
    LogCapture log;
    EXPECT_EQ(tracker->GetValueFromKeyTimeHodler("RewardedVideo_Time_Dollars"), "");
    EXPECT_TRUE(log.Contains("RewardedVideo_Time_Dollars"));
}

TEST_F(GameStatus, FreeCoinRewardsAreGivenOnce) {
    tracker->AddFreeCoinsCategory(FreeCoinsCategory::SubscribeYoutube);
    EXPECT_TRUE(tracker->FreeCoinsWasGived(FreeCoinsCategory::SubscribeYoutube));
    EXPECT_FALSE(tracker->FreeCoinsWasGived(FreeCoinsCategory::LikeFacebook));
    tracker->saveGameRequested = false;
    // A second add of the same category leaves the list at one entry and the flag clear.
    tracker->AddFreeCoinsCategory(FreeCoinsCategory::SubscribeYoutube);
    EXPECT_FALSE(tracker->saveGameRequested);
    EXPECT_EQ(tracker->savedGameProperties.freeCoinsGived.size(), 1u);
}

} // namespace
} // namespace portolan
