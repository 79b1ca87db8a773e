// The tutorial popups over the console: the hands land on the controls the console reports, the
// control choice offers the desktop's schemes and keeps the one chosen, each step shows once, and
// the pause popup's two ways out.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "tutorials/tutorial_control_select.h"
#include "tutorials/tutorial_pause_popup.h"
#include "tutorials/tutorial_popup.h"
#include "tutorials/tutorial_templates.h"
#include "ui/hud/hud_fixture.h"
#include "ui/settings/settings_manager.h"

using namespace portolan;
using namespace portolan::hud_testing;

namespace {

// Drives the popups through the console's own chain: the marks in `status` decide which step
// opens, Console() shows the screen, and WaitForPopup, ClickOn and WaitUntilGone take one popup
// from opening to closing.
class TutorialPopups : public HudTest {
public:
    void SetUp() override {
        HudTest::SetUp();
        RegisterTutorialTemplates();
        settings = root->SettingsManager();
        settings->LoadValues();
    }
    /// Forgets every mark, then marks these seen.
    void SeenOnly(std::initializer_list<ShowOneTime> seen) {
        status->ResetTutorial();
        for (ShowOneTime item : seen)
            status->MarkAsSeen(item);
    }
    /// Shows the console; its activation opens what the marks call for.
    InGameInterface* Console() {
        // The old interface stays current until the loader swaps it, so it is remembered here;
        // without the comparison a second call in one test would hand back the first console.
        GameObject* before = loader->GetCurrentInterface();
        loader->Load("InGameInterface", LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
        InGameInterface* hud = nullptr;
        // Ends on either of two states, because a tutorial popup over the new console can keep its
        // buttons disabled. If neither comes in time, the result is null or a console that is not
        // ready yet.
        RunUntil([&] {
            GameObject* current = loader->GetCurrentInterface();
            if (current == before) return false;
            hud = current ? current->GetComponent<InGameInterface>() : nullptr;
            return hud && (hud->buttonsAreEnabled || OpenPopup());
        });
        if (hud) hud->Initialize();
        return hud;
    }
    /// The popup on show once it takes clicks, or nullptr.
    static TutorialPopup* OpenPopup() {
        // A popup that is still opening counts as none, so a caller never clicks before its
        // buttons work.
        GameObject* current = AssetsLoaderManager::CurrentPopUp();
        auto* popup = current ? current->GetComponent<TutorialPopup>() : nullptr;
        return popup && popup->buttonsAreEnabled ? popup : nullptr;
    }
    static TutorialPopup* WaitForPopup() {
        TutorialPopup* popup = nullptr;
        // The condition also stores the popup it found. A null result after 3 seconds of frames is
        // a valid answer too: it tells the caller that the chain has ended.
        RunUntil([&] { return (popup = OpenPopup()) != nullptr; }, 3.0f);
        return popup;
    }
    static void ClickOn(TutorialPopup& popup, const std::string& button) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        Transform* t = popup.transform().Find(button);
        ASSERT_NE(t, nullptr) << button;
        UserInputManager::TriggerButtonClickEvent(&t->gameObject(), -1);
    }
    static void WaitUntilGone(const TutorialPopup* popup) {
        // The popup is destroyed once it closes: compare its address, never read it again.
        const GameObject* closing = &popup->gameObject();
        // Also satisfied when the chain has already put up its next popup, so a return does not
        // mean that the screen is clear.
        RunUntil([&] { return AssetsLoaderManager::CurrentPopUp() != closing; }, 3.0f);
    }
    SettingsManager* settings = nullptr;
};

/// Where a hand's fingertip (its pivot) lies on screen.
Vector2 Fingertip(const GameObject& hand) {
    // The cast is there only because Of takes a mutable object; the hand is read, not changed.
    return RectTransform::Of(const_cast<GameObject&>(hand)).localToScreen().Apply(Vector2{0, 0});
}

TEST_F(TutorialPopups, HandsPointAtTheControlsTheConsoleReports) {
    using S = ShowOneTime;
    using T = TutorialPopup::HandTarget;
    // One popup and the controls its hands must point at, with hand i matched to target i.
    struct Case {
        PopupNames popup;
        std::vector<S> seen; // marks that make the console's chain open it; none: opened directly
        std::vector<T> targets;
    };
    // A chained case marks the steps that come before its own. With the control choice and the
    // mission step seen, for example, acceleration is the next one the console opens.
    const Case cases[] = {
        {PopupNames::TutorialAcceleration, {S::TutorialControlSelect, S::TutorialSelectMission}, {T::MainEngine}},
        {PopupNames::TutorialSideEngines,
         {S::TutorialControlSelect, S::TutorialSelectMission, S::TutorialAcceleration, S::TutorialSkipTime,
          S::TutorialParking},
         {T::FrontEngine, T::BackEngine}},
        {PopupNames::TutorialAnchor, {}, {T::Anchor}},
        {PopupNames::TutorialBuySpeedboost, {}, {T::SpeedBoost}},
        {PopupNames::TutorialUseSpeedboost, {}, {T::SpeedBoost}},
    };
    for (const Case& c : cases) {
        const std::string name(ToString(c.popup));
        SCOPED_TRACE(name);
        if (c.seen.empty()) {
            // With every step seen the console opens nothing by itself, so the popup loaded below
            // is the only one.
            for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
                status->MarkAsSeen(ShowOneTime(i));
        } else {
            // The same tracker serves all cases, so marks from the case before must go first or
            // the wanted step could count as seen.
            status->ResetTutorial();
            for (S item : c.seen)
                status->MarkAsSeen(item);
        }
        InGameInterface* hud = Console();
        ASSERT_NE(hud, nullptr);
        if (c.seen.empty()) loader->Load(name, hud);
        TutorialPopup* popup = WaitForPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->gameObject().name(), name);
        Frames(2); // one layout pass after the hands moved
        ASSERT_EQ(popup->hands.size(), c.targets.size());
        for (size_t i = 0; i < c.targets.size(); ++i) {
            GameObject* hand = popup->hands[i].hand.Get();
            ASSERT_NE(hand, nullptr);
            EXPECT_TRUE(hand->activeSelf());
            const Vector2 target = TutorialPopup::TargetPosition(*hud, c.targets[i]);
            // A control without a layout would report the origin, and a hand left at the origin
            // would then pass the distance checks.
            ASSERT_NE(target, Vector2{}) << "the control is laid out";
            const Vector2 tip = Fingertip(*hand);
            EXPECT_NEAR(tip.x, target.x, 2) << i;
            EXPECT_NEAR(tip.y, target.y, 2) << i;
        }
        // Distinct controls get distinct hands.
        if (c.targets.size() == 2) {
            // Two targets reported at one spot would pass the checks above; the gap of 50 rules
            // that out.
            EXPECT_GT((Fingertip(*popup->hands[0].hand) - Fingertip(*popup->hands[1].hand)).Magnitude(), 50);
        }
        // Closed before the next case, whose wait would otherwise pick up this popup.
        ClickOn(*popup, "CloseButton");
        WaitUntilGone(popup);
    }
}

TEST_F(TutorialPopups, ControlChoiceOffersTheDesktopSchemesAndKeepsTheChoice) {
    // Starts from a scheme other than the one clicked below, so finding Wheel later proves that
    // the click changed it.
    settings->SetSelectedInput(InputOptions::Keyboard);
    SeenOnly({});
    InGameInterface* hud = Console();
    ASSERT_NE(hud, nullptr);
    TutorialPopup* popup = WaitForPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->gameObject().name(), "TutorialControlSelect");
    // This step is marked as soon as it shows, before any button is clicked.
    EXPECT_FALSE(status->CanShow(ShowOneTime::TutorialControlSelect));
    EXPECT_TRUE(status->saveGameRequested) << "a step shown reaches the next save";
    EXPECT_EQ(popup->titleText->text(), "CHOOSE YOUR CONTROLS");
    // Tilt needs an accelerometer; the others stand side by side, centred on the popup.
    EXPECT_FALSE(popup->transform().Find("TiltButton")->gameObject().activeSelf());
    // Averages the x positions of the visible buttons: a centred row such as -150, -50, 50, 150
    // gives 0, while a gap kept for the hidden tilt button would shift the mean. Spacing is not
    // checked.
    float sum = 0;
    int shown = 0;
    for (const char* name : {"KeyboardButton", "GamepadButton", "JoystickButton", "ArrowsButton"}) {
        GameObject& button = popup->transform().Find(name)->gameObject();
        EXPECT_TRUE(button.activeSelf()) << name;
        sum += RectTransform::Of(button).anchoredPosition().x;
        ++shown;
    }
    EXPECT_NEAR(sum / float(shown), 0, 1e-3);
    ClickOn(*popup, "JoystickButton");
    EXPECT_EQ(settings->SelectedInput(), InputOptions::Wheel) << "the joystick button is the wheel";
    WaitUntilGone(popup);
    // The chain goes on with the welcome.
    popup = WaitForPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().name(), "TutorialSelectMission");
    EXPECT_EQ(popup->titleText->text(), "WELCOME ABOARD, CAPTAIN!");
}

TEST_F(TutorialPopups, EachStepShowsOnceAcrossConsoles) {
    SeenOnly({});
    // Collects names over both consoles, so a step shown again would add a fourth entry and fail
    // the comparison at the end.
    std::vector<std::string> shown;
    for (int console = 0; console < 2; ++console) {
        InGameInterface* hud = Console();
        ASSERT_NE(hud, nullptr);
        // Answers popups until none opens within the wait, which ends the chain for this console.
        for (TutorialPopup* popup; (popup = WaitForPopup()) != nullptr;) {
            shown.push_back(popup->gameObject().name());
            // The control choice is answered by picking a scheme, the other steps by their close
            // button.
            ClickOn(*popup, shown.back() == "TutorialControlSelect" ? "KeyboardButton" : "CloseButton");
            WaitUntilGone(popup);
        }
        EXPECT_TRUE(hud->buttonsAreEnabled) << "the console is free once the chain is done";
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"TutorialControlSelect", "TutorialSelectMission", "TutorialAcceleration"}))
        << "the second console shows none of them again; the rest wait for the voyage";
}

TEST_F(TutorialPopups, PauseResumesOrLeavesForTheTitleForgettingOnlyTheTutorial) {
    // Marking everything keeps the chain from opening popups of its own, and makes each CanShow
    // that is true later the work of the reset.
    for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
        status->MarkAsSeen(ShowOneTime(i));
    status->savedPlayerProperties.realGameTime = 120; // a voyage under way is progress
    // An empty scene is enough, as the test looks only at the scene and interface names given to
    // the loader.
    SceneManager::RegisterScene("Harbor", [](Scene&) {});
    InGameInterface* hud = Console();
    ASSERT_NE(hud, nullptr);
    loader->Load("TutorialPausePopup", hud);
    TutorialPopup* pause = WaitForPopup();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->mainText->text(), "THE TUTORIAL IS PAUSED.");
    ClickOn(*pause, "ResumeButton");
    WaitUntilGone(pause);
    EXPECT_TRUE(hud->buttonsAreEnabled);
    EXPECT_FALSE(status->CanShow(ShowOneTime::TutorialAnchor)) << "resuming forgets nothing";

    loader->Load("TutorialPausePopup", hud);
    pause = WaitForPopup();
    ASSERT_NE(pause, nullptr);
    ClickOn(*pause, "MainMenuButton");
    // No frame is stepped after the click, so the marks must already be cleared by the click
    // itself.
    for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
        EXPECT_TRUE(status->CanShow(ShowOneTime(i))) << ToString(ShowOneTime(i));
    EXPECT_TRUE(status->HasSave()) << "the voyage so far still counts: a new game asks first";
    // The reset is on disk, read by a tracker of its own.
    GameObject* probe = GameObject::Create("SaveProbe");
    // Reads the same folder into separate memory, so the marks held by `status` cannot satisfy
    // these checks.
    auto* saved = probe->AddComponent<GameStatusTracker>(status->DataFolder());
    ASSERT_TRUE(saved->LoadGameStatus());
    EXPECT_TRUE(saved->CanShow(ShowOneTime::TutorialControlSelect));
    EXPECT_EQ(loader->sceneToLoad, "Harbor");
    EXPECT_EQ(loader->interfaceToLoad, "TitleScreenInterface");
}

} // namespace
