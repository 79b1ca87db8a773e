// The tutorial over the sailing scene: the tilt calibration at every scene start, the boost steps
// after the first berth and what closing them does.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "input/user_input_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "tutorials/tutorial_popup.h"
#include "ui/assets_loader_manager.h"
#include "ui/calibrate_tilt_popup.h"
#include "ui/hud/in_game_interface.h"
#include "ui/my_button.h"

namespace portolan::testing {
namespace {

// Runs the tutorial in the real "Game" scene under a GameManager. A test picks the scheme and the
// marks first, because the scene start acts on them, then calls Load() and works through the
// popups with Shown() and Answer().
class TutorialSailing : public SailingTest {
protected:
    TempDir dir;
    GameStatusTracker* status = nullptr;
    // Set by Load() and replaced by the next one; a pointer kept from an earlier scene must not be
    // used.
    LevelManager* level = nullptr;
    GameManager* manager = nullptr;

    void SetUp() override {
        SailingTest::SetUp();
        // The data path is global, so the old one is kept for TearDown. The new one is set before
        // the GameManager exists, so that its files go to the test's own folder.
        previousDataPath_ = Application::PersistentDataPath();
        Application::SetPersistentDataPath(dir.str());
        GameObject* root = GameObject::Create("GameManager");
        manager = root->AddComponent<GameManager>();
        // Switched off before the first frame steps the manager.
        manager->showTitleScreen = false;
        Frames(1);
        status = manager->GameStatus();
        status->SetCurrentPort("Athens");
        RegisterSailingScene();
    }
    void TearDown() override {
        // The engine is reset while the path still points at the test's folder; only then is the
        // old path put back.
        SailingTest::TearDown();
        Application::SetPersistentDataPath(previousDataPath_);
    }
    void Scheme(InputOptions input) {
        // Works on a copy, or on defaults when nothing is saved yet, so settings other than the
        // input scheme are kept.
        SettingsProperties settings = status->savedGameProperties.settings.value_or(SettingsProperties{});
        settings.input = input;
        status->savedGameProperties.settings = settings;
    }
    // Leaves just the listed steps to be shown; an empty list marks every step as seen.
    void SeenAllBut(std::initializer_list<ShowOneTime> unseen) {
        status->ResetTutorial();
        for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
            if (std::find(unseen.begin(), unseen.end(), ShowOneTime(i)) == unseen.end())
                status->MarkAsSeen(ShowOneTime(i));
    }
    void Load() {
        // A failed ASSERT returns from Load() only, and the test goes on with whatever `level`
        // held.
        ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
        Frames(1);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsInitialized());
    }
    static std::string Shown() {
        GameObject* popup = AssetsLoaderManager::CurrentPopUp();
        return popup ? popup->name() : "none";
    }
    /// Clicks a button of the popup on show once it takes clicks.
    static void Answer(const std::string& button) {
        // Uses the general popup type because the calibration and the boost shop are answered here
        // as well as the tutorial steps.
        GenericPopup* popup = nullptr;
        // The default limit of 5 seconds at 1/60 s makes 300 frames.
        RunUntil([&] {
            GameObject* current = AssetsLoaderManager::CurrentPopUp();
            popup = current ? current->GetComponent<GenericPopup>() : nullptr;
            return popup && popup->buttonsAreEnabled;
        });
        ASSERT_NE(popup, nullptr) << button;
        Transform* t = popup->transform().Find(button);
        ASSERT_NE(t, nullptr) << button;
        // The popup is destroyed once it closes: compare its address, never read it again.
        const GameObject* closing = &popup->gameObject();
        UserInputManager::TriggerButtonClickEvent(&t->gameObject(), -1);
        // Another popup taking its place also ends the wait, which lets a test check the follow-up
        // step straight after Answer().
        RunUntil([&] { return AssetsLoaderManager::CurrentPopUp() != closing; });
    }

private:
    std::string previousDataPath_;
};

TEST_F(TutorialSailing, TiltIsCalibratedAtEverySceneStartAfterTheControlChoice) {
    Scheme(InputOptions::Tilt);
    // Only the control choice is open, so it has to hold back the calibration that Tilt would
    // otherwise bring.
    SeenAllBut({ShowOneTime::TutorialControlSelect});
    Load();
    EXPECT_EQ(Shown(), "TutorialControlSelect") << "the choice comes first";
    EXPECT_FALSE(level->tiltCalibrated);
    Answer("ArrowsButton");
    // The saved choice is Arrows now: no calibration in this scene.
    EXPECT_EQ(Shown(), "none");
    EXPECT_FALSE(level->IsPaused());

    // The first answer saved Arrows, so Tilt is set again before each load. Two rounds show that
    // calibration is asked for per scene and not remembered from the last one.
    for (int scene = 0; scene < 2; ++scene) {
        Scheme(InputOptions::Tilt);
        Load();
        EXPECT_EQ(Shown(), "CalibrateTiltPopup") << "scene " << scene;
        EXPECT_TRUE(level->IsPaused());
        EXPECT_TRUE(level->tiltCalibrated);
        Answer("CalibrateButton");
        EXPECT_EQ(Shown(), "none") << "once per scene";
        EXPECT_FALSE(level->IsPaused());
    }
}

TEST_F(TutorialSailing, BuyingABoostIsOfferedOnlyAfterTheLicence) {
    Scheme(InputOptions::Keyboard);
    // The steps from the anchor onwards stay open; the test then lifts the conditions for the
    // boost offer one at a time.
    SeenAllBut({ShowOneTime::TutorialAnchor, ShowOneTime::TutorialLicense, ShowOneTime::TutorialBuySpeedboost,
                ShowOneTime::TutorialUseSpeedboost});
    Load();
    ASSERT_TRUE(level->tutorialIsActive);
    InGameInterface* hud = level->GetInGameInterface();
    ASSERT_NE(hud, nullptr);
    // Updates the console directly, without stepping a frame, so each check shows the effect of
    // the one change made before it.
    auto update = [&] { hud->UpdateInterface(0, 0, 0, 0, 0, 0, 0, 1600, 100, true, false); };
    update();
    EXPECT_EQ(Shown(), "none");
    EXPECT_FALSE(hud->speedBoostButton->IsInteractable()) << "no boost for sale before the first berth";
    status->MarkAsSeen(ShowOneTime::TutorialAnchor);
    update();
    EXPECT_EQ(Shown(), "none") << "the berth is reached but the licence comes first";
    level->tutorialIsActive = false; // the first job is complete
    update();
    EXPECT_EQ(Shown(), "TutorialBuySpeedboost");
    EXPECT_TRUE(level->IsPaused());
    EXPECT_FALSE(status->CanShow(ShowOneTime::TutorialBuySpeedboost));
    Answer("CloseButton");
    ASSERT_EQ(Shown(), "SpeedBoostPopup") << "closing it opens the boost shop";
    EXPECT_TRUE(level->IsPaused());
    // The first boost bought: the next step shows where it is switched on, and closing it does.
    SpeedBoostManager* boost = level->GetSpeedBoostManager();
    ASSERT_NE(boost, nullptr);
    // Not owned but usable, with coins to spare, so owning a boost afterwards can only come from
    // the purchase.
    boost->SetHasSpeedBoost(false);
    boost->SetCanUseSpeedBoost(true);
    status->SetTotalCoins(100000000);
    Answer("BuyCoinsButton");
    EXPECT_TRUE(boost->HasSpeedBoost());
    ASSERT_EQ(Shown(), "TutorialUseSpeedboost");
    EXPECT_TRUE(level->IsPaused());
    Answer("CloseButton");
    EXPECT_TRUE(boost->IsActive());
    EXPECT_FALSE(level->IsPaused());
    EXPECT_EQ(Shown(), "none");
}

TEST_F(TutorialSailing, TheSkipIsSeenOnlyOnceTheShipLiesBesideTheBerth) {
    Scheme(InputOptions::Keyboard);
    SeenAllBut({ShowOneTime::TutorialSkipTime, ShowOneTime::TutorialParking, ShowOneTime::TutorialSideEngines,
                ShowOneTime::TutorialAnchor, ShowOneTime::TutorialLicense, ShowOneTime::TutorialBuySpeedboost,
                ShowOneTime::TutorialUseSpeedboost});
    // Names the port whose berth the skip must reach; the distance check at the end uses the same
    // one.
    status->savedPlayerProperties.destinationPort = "Bari";
    auto offer = [&] {
        InGameInterface* hud = level->GetInGameInterface();
        ASSERT_NE(hud, nullptr);
        hud->UpdateInterface(0, 0, 0, 0, 0, 0, 0, 1600, 100, true, false); // out of the port: boosts usable
    };
    Load();
    // Kept to prove the move later: near the berth alone would also hold if the ship had started
    // there.
    const Vector3 start = level->GetBoatPosition();
    offer();
    ASSERT_EQ(Shown(), "TutorialSkipTime");
    EXPECT_TRUE(level->IsPaused());
    offer();
    EXPECT_EQ(Shown(), "TutorialSkipTime") << "open, it is not offered again over itself";
    // Unlike the boost offer, this step is marked on closing and not on opening, which is why the
    // reloaded scene below can offer it again.
    EXPECT_TRUE(status->CanShow(ShowOneTime::TutorialSkipTime)) << "a save now would keep the skip to come";

    // The game restarts with the popup open: the new scene offers the skip again.
    Load();
    EXPECT_EQ(Shown(), "none") << "no parking step far out at sea";
    offer();
    ASSERT_EQ(Shown(), "TutorialSkipTime");
    Answer("CloseButton");
    EXPECT_FALSE(status->CanShow(ShowOneTime::TutorialSkipTime));
    Transform* berth = level->GetParkingTransform("Bari");
    ASSERT_NE(berth, nullptr);
    // Together the two distances show a real jump: within 10 of the berth and more than 100 from
    // the start.
    EXPECT_LT(Vector3::Distance(level->GetBoatPosition(), berth->position()), 10.0f);
    EXPECT_GT(Vector3::Distance(level->GetBoatPosition(), start), 100.0f);
    EXPECT_EQ(Shown(), "TutorialParking") << "the parking step follows the skip";
}

TEST_F(TutorialSailing, ClosingTheUseBoostStepSwitchesAnOwnedBoost) {
    Scheme(InputOptions::Keyboard);
    // Every step is seen, so nothing opens by itself and the popup is loaded by hand for each
    // case.
    SeenAllBut({});
    Load();
    SpeedBoostManager* boost = level->GetSpeedBoostManager();
    ASSERT_NE(boost, nullptr);
    struct Case {
        bool owned, usable, activeAfter;
    };
    // Closing the step switches the boost on only when it is both owned and usable; the last two
    // cases each take one of these away.
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        // Paused as the console pauses for it, so the slow timers leave the boost's use as set.
        level->GamePause();
        boost->SetHasSpeedBoost(c.owned);
        // The first case leaves the boost running, so it is switched off here or the second would
        // start active. Usability is set last, so its value stands whatever the calls before it
        // did.
        boost->DeactivateSpeedBoost();
        boost->SetCanUseSpeedBoost(c.usable);
        AssetsLoaderManager* loader = manager->AssetsLoader();
        ASSERT_NE(loader, nullptr);
        loader->Load("TutorialUseSpeedboost", level->GetInGameInterface());
        Answer("CloseButton");
        // The message prints both flags, so "10" means owned but not usable.
        EXPECT_EQ(boost->IsActive(), c.activeAfter) << c.owned << c.usable;
    }
}

} // namespace
} // namespace portolan::testing
