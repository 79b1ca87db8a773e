/*
 * Plays the passage between a voyage and the harbor loaded beside it: pausing into the harbor,
 * changing ships in the shipyard, and sailing on. A test prepares the save or the clock first,
 * then calls Load, which brings up both scenes and fills `level`. From there it either drives the
 * screens by button clicks, waiting for each one to accept input, or calls OpenHarbor and
 * LeaveHarbor to skip the screens. Ship exchanges on the berth and screen changes take several
 * frames, so results are read after a wait.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "core/harbor_scene.h"
#include "core/level_manager.h"
#include "core/sailing_root_fixture.h"
#include "core/sailing_scene.h"
#include "harbor/boat_visual.h"
#include "harbor/buy_boat_interface.h"
#include "harbor/buy_boat_manager.h"
#include "harbor/change_boat_popup.h"
#include "harbor/harbor_interface.h"
#include "harbor/harbor_manager.h"
#include "harbor/ship_figures.h"
#include "input/generic_input.h"
#include "input/user_input_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/wall_clock.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ship/boat_engine.h"
#include "state/boat_characteristic.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/in_game_interface.h"
#include "ui/jobs/select_mission_popup.h"

namespace portolan::testing {
namespace {

// The wall clock is class-wide: every test starts and ends on the system clock.
const bool kWallClockReset = ClassState::Register("wall clock", [] { WallClock::Release(); });

/// A voyage on the open sea with the harbor loaded beside it, as the game has it.
class HarborFromVoyage : public SailingRootTest {
protected:
    // Null until Load has run; OpenHarbor and LeaveHarbor use it without a check.
    LevelManager* level = nullptr;

    // Scenes are registered here but not loaded, which leaves each test free to change the save
    // before its own Load.
    void SetUp() override {
        SailingRootTest::SetUp();
        StartRoot();
        UseKeyboard();
        MarkEveryTutorialSeen();
        status->SetCurrentPort("Athens");
        status->SetBoatSerializableTransform(SerializableTransform(0, 0, -3000, 0, 30, 0, 1, 1, 1));
        GameScenes::RegisterAll();
    }
    /// Into the voyage as the game goes there: the scene with its display, behind the loading screen.
    void Load() {
        Loader().Load("Game", "InGameInterface", InterfaceLoadingType::UseLoadingScreen);
        // Loading is spread over frames, and both managers must exist before anything below may
        // use them.
        RunUntil([] { return LevelManager::Instance() && HarborManager::Instance(); });
        Frames(2);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsInitialized());
        ASSERT_NE(HarborManager::Instance(), nullptr) << "the harbor is loaded beside the voyage";
        // Tests start with the game running, so a pause seen later comes from the step under test.
        level->GameResume();
    }
    // Valid after Load, since the instance is dereferenced unchecked.
    HarborManager& Harbor() { return *HarborManager::Instance(); }
    AssetsLoaderManager& Loader() { return *FindObjectOfType<GameManager>(true)->AssetsLoader(); }
    /// Waits until the framework's current interface is a `T` that takes clicks.
    template <class T> T* WaitForInterface() {
        // The current interface is read anew on every poll because it can be replaced while
        // waiting. One about to be destroyed counts as absent, and one of another type gives null
        // from GetComponent, so the wait goes on through a change of screens.
        T* screen = nullptr;
        RunUntil([&] {
            GameObject* current = Loader().GetCurrentInterface();
            screen = current && !current->IsDestroyPending() ? current->GetComponent<T>() : nullptr;
            return screen && screen->buttonsAreEnabled;
        });
        // Checked again because the wait can end without success; the caller then gets null
        // instead of a screen that ignores clicks.
        return screen && screen->buttonsAreEnabled ? screen : nullptr;
    }
    // The same wait for popups, which the loader tracks apart from the current interface.
    template <class T> T* WaitForPopup() {
        T* popup = nullptr;
        RunUntil([&] {
            GameObject* current = AssetsLoaderManager::CurrentPopUp();
            popup = current ? current->GetComponent<T>() : nullptr;
            return popup && popup->buttonsAreEnabled;
        });
        return popup && popup->buttonsAreEnabled ? popup : nullptr;
    }
    /// A press of the named button of `screen`, as the button hub reports it.
    static void Click(Component& screen, const std::string& button) {
        // The search covers the whole tree below the screen, and the last object with a matching
        // name wins. The click is raised as an event without checking that the button is enabled,
        // so callers first wait for the screen to be ready.
        GameObject* target = nullptr;
        for (Transform* t : screen.gameObject().GetComponentsInChildren<Transform>(true))
            if (t->gameObject().name() == button) target = &t->gameObject();
        ASSERT_NE(target, nullptr) << button;
        UserInputManager::TriggerButtonClickEvent(target, -1);
        Frames(1);
    }
    /// What the display's pause button does: pause, then hand over to the harbor.
    void OpenHarbor() {
        // The middle-transition event is raised by hand in place of the screen transition that
        // would announce it. The wait at the end lets the berth finish its exchange, so
        // BoatOnBerth can be read straight afterwards.
        level->GamePause();
        level->OpenHarbor();
        AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
        RunUntil([&] { return !Harbor().ExchangeRunning(); });
    }
    void LeaveHarbor() {
        // Mirrors OpenHarbor: the harbor is switched off, the transition is reported, and the game
        // resumes one frame later.
        level->DisableHarbor();
        AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
        Frames(1);
        level->GameResume();
    }
    static void SetHour(GameStatusTracker& status, double hour) {
        // The clock starts at 06:00 for a game time of zero.
        const double seconds = (hour - 6) * 3600;
        // Game time is counted in ticks of 100 ns, 1e7 to a second. Hour 21 gives (21 - 6) * 3600
        // = 54000 s, or 5.4e11 ticks, which needs 64 bits.
        status.SetGameTime(GameStatusTracker::Ticks(std::int64_t(seconds * 1e7)));
    }
};

TEST_F(HarborFromVoyage, TheHarborShowsTheSailingShipInPlaceOfTheVoyage) {
    // The ship is bought and selected before Load, so that the voyage and the berth both start
    // with it.
    status->BuyBoat(MyBoat(BoatName::Cruise_Ship_3, UpgradeVisual{}, 1600, 100));
    status->SetSelectedBoat(BoatName::Cruise_Ship_3);
    Load();
    EXPECT_FALSE(Harbor().gameObject().activeInHierarchy()) << "hidden while sailing";
    OpenHarbor();
    EXPECT_TRUE(Harbor().gameObject().activeInHierarchy());
    EXPECT_EQ(Harbor().BoatOnBerth(), BoatName::Cruise_Ship_3);
    EXPECT_FALSE(level->GetMapTransform()->gameObject().activeSelf());
    // Two ship models exist, the berth's and the voyage's; the one that is not the berth's must be
    // the sailing one. The search has to include inactive objects because that model is hidden by
    // now.
    BoatVisual* sailingModel = nullptr;
    for (BoatVisual* visual : FindObjectsOfType<BoatVisual>(true))
        if (visual != Harbor().GetBoatVisual()) sailingModel = visual;
    ASSERT_NE(sailingModel, nullptr);
    EXPECT_FALSE(sailingModel->gameObject().activeInHierarchy()) << "only the berth's ship is in sight";

    LeaveHarbor();
    EXPECT_FALSE(Harbor().gameObject().activeInHierarchy());
    EXPECT_TRUE(sailingModel->gameObject().activeInHierarchy());
    EXPECT_TRUE(level->GetMapTransform()->gameObject().activeSelf());
}

TEST_F(HarborFromVoyage, PauseOpensTheHarborScreenAndReturningSailsOnWhereTheShipWas) {
    Load();
    InGameInterface* display = WaitForInterface<InGameInterface>();
    ASSERT_NE(display, nullptr);
    // Full throttle is written straight into the input state. The ship then needs time to gather
    // way, and the assertion on its speed keeps the later velocity comparison from passing with a
    // ship at rest.
    static_cast<GenericInput*>(level->GetUserInput())->inputProperties.accelerationEngineMainPercent = 1;
    Frames(240);
    BoatEngine& ship = *level->GetBoatEngine();
    const Vector3 velocity = ship.Velocity();
    ASSERT_GT(velocity.Magnitude(), 0.2f);

    Click(*display, "PauseButton");
    // Taken after the click's frame, so any sailing done in that frame is not counted as drift
    // during the harbor visit.
    const Vector3 position = ship.transform().position();
    const float fuel = ship.GetBoatFuel();
    HarborInterface* harborScreen = WaitForInterface<HarborInterface>();
    ASSERT_NE(harborScreen, nullptr);
    EXPECT_TRUE(level->IsPaused());
    EXPECT_TRUE(Harbor().gameObject().activeInHierarchy());
    EXPECT_EQ(Harbor().BoatOnBerth(), status->SelectedBoat());
    EXPECT_EQ(harborScreen->coinsValueText->text(), "0");
    EXPECT_EQ(harborScreen->watchText->text(), "WATCH VIDEO") << "no countdown saved: the video can be watched";
    Frames(120); // the player looks the ship over

    Click(*harborScreen, "ReturnButton");
    InGameInterface* back = WaitForInterface<InGameInterface>();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(Harbor().gameObject().activeInHierarchy());
    // Compares addresses: the ship object itself must survive the visit, not be rebuilt with equal
    // figures.
    ASSERT_EQ(level->GetBoatEngine(), &ship) << "the same ship sails on";
    EXPECT_FALSE(level->IsPaused());
    // Frames can pass between the return and these reads, so position, fuel and velocity are
    // compared with a margin of 0.5.
    EXPECT_NEAR((ship.transform().position() - position).Magnitude(), 0.0f, 0.5f) << "from where it was";
    EXPECT_NEAR(ship.GetBoatFuel(), fuel, 0.5f);
    EXPECT_NEAR((ship.Velocity() - velocity).Magnitude(), 0.0f, 0.5f) << "with the way it had";
}

TEST_F(HarborFromVoyage, ACruiseJobTakenWithATankerIsSailedWithTheCruiseShipChosenInTheShipyard) {
    // Owning every boat lets the shipyard select a cruise ship at once, without a purchase.
    FindObjectOfType<BuyBoatManager>(true)->GrantAllBoats();
    status->SetSelectedBoat(BoatName::Tanker_Ship_0);
    MissionInfo cruise;
    cruise.portName = AllPorts::Crete;
    cruise.category = BoatCategory::Cruise;
    cruise.distance = 420;
    cruise.prize = 33000;
    // The save's offers are replaced by this single one, so TakeJob(0) below is certain to pick a
    // cruise job while a tanker is selected.
    status->missionInfo = {cruise};
    Load();
    ASSERT_NE(WaitForInterface<InGameInterface>(), nullptr);

    level->SelectMission();
    SelectMissionPopup* board = WaitForPopup<SelectMissionPopup>();
    ASSERT_NE(board, nullptr);
    board->TakeJob(0);
    EXPECT_FALSE(status->ActiveMission()) << "not with a tanker";
    ChangeBoatPopup* ask = WaitForPopup<ChangeBoatPopup>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->changeBoatText->text(), "CHANGE SHIP");
    Click(*ask, "YesButton");

    BuyBoatInterface* yard = WaitForInterface<BuyBoatInterface>();
    ASSERT_NE(yard, nullptr) << "the harbor screen goes on to the shipyard";
    EXPECT_EQ(yard->currentCategory, BoatCategory::Cruise);
    // The request that led to the shipyard is used up by the time the screen accepts clicks.
    EXPECT_FALSE(status->buyBoatCategoryMissing);
    const BoatName firstCruise = BoatCharacteristicList::GetBoats(BoatCategory::Cruise)[0];
    EXPECT_EQ(yard->currentBoat, firstCruise);
    RunUntil([&] { return !Harbor().ExchangeRunning(); });
    EXPECT_EQ(Harbor().BoatOnBerth(), firstCruise);
    Click(*yard, "SelectBoatButton");
    EXPECT_EQ(status->SelectedBoat(), firstCruise);

    HarborInterface* harborScreen = WaitForInterface<HarborInterface>();
    ASSERT_NE(harborScreen, nullptr);
    RunUntil([&] { return !Harbor().ExchangeRunning(); });
    EXPECT_EQ(Harbor().BoatOnBerth(), firstCruise);
    Click(*harborScreen, "ReturnButton");
    ASSERT_NE(WaitForInterface<InGameInterface>(), nullptr);
    ASSERT_NE(level->GetBoatEngine(), nullptr);
    // Here the ship has changed, so the engine is fetched afresh from the level and recognised by
    // its object's name.
    EXPECT_EQ(level->GetBoatEngine()->gameObject().name(), ToString(firstCruise));
    EXPECT_TRUE(status->ActiveMission()) << "the job waited and is sailed now";
    EXPECT_EQ(status->GetDestinationPort(), "Crete");
    EXPECT_EQ(status->GetCurrentMissionPrize(), 33000);
    // With the job under way, no category may remain marked as missing.
    EXPECT_FALSE(status->missionCategoryMissing.has_value());
    EXPECT_FALSE(level->IsPaused());
}

TEST_F(HarborFromVoyage, TheShipyardBrowsesItsCategoryRoundAndEndsOnTheShipLastAskedFor) {
    FindObjectOfType<BuyBoatManager>(true)->GrantAllBoats();
    status->SetSelectedBoat(BoatName::Tanker_Ship_0);
    // The loop needs a reference, as a copy would leave the save unchanged. These two values lie
    // behind the half-full bars checked further down.
    for (MyBoat& boat : status->savedPlayerProperties.owenedBoats)
        if (boat.name == BoatName::Tanker_Ship_3) {
            boat.fuel = 800;
            boat.damage = 50;
        }
    Load();
    Click(*WaitForInterface<InGameInterface>(), "PauseButton");
    Click(*WaitForInterface<HarborInterface>(), "ChangeBoatButton");
    BuyBoatInterface* yard = WaitForInterface<BuyBoatInterface>();
    ASSERT_NE(yard, nullptr);
    const std::vector<BoatName> tankers = BoatCharacteristicList::GetBoats(BoatCategory::Tanker);
    ASSERT_EQ(yard->currentCategorySelected, tankers);
    ASSERT_EQ(yard->currentBoat, tankers.front());

    // Browsing is circular: a step left from index 0 lands on the last tanker, and a step right
    // from there returns to index 0.
    Click(*yard, "LeftArrowButton");
    EXPECT_EQ(yard->currentBoat, tankers.back()) << "left from the first is the last";
    Click(*yard, "RightArrowButton");
    EXPECT_EQ(yard->currentBoat, tankers.front()) << "right from the last is the first";

    // Two presses within one frame: the berth and the panel both end on the second.
    yard->Browse(+1);
    yard->Browse(+1);
    RunUntil([&] { return !Harbor().ExchangeRunning(); });
    Frames(1);
    // Browsing stood at index 0, so two steps of +1 end at index 2. The berth must not stop at the
    // ship of the first press.
    EXPECT_EQ(yard->currentBoat, tankers[2]);
    EXPECT_EQ(Harbor().BoatOnBerth(), tankers[2]);
    EXPECT_EQ(yard->lengthChar.valueText->text(), ComputeShipFigures(tankers[2]).length.value);

    // The bars show the browsed ship's own fuel and hull.
    while (yard->currentBoat != BoatName::Tanker_Ship_3)
        yard->Browse(+1);
    // No frame runs between the last Browse and these reads, so Browse itself must have updated
    // the bars. The loop above ends because browsing wraps round the category.
    EXPECT_FLOAT_EQ(yard->fuelBar.slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(yard->damageBar.slider->value(), 0.5f);

    // Leaving without selecting puts the selected ship back on the berth.
    Click(*yard, "BackButton");
    ASSERT_NE(WaitForInterface<HarborInterface>(), nullptr);
    RunUntil([&] { return !Harbor().ExchangeRunning(); });
    EXPECT_EQ(Harbor().BoatOnBerth(), BoatName::Tanker_Ship_0);
    EXPECT_EQ(status->SelectedBoat(), BoatName::Tanker_Ship_0);
}

TEST_F(HarborFromVoyage, AfterAWatchedVideoTheHarborCountsDownSixHoursAndThenOffersItAgain) {
    // Setting the clock to the present moment stops it there, so the countdown moves by the
    // Advance calls alone and the texts can be compared exactly.
    WallClock::Set(WallClock::UtcNowTicks());
    Load();
    Click(*WaitForInterface<InGameInterface>(), "PauseButton");
    HarborInterface* harborScreen = WaitForInterface<HarborInterface>();
    ASSERT_NE(harborScreen, nullptr);
    ASSERT_EQ(harborScreen->watchText->text(), "WATCH VIDEO");

    // Stands in for the end of a watched video and starts the six-hour timer.
    harborScreen->RenewTimeManager(true);
    Frames(30);
    EXPECT_EQ(harborScreen->watchText->text(), "06:00:00") << "the wall clock stands in this test";
    WallClock::Advance(3600);
    Frames(30); // the display refreshes every 0.3 s
    EXPECT_EQ(harborScreen->watchText->text(), "05:00:00");
    EXPECT_TRUE(status->CheckIfExistInTimeHolder(HarborInterface::kRewardedVideoTimer)) << "kept in the save";

    // With the hour already passed this makes 3600 + 18001 = 21601 s, one second beyond the six
    // hours.
    WallClock::Advance(5 * 3600 + 1);
    Frames(60); // the countdown checks twice a second
    EXPECT_EQ(harborScreen->watchText->text(), "WATCH VIDEO");
    EXPECT_FALSE(status->CheckIfExistInTimeHolder(HarborInterface::kRewardedVideoTimer));
}

TEST_F(HarborFromVoyage, TheBerthIsLitByTheVoyagesNight) {
    // The hour goes into the save before Load, and the berth must take its lighting from there.
    SetHour(*status, 21);
    Load();
    OpenHarbor();
    EXPECT_TRUE(Harbor().LightsOn());
    EXPECT_TRUE(Harbor().spotLight->activeInHierarchy());
    LeaveHarbor();
}

TEST_F(HarborFromVoyage, TheBerthIsDarkByTheVoyagesDay) {
    SetHour(*status, 12);
    Load();
    OpenHarbor();
    EXPECT_FALSE(Harbor().LightsOn());
    // The harbor is open at this point, so an inactive light means day and not merely a hidden
    // parent.
    EXPECT_FALSE(Harbor().spotLight->activeInHierarchy());
}

} // namespace
} // namespace portolan::testing
