/*
 * Exercises the console's buttons and the popups behind them, raising clicks by object name rather
 * than with a pointer. Tests read the console's public fields, the recorded `sounds` and the
 * captured log to see what a click did. Frames steps the game at 60 frames to the second for the
 * timed locks and voices, while RunUntil waits for screens that take several frames to open or
 * close. A test that needs a popup registers its template first.
 */
#include "hud_fixture.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "ui/generic_popup.h"
#include "ui/hud/help_overlay.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_pulse.h"
#include "ui/hud/hud_shortcuts.h"
#include "ui/my_button.h"

namespace portolan::hud_testing {
namespace {

TEST_F(HudTest, AnchorButtonIsTintedAndPulsesOnlyWhileItMayBeUsed) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    MyButton* anchor = hud->ancoraButton.Get();
    auto* image = anchor->gameObject().GetComponent<Image>();
    auto* pulse = anchor->gameObject().GetComponent<HudPulse>();
    hud->SetAncoraButton(false);
    EXPECT_FALSE(anchor->interactable());
    EXPECT_EQ(image->color, Color::White());
    hud->SetAncoraButton(true);
    EXPECT_TRUE(anchor->interactable());
    EXPECT_EQ(image->color, Color::FromBytes(241, 51, 51));
    EXPECT_TRUE(pulse->IsPulsing());
    hud->SetAncoraButton(false);
    EXPECT_FALSE(pulse->IsPulsing());
    EXPECT_EQ(image->color, Color::White());
    // Locked for the tutorial: the anchor ignores the controller until the lock is lifted.
    hud->disableMainEngine = true;
    hud->SetAncoraButton(true);
    EXPECT_FALSE(anchor->interactable());
    hud->EnableMainEngine();
    hud->SetAncoraButton(true);
    EXPECT_TRUE(anchor->interactable());
}

TEST_F(HudTest, VoiceNumbersNeverRepeatTheLastOne) {
    // A draw equal to the last number moves on by one, and a result past `count` becomes 1: {3, 3,
    // 7} gives 4, while {7, 7, 7} steps to 8 and comes back as 1. A different draw in range stays
    // as it is, so {2, 5, 7} gives 2. A last of 0 matches no voice, and {9, 3, 7} shows that a
    // draw beyond the count also ends at 1.
    struct Case {
        int draw, last, count, expected;
    } cases[] = {{7, 7, 7, 1}, {3, 3, 7, 4}, {2, 5, 7, 2}, {4, 4, 4, 1}, {1, 0, 4, 1}, {9, 3, 7, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(InGameInterface::NextVoiceNumber(c.draw, c.last, c.count), c.expected)
            << c.draw << " after " << c.last;
}

TEST_F(HudTest, RadioPlaysOneVoiceAndStaysLockedForEightSeconds) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // Counts by enum value, so RadioVoice_1 to RadioVoice_7 must stay consecutive, with no other
    // sound between them.
    auto radioVoices = [this] {
        int n = 0;
        for (SoundNames s : sounds)
            n += int(s) >= int(SoundNames::RadioVoice_1) && int(s) <= int(SoundNames::RadioVoice_7);
        return n;
    };
    int last = 0;
    for (int round = 0; round < 6; ++round) {
        sounds.clear();
        Click("RadioButton");
        ASSERT_EQ(radioVoices(), 1);
        // Turns the enum value into the 1-based number the console keeps: RadioVoice_3 is 2 above
        // RadioVoice_1, plus 1 gives 3. The voice has to be the last sound the click records.
        int voice = int(sounds.back()) - int(SoundNames::RadioVoice_1) + 1;
        EXPECT_NE(voice, last);
        EXPECT_EQ(voice, hud->lastRadioVoiceNumber);
        last = voice;
        EXPECT_TRUE(hud->playRadioVoices);
        EXPECT_FALSE(hud->radioButton->interactable());
        // A second press inside the 8 s is ignored.
        Click("RadioButton");
        EXPECT_EQ(radioVoices(), 1);
        // 450 frames are 7.5 s, still inside the lock; the 40 that follow make 490, about 8.17 s,
        // just past it. The lock must be over before the next round, whose click expects a voice.
        Frames(60 * 8 - 30);
        EXPECT_TRUE(hud->playRadioVoices);
        Frames(40);
        EXPECT_FALSE(hud->playRadioVoices);
        EXPECT_TRUE(hud->radioButton->interactable());
    }
}

TEST_F(HudTest, ButtonsWithoutTheirScreensLeaveTheConsoleAsItIs) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    LogCapture log;
    Click("RadarButton");
    EXPECT_TRUE(log.Contains("Popups/MapPopup"));
    InGameInterface::TriggerShowTextEvent("OUT OF FUEL", 1000, true, SoundNames::RadarWarning);
    Click("SosButton");
    EXPECT_TRUE(log.Contains("Popups/SOSPopup"));
    // With no popup to close, nothing would switch the console back on, so a failed load must
    // leave both flags alone.
    EXPECT_TRUE(hud->buttonsAreEnabled);
    EXPECT_FALSE(hud->popUpIsActive);
    // The help button is the chart's own and the lights belong to the control scheme: no tap here.
    sounds.clear();
    Click("HelpButton");
    Click("LightsButton");
    EXPECT_TRUE(sounds.empty());
}

// The base class handles the click first, then CloseButton closes the popup, so a test can finish
// it with Click("CloseButton").
class ClosingPopup : public GenericPopup {
public:
    void PerformClickActionsPopup(GameObject* button, int id) override {
        GenericPopup::PerformClickActionsPopup(button, id);
        if (button->name() == "CloseButton") ClosePopup(true);
    }
};

// Takes the bare name and adds the "Popups/" prefix itself. Call it before the console asks for
// that popup.
void RegisterPopup(const std::string& name) {
    Resources::RegisterTemplate("Popups/" + name, [](GameObject& r) {
        ScreenTemplates::SetupPopupRoot(r, {600, 400});
        ScreenTemplates::AddButton(r, "CloseButton", {0.5f, 0}, {0, 80}, {300, 90}, "CLOSE");
        r.AddComponent<ClosingPopup>();
    });
}

TEST_F(HudTest, ClosingTheJobPopupOpensTheIncomeOverviewEveryFourthJob) {
    RegisterPopup("LevelCompletePopup");
    RegisterPopup("IncomeOverviewPopup");
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // 3 is no multiple of 4, so its popup returns straight to the console; 4 and 8 go on to the
    // overview, 8 showing that the rule repeats. The rounds share one console, so each must end
    // with its buttons enabled again.
    for (int jobs : {3, 4, 8}) {
        status->SetJobsDone(jobs);
        hud->LevelComplete();
        EXPECT_FALSE(hud->buttonsAreEnabled);
        // The popup can be current before it takes clicks, so the close waits for its own
        // buttonsAreEnabled.
        ASSERT_TRUE(RunUntil([] {
            GameObject* p = AssetsLoaderManager::CurrentPopUp();
            return p && p->GetComponent<GenericPopup>()->buttonsAreEnabled;
        }));
        Click("CloseButton");
        bool overview = jobs % 4 == 0;
        ASSERT_TRUE(RunUntil([&] {
            GameObject* p = AssetsLoaderManager::CurrentPopUp();
            return overview ? p && p->name() == "IncomeOverviewPopup" : hud->buttonsAreEnabled;
        })) << jobs;
        EXPECT_EQ(hud->buttonsAreEnabled, !overview) << jobs;
        if (overview) {
            ASSERT_TRUE(RunUntil([] {
                GameObject* p = AssetsLoaderManager::CurrentPopUp();
                return p && p->GetComponent<GenericPopup>()->buttonsAreEnabled;
            }));
            Click("CloseButton");
            ASSERT_TRUE(RunUntil([&] { return hud->buttonsAreEnabled; })) << jobs;
        }
    }
}

TEST_F(HudTest, AfterTheDockingChoiceTheHarbourSpeaksNowAndFifteenSecondsLater) {
    RegisterPopup("DockingModePopup");
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // `sounds` is not cleared in this test, so the expected totals run 1, 1, 2. AreaDocking_1 to
    // AreaDocking_4 must be consecutive enum values.
    auto dockingVoices = [this] {
        int n = 0;
        for (SoundNames s : sounds)
            n += int(s) >= int(SoundNames::AreaDocking_1) && int(s) <= int(SoundNames::AreaDocking_4);
        return n;
    };
    hud->ShowDockingModePopup();
    ASSERT_TRUE(RunUntil([] {
        GameObject* p = AssetsLoaderManager::CurrentPopUp();
        return p && p->GetComponent<GenericPopup>()->buttonsAreEnabled;
    }));
    Click("CloseButton");
    ASSERT_TRUE(RunUntil([&] { return hud->buttonsAreEnabled; }));
    EXPECT_EQ(dockingVoices(), 1);
    int first = hud->lastAreaDockingVoiceNumber;
    // After 14 s the second voice is still to come, and 2 s more takes the clock to 16 s, so the
    // two checks bracket the 15 s delay.
    Frames(60 * 14);
    EXPECT_EQ(dockingVoices(), 1);
    Frames(60 * 2);
    EXPECT_EQ(dockingVoices(), 2);
    EXPECT_NE(hud->lastAreaDockingVoiceNumber, first);
}

TEST_F(HudTest, KeysClickTheirButtonsOnlyWhenTheButtonsCouldBeClicked) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    auto* keys = hud->gameObject().GetComponent<HudShortcuts>();
    ASSERT_NE(keys, nullptr);
    std::vector<std::string> clicked;
    SubscriptionId id =
        UserInputManager::onButtonClick.Subscribe([&](GameObject* b, int) { clicked.push_back(b->name()); });
    EXPECT_TRUE(keys->Press("CameraButton"));
    EXPECT_TRUE(keys->Press("HornButton"));
    // The anchor only drops once the controller allows it.
    hud->SetAncoraButton(false);
    EXPECT_FALSE(keys->Press("AncoraButton"));
    hud->SetAncoraButton(true);
    EXPECT_TRUE(keys->Press("AncoraButton"));
    hud->DisableButtons();
    EXPECT_FALSE(keys->Press("CameraButton"));
    UserInputManager::onButtonClick.Unsubscribe(id);
    // Five presses give three clicks: the anchor press made while it was off and the camera press
    // after DisableButtons must raise no event, besides returning false.
    EXPECT_EQ(clicked, (std::vector<std::string>{"CameraButton", "HornButton", "AncoraButton"}));
    // No sailing scene, no rig to change: the number is the controller's, not a count of presses.
    EXPECT_EQ(hud->cameraNumberText->text(), "1");

    auto* chart = FindObjectOfType<HelpOverlay>(true);
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->IsShown());
    chart->Toggle();
    EXPECT_TRUE(chart->IsShown());
    bool listsLights = false;
    for (const auto& [key, action] : HelpOverlay::KeyChart())
        listsLights |= key == "L";
    EXPECT_TRUE(listsLights);
    bool listsStart = false;
    for (const auto& [pad, action] : HelpOverlay::GamepadChart())
        listsStart |= pad == "Start" && action == TextLoaderManager::GetText("KeyPause");
    EXPECT_TRUE(listsStart) << "Start pauses, named in the player's language";
}

TEST_F(HudTest, AConsoleMadeOutsideAScreenChangeCanStillBecomeActive) {
    // The sailing controller builds the console itself when the scene came without an interface.
    GameObject* canvas = Named("InterfaceCanvas");
    // Goes round the loader, so no transition switches this console on. Initialize and five frames
    // leave its buttons disabled; ActivateWithoutTransition is the step that enables them.
    GameObject* made = Resources::Instantiate(HudLayout::kInterfacePath, &canvas->transform());
    ASSERT_NE(made, nullptr);
    auto* hud = made->GetComponent<InGameInterface>();
    hud->Initialize();
    Frames(5);
    EXPECT_FALSE(hud->buttonsAreEnabled);
    hud->ActivateWithoutTransition();
    EXPECT_TRUE(hud->buttonsAreEnabled);
    std::vector<std::string> clicked;
    SubscriptionId id =
        UserInputManager::onButtonClick.Subscribe([&](GameObject* b, int) { clicked.push_back(b->name()); });
    Click("CameraButton");
    UserInputManager::onButtonClick.Unsubscribe(id);
    EXPECT_EQ(clicked, std::vector<std::string>{"CameraButton"});
    // A later change of screen does not run it a second time.
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
    AssetsLoaderManager::TriggerInterfaceWasLoadedEvent();
    EXPECT_TRUE(hud->buttonsAreEnabled);
}

TEST_F(HudTest, PauseGoesToTheHarborAndStopsTakingClicksOnlyWhenTheHarborExists) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    LogCapture log;
    Click("PauseButton");
    EXPECT_TRUE(log.Contains("Interfaces/HarborInterface"));
    EXPECT_TRUE(hud->buttonsAreEnabled);
    // The back key (Escape) pauses the same way, and stays live while there is nowhere to go.
    UserInputManager::TriggerBackButtonPressedEvent();
    UserInputManager::TriggerBackButtonPressedEvent();
    // One pause click and two back presses, each logging the missing screen once.
    EXPECT_EQ(log.Count("Interfaces/HarborInterface"), 3);
    EXPECT_TRUE(hud->buttonsAreEnabled);
    Resources::RegisterTemplate("Interfaces/HarborInterface", [](GameObject& r) {
        ScreenTemplates::SetupInterfaceRoot(r, false);
        r.AddComponent<GenericInterfaceController>();
    });
    Click("PauseButton");
    // No frame has run since the click: the console stops taking clicks at the press, not when the
    // harbour screen arrives.
    EXPECT_FALSE(hud->buttonsAreEnabled);
    // Four taps: two PauseButton clicks and two back presses, failed attempts included.
    EXPECT_EQ(Count(SoundNames::ButtonGenericTap), 4);
    ASSERT_TRUE(RunUntil([&] {
        GameObject* current = loader->GetCurrentInterface();
        return current && current->name() == "HarborInterface";
    }));
}

} // namespace
} // namespace portolan::hud_testing
