/*
 * Checks the console's message box and speed boost button, then the console over a real sailing
 * scene. Texts go out through the static TriggerShowTextEvent; the console accepts or drops them
 * by priority, slides the box and runs a five second clock. The boost tests feed the console
 * through the fixture's Update and read back state, picture and pulse. HudSailingTest adds a
 * LevelManager, which remembers dock crossings and gives access to the input scheme.
 */
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "hud_fixture.h"
#include "input/generic_input.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "ship/speed_boost_manager.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_pulse.h"
#include "ui/hud/hud_shortcuts.h"
#include "ui/my_button.h"

namespace portolan::hud_testing {
namespace {

float BoxY(const InGameInterface& hud) {
    return hud.messageBox->transform().localPosition().y;
}

TEST_F(HudTest, HigherPriorityReplacesLowerIsDroppedAndTheBoxHidesFiveSecondsLater) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_FLOAT_EQ(BoxY(*hud), InGameInterface::kMessageHiddenY);
    InGameInterface::TriggerShowTextEvent("DOCK", 1, false, SoundNames::MessageBoard);
    Frames(30); // 0.5 s: the slide (0.2 s) is over
    EXPECT_TRUE(hud->boxMessageActive);
    EXPECT_NEAR(BoxY(*hud), InGameInterface::kMessageShownY, 0.01f);
    InGameInterface::TriggerShowTextEvent("FUEL", 1000, true, SoundNames::RadarWarning);
    Frames(60);
    // 100 is below 1000, so nothing of this message may take effect: not the text, the priority,
    // the sound, nor its false for the rescue button. The one RadarWarning counted is from FUEL.
    InGameInterface::TriggerShowTextEvent("SHALLOW", 100, false, SoundNames::RadarWarning);
    EXPECT_EQ(hud->messageText->text(), "FUEL");
    EXPECT_EQ(hud->currentPriority, 1000);
    EXPECT_EQ(Count(SoundNames::MessageBoard), 1);
    EXPECT_EQ(Count(SoundNames::RadarWarning), 1);
    EXPECT_TRUE(hud->sosButton->activeSelf());

    // 5 s after the second message the box slides away and priorities start from 0 again.
    Frames(60 * 4 - 10);
    EXPECT_TRUE(hud->boxMessageActive);
    Frames(40);
    EXPECT_FALSE(hud->boxMessageActive);
    EXPECT_EQ(hud->currentPriority, 0);
    EXPECT_NEAR(BoxY(*hud), InGameInterface::kMessageHiddenY, 0.01f);
    // Hiding leaves the rescue button as it was.
    EXPECT_TRUE(hud->sosButton->activeSelf());
    // Priority 1 gets through because hiding reset the current value to 0. Its false also puts the
    // rescue button away.
    InGameInterface::TriggerShowTextEvent("DOCK", 1, false, SoundNames::MessageBoard);
    EXPECT_EQ(hud->messageText->text(), "DOCK");
    EXPECT_FALSE(hud->sosButton->activeSelf());
}

TEST_F(HudTest, AnAcceptedMessageRestartsTheFiveSeconds) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    InGameInterface::TriggerShowTextEvent("A", 100, false, SoundNames::RadarWarning);
    Frames(60 * 4);
    // Equal priority is accepted. At 8 s the box is still out, though A's own time ended at 5 s;
    // 70 frames more make 310 since B, about 5.17 s, and it has closed.
    InGameInterface::TriggerShowTextEvent("B", 100, false, SoundNames::RadarWarning);
    Frames(60 * 4);
    EXPECT_TRUE(hud->boxMessageActive);
    Frames(70);
    EXPECT_FALSE(hud->boxMessageActive);
}

TEST_F(HudTest, TheBoxStaysOutWhileTheGameTimeStands) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    InGameInterface::TriggerShowTextEvent("PAUSED", 100, false, SoundNames::RadarWarning);
    Time::SetTimeScale(0);
    Frames(60 * 10);
    // The slide itself runs in real time, the hiding clock in game time.
    EXPECT_NEAR(BoxY(*hud), InGameInterface::kMessageShownY, 0.01f);
    EXPECT_TRUE(hud->boxMessageActive);
    Time::SetTimeScale(1);
    // The full five seconds are still to run, as none passed at time scale 0; 20 frames are
    // margin.
    Frames(60 * 5 + 20);
    EXPECT_FALSE(hud->boxMessageActive);
}

TEST_F(HudTest, SpeedBoostButtonFollowsItsStateTable) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    GameObject* holder = GameObject::Create("Boost");
    auto* boost = holder->AddComponent<SpeedBoostManager>();
    boost->SetGameStatus(status);
    boost->Initialize(false, SpeedBoostCategory::Coins);
    MyButton* button = hud->speedBoostButton.Get();
    auto* pulse = button->gameObject().GetComponent<HudPulse>();
    Image* image = hud->speedBoostButtonImage.Get();
    ASSERT_NE(image, nullptr);

    // A false canUse wins over ownership (first and last rows); then an unowned boost is offered
    // for sale, and for an owned one `active` decides. CannotUse and the owned, idle state share
    // the inactive picture and differ in the interactable flag and the pulse.
    struct Case {
        bool canUse, owned, active;
        SpeedBoostState state;
        bool interactive;
        const Sprite* picture;
        bool pulsing;
    } cases[] = {
        {false, false, false, SpeedBoostState::CannotUse, false, &hud->speedBoostInactiveSprite, false},
        {true, false, false, SpeedBoostState::NotBoughtCanUse, true, &hud->speedBoostToBuySprite, false},
        {true, true, false, SpeedBoostState::BoughtAndCanUseAndNotActive, true, &hud->speedBoostInactiveSprite, true},
        {true, true, true, SpeedBoostState::BoughtAndCanUseAndActive, true, &hud->speedBoostActiveSprite, false},
        {false, true, false, SpeedBoostState::CannotUse, false, &hud->speedBoostInactiveSprite, false},
    };
    for (const Case& c : cases) {
        boost->SetHasSpeedBoost(c.owned);
        // The manager's own permission, separate from the c.canUse handed to Update.
        boost->SetCanUseSpeedBoost(true);
        if (c.active) boost->ModifySpeedBoost();
        Update(*hud, 0, 1600, 100, c.canUse);
        EXPECT_EQ(hud->speedBoostState, c.state);
        EXPECT_EQ(hud->lastSpeedBoostState, c.state);
        EXPECT_EQ(button->interactable(), c.interactive) << int(c.state);
        EXPECT_EQ(image->sprite.texture, c.picture->texture) << int(c.state);
        EXPECT_EQ(pulse->IsPulsing(), c.pulsing) << int(c.state);
        // The active row comes straight after the pulsing one, so it shows that stopping the pulse
        // restores the scale to 1.
        if (!c.pulsing) {
            EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
        }
        // ModifySpeedBoost toggles: this second call switches the boost off so that the next row
        // starts idle.
        if (c.active) boost->ModifySpeedBoost();
    }
    // No sailing controller: the dock-area messages, which it remembers, are not shown.
    EXPECT_TRUE(messages.empty());
}

TEST_F(HudTest, SpeedBoostClickBuysOrSwitches) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    GameObject* holder = GameObject::Create("Boost");
    auto* boost = holder->AddComponent<SpeedBoostManager>();
    boost->SetGameStatus(status);
    boost->Initialize(true, SpeedBoostCategory::Coins);
    boost->SetCanUseSpeedBoost(true);
    Click("SpeedBoostButton");
    EXPECT_TRUE(boost->IsActive());
    Click("SpeedBoostButton");
    EXPECT_FALSE(boost->IsActive());
    // Without a boost the shop popup is asked for; it is not in this build, so the console stays.
    boost->SetHasSpeedBoost(false);
    LogCapture log;
    Click("SpeedBoostButton");
    EXPECT_TRUE(log.Contains("Popups/SpeedBoostPopup"));
    EXPECT_TRUE(hud->buttonsAreEnabled);
    EXPECT_FALSE(hud->popUpIsActive);
}

/// The console over the real sailing scene, for what the sailing controller remembers.
class HudSailingTest : public HudTest {
protected:
    // Settings and port go in before the scene loads, since the controller has to be initialised
    // one frame later. Additive loading keeps the root object and canvases of the base SetUp.
    void SetUp() override {
        HudTest::SetUp();
        SettingsProperties settings;
        settings.input = InputOptions::Keyboard;
        status->savedGameProperties.settings = settings;
        status->SetCurrentPort("Athens");
        RegisterSailingScene();
        ASSERT_NE(SceneManager::LoadSceneNow("Game", LoadSceneMode::Additive), nullptr);
        Frames(1);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsInitialized());
    }
    // Not null in a test body: a fatal failure in SetUp keeps the body from running.
    LevelManager* level = nullptr;
};

TEST_F(HudSailingTest, DockAreaMessagesShowOnceOnEachCrossing) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    level->CanUseSpeedBoostMessageShow = true;
    // The first pass sends the text and clears the flag; the other two find it cleared and stay
    // silent. The later loop does the same in reverse, so six updates give two messages.
    for (int i = 0; i < 3; ++i)
        Update(*hud, 0, 1600, 100, false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "DOCK AREA: NO SPEED BOOST");
    EXPECT_EQ(messages[0].priority, 1);
    EXPECT_FALSE(level->CanUseSpeedBoostMessageShow);
    for (int i = 0; i < 3; ++i)
        Update(*hud, 0, 1600, 100, true);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "OPEN SEA: SPEED BOOST AVAILABLE");
    EXPECT_TRUE(level->CanUseSpeedBoostMessageShow);
    EXPECT_EQ(Count(SoundNames::MessageBoard), 2);
}

TEST_F(HudSailingTest, AnchorButtonClickDropsTheAnchorThroughTheController) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    hud->SetAncoraButton(true);
    Click("AncoraButton");
    // The click leaves LevelComplete pending on the controller, and the check looks for that
    // scheduled call.
    EXPECT_TRUE(level->IsInvoking("LevelComplete"));
    EXPECT_EQ(Count(SoundNames::ButtonGenericTap), 1);
}

TEST_F(HudSailingTest, TheLightsKeyWorksUnderTheKeyboardSchemeToo) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    auto* keys = hud->gameObject().GetComponent<HudShortcuts>();
    auto* scheme = dynamic_cast<GenericInput*>(level->GetUserInput());
    ASSERT_NE(scheme, nullptr);
    // Both checks compare with this starting value, so it does not matter whether the lights begin
    // on or off.
    bool before = scheme->inputProperties.lightsOn;
    // The on-screen button does nothing under the keyboard scheme; the key does.
    Click("LightsButton");
    EXPECT_EQ(scheme->inputProperties.lightsOn, before);
    keys->ToggleLights();
    EXPECT_EQ(scheme->inputProperties.lightsOn, !before);
}

} // namespace
} // namespace portolan::hud_testing
