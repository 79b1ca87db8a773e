// The title: its layout by whether a save exists, the new game with and without a confirmation,
// the home-port choice, continue, the share reward and the first start's frame-rate measure.
#include "audio/boat_sounds.h"
#include "front_fixture.h"
#include "platform/ui/text.h"
#include "ui/front/new_game_popup.h"
#include "ui/front/title_screen_interface.h"
#include "ui/settings/fps_counter.h"
#include "ui/settings/settings_manager.h"

using namespace portolan;
using namespace portolan::front_testing;

// Shows the title on the fixture's root object and follows where its buttons lead: a popup, the
// map or the "Game" scene.
class TitleTest : public FrontTest {
public:
    TitleScreenInterface* ShowTitle() { return ShowInterface<TitleScreenInterface>("TitleScreenInterface"); }
    // Waits for the scene change and returns false if it does not come in time. The fixture
    // registers "Game" as a bare scene, so only the arrival is checked and not the voyage.
    bool AtSea() {
        return RunUntil([] {
            Scene* scene = SceneManager::GetActiveScene();
            return scene && scene->name() == "Game";
        });
    }
};

TEST_F(TitleTest, TheLayoutFollowsWhetherThereIsProgressToLose) {
    // progress changes a cleared record, and hasSave is the layout expected from it.
    struct Case {
        const char* what;
        std::function<void(GameStatusTracker&)> progress;
        bool hasSave;
    };
    // Either sign of progress is enough: one finished job, or forty seconds of play time with no
    // job done.
    const Case cases[] = {
        {"a fresh record", [](GameStatusTracker&) {}, false},
        {"one job done", [](GameStatusTracker& s) { s.SetJobsDone(1); }, true},
        {"sailed before the first berth",
         [](GameStatusTracker& s) { s.SetRealGameTime(GameStatusTracker::Seconds(40)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind; otherwise its finished job would still count as
        // a save.
        status->ClearProgress();
        c.progress(*status);
        // A new title is loaded for each case, and ShowInterface waits until the current interface
        // is no longer the former one.
        TitleScreenInterface* title = ShowTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->continueButton->activeSelf(), c.hasSave);
        EXPECT_EQ(title->newGameDownButton->activeSelf(), c.hasSave);
        // New Game has two places on the screen, of which one is shown: the lower beside Continue,
        // the upper when there is nothing to continue.
        EXPECT_EQ(title->newGameUpButton->activeSelf(), !c.hasSave);
        EXPECT_EQ(title->newGameUpText->text(), "NEW GAME");
        EXPECT_EQ(title->continueText->text(), "CONTINUE");
    }
}

TEST_F(TitleTest, WithoutASaveNewGameOwnsEveryShipAndOpensTheHomePortMap) {
    RegisterStandInMap();
    // Starts from another ship, so that the default ship found below proves that the selection was
    // reset.
    status->SetSelectedBoat(BoatName::Cruise_Ship_4);
    TitleScreenInterface* title = ShowTitle();
    ASSERT_NE(title, nullptr);
    // Drops the sounds made while the title loaded, so that front() is the first sound of the
    // click.
    sounds.clear();
    Click("NewGameButton");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), SoundNames::PlayButton) << "its own sound, not the tap";
    StandInMap* map = WaitForPopup<StandInMap>("MapPopup");
    ASSERT_NE(map, nullptr) << "no confirmation without a save";
    EXPECT_EQ(map->parent.Get(), title);
    // The title stays behind the map as its parent, with its buttons off while the map is open.
    EXPECT_FALSE(title->buttonsAreEnabled);
    EXPECT_EQ(status->GetMyOwnedBoatNumber(), kEnumCount<BoatName>);
    EXPECT_EQ(status->SelectedBoat(), BoatName::Tanker_Ship_0) << "a new game sails the default ship";
    EXPECT_EQ(status->currentLoadingOption, LoadGameOptions::NewGame);
}

TEST_F(TitleTest, WithoutAMapNewGameGoesStraightToSeaFromTheDefaultPort) {
    ASSERT_NE(ShowTitle(), nullptr);
    Click("NewGameButton");
    EXPECT_TRUE(AtSea());
    EXPECT_EQ(status->GetCurrentPort(), "Athens");
}

TEST_F(TitleTest, WithASaveNewGameAsksFirst) {
    // Three jobs and 12,000 coins, which the No branch must keep and the Yes branch must wipe.
    GiveProgress();
    TitleScreenInterface* title = ShowTitle();
    ASSERT_NE(title, nullptr);
    Click("NewGameButton");
    NewGamePopup* ask = WaitForPopup<NewGamePopup>("NewGamePopup");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->mainText->text(), "ALL YOUR PROGRESS WILL BE LOST.");
    EXPECT_EQ(ask->yesText->text(), "YES");

    // No: back to the title, nothing lost, the buttons work again.
    Click("NoButton");
    // Waits for the title's buttons to come back, since the second press below would otherwise
    // have no effect.
    EXPECT_TRUE(RunUntil([&] { return title->buttonsAreEnabled; }));
    EXPECT_EQ(status->JobsDone(), 3);
    EXPECT_TRUE(title->continueButton->activeSelf());

    // Yes: the progress goes and the home-port map takes the popup's place.
    RegisterStandInMap();
    Click("NewGameButton");
    ASSERT_NE(WaitForPopup<NewGamePopup>("NewGamePopup"), nullptr);
    Click("YesButton");
    EXPECT_NE(WaitForPopup<StandInMap>("MapPopup"), nullptr);
    EXPECT_EQ(Popup<NewGamePopup>("NewGamePopup"), nullptr);
    EXPECT_EQ(status->JobsDone(), 0);
    EXPECT_EQ(status->TotalCoins(), 0);
    EXPECT_FALSE(status->HasSave());
}

TEST_F(TitleTest, ContinueSailsTheSavedVoyage) {
    GiveProgress();
    ASSERT_NE(ShowTitle(), nullptr);
    sounds.clear();
    Click("ContinueButton");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), SoundNames::PlayButton) << "its own sound, not the tap";
    EXPECT_TRUE(AtSea());
    // Arriving at sea is not enough: the three jobs show that the record was kept and not started
    // afresh.
    EXPECT_EQ(status->JobsDone(), 3);
}

TEST_F(TitleTest, OnlyAConfirmedShareGivesTheCruiseShipOnce) {
    // owned and confirmed are the inputs; rewarded is whether the ship and the share flag are
    // expected to be granted.
    struct Case {
        const char* what;
        bool owned;
        bool confirmed;
        bool rewarded;
    };
    // The reward needs both a confirmed share and a player without the ship; the last case is
    // confirmed but changes nothing.
    const Case cases[] = {
        {"confirmed", false, true, true},
        {"not confirmed", false, false, false},
        {"already owned", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status->ClearProgress();
        // Reset by hand so that the reward given in the first case cannot influence the next ones.
        status->GetSavedGameProperties().shareOnFacebook = false;
        if (c.owned) status->BuyBoat(MyBoat(BoatName::Cruise_Ship_2, {}, 1600, 100));
        // Counted after the optional purchase, so that a ship bought for the case is not taken for
        // a reward.
        const int owned = status->GetMyOwnedBoatNumber();
        TitleScreenInterface::ShareReward(*status, c.confirmed);
        // The flag follows the reward and not the confirmation: it stays false when the ship was
        // already owned.
        EXPECT_EQ(status->ShareOnFacebook(), c.rewarded);
        EXPECT_EQ(status->GetMyOwnedBoatNumber(), owned + (c.rewarded ? 1 : 0));
        EXPECT_EQ(status->OwnedBoat(BoatName::Cruise_Ship_2), c.owned || c.rewarded);
    }
}

TEST_F(TitleTest, OnAFirstStartTheFrameCounterStartsAFifthOfASecondAfterTheTitle) {
    for (bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "first start" : "later start");
        // The counter is a single shared instance, so the one started in the first round has to go
        // before the second can show that none appears.
        FpsCounter::DestroyInstance();
        Frames(1);
        SettingsManager* settings = root->SettingsManager();
        settings->LoadValues();
        // Set after LoadValues, so that a loaded value cannot replace the one this round needs.
        settings->autoSet = firstStart;
        // In the second round the first title is still the current interface, and without this it
        // would be taken for the new one.
        Ref<GameObject> before = loader->GetCurrentInterface();
        loader->Load("TitleScreenInterface", LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
        TitleScreenInterface* title = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            GameObject* current = loader->GetCurrentInterface();
            title = current && current != before.Get() ? current->GetComponent<TitleScreenInterface>() : nullptr;
            // On a later start nothing is scheduled at any time, so that part is true from the
            // beginning; the seagull sound shows that the title has got far enough to be judged.
            return title && title->IsInvoking("StartFrameRateMeasure") == firstStart && title->seagullSound;
        }));
        EXPECT_EQ(FpsCounter::Existing(), nullptr) << "not at once";
        // A delay of 0.2 seconds is 12 frames at 60 a second; two more make sure that the
        // scheduled call has run.
        Frames(int(TitleScreenInterface::kFrameRateMeasureDelay * 60) + 2);
        FpsCounter* counter = FpsCounter::Existing();
        // A missing counter also gives false, so the same line covers the later start, where none
        // should be running.
        EXPECT_EQ(counter && counter->running(), firstStart);
        EXPECT_TRUE(title->seagullSound->AllowSound());
    }
}
