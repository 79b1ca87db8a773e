#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/screen_names.h"
#include "common/state_enums.h"
#include "input/acceleration_script.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "platform/ui/image.h"
#include "ui/generic_interface_controller.h"
#include "ui/hud/button_properties.h"
#include "ui/hud/consumable_properties.h"
#include "ui/hud/engine_properties.h"
#include "ui/hud/tutorial_chain.h"

namespace portolan {

class AccelerationScript;
class ISailingController;
class MyButton;
class RadarManager;
class SpeedBoostManager;
class Text;

/// The console shown while sailing: speed, the three engine levers with RPM and LED, hull and
/// fuel bars, the lights, anchor, radio and speed-boost buttons, the camera number and a sliding
/// message box. Button presses become requests to the sailing controller, the speed boost, the
/// radar and the popups. Any part of the game shows a message through onShowText.
class InGameInterface : public GenericInterfaceController {
public:
    /// Text, priority, whether the rescue button shows with it, and the sound to play once.
    using ShowText = Event<std::string, int, bool, SoundNames>;
    static inline ShowText onShowText;
    static void TriggerShowTextEvent(const std::string& txt, int priority, bool showSos, SoundNames name) {
        onShowText.Raise(txt, priority, showSos, name);
    }

    // Set by the template.
    Ref<Text> cameraNumberText;
    EngineProperties mainEngine, frontEngine, backEngine;
    Ref<Text> speedText;
    ConsumableProperties damageProperties, fuelProperties;
    std::vector<ButtonProperties> buttonsList;
    Ref<GameObject> arrowLeftButton, arrowRightButton, steeringWheelButton;
    Ref<MyButton> ancoraButton, radioButton, speedBoostButton;
    Sprite speedBoostToBuySprite, speedBoostInactiveSprite, speedBoostActiveSprite;
    Ref<GameObject> messageBox;
    Ref<Text> messageText;
    Ref<GameObject> sosButton;
    Ref<GameObject> sosButtonTesting;
    Ref<RadarManager> radarManager;

    // State.
    int currentPriority = 0;
    bool boxMessageActive = false;
    ButtonProperties lightsButton;
    bool hasLightsButton = false;
    Ref<Image> lightsButtonImage, speedBoostButtonImage;
    bool disableMainEngine = false;
    std::string filename, path;
    int screenshotIndex = 0;
    bool playRadioVoices = false;
    SpeedBoostState speedBoostState = SpeedBoostState::NotBoughtCanUse;
    SpeedBoostState lastSpeedBoostState = SpeedBoostState::BoughtAndCanUseAndActive;
    int lastAreaDockingVoiceNumber = 0, lastRadioVoiceNumber = 0;

    /// Local heights of the message box when shown and hidden, and its timings.
    static constexpr float kMessageShownY = 300;
    static constexpr float kMessageHiddenY = 800;
    static constexpr float kMessageSlideSeconds = 0.2f;
    static constexpr float kMessageSeconds = 5;
    static constexpr float kRadioLockSeconds = 8;
    static constexpr float kSecondDockingVoiceSeconds = 15;
    static constexpr float kScreenshotLoadDelay = 1;
    /// How long the share screen waits for a picture that never appears before giving up.
    static constexpr float kScreenshotLoadTimeout = 10;

    // Called by the sailing controller.
    void Initialize();
    /// The ship's RPM range, for the engine orders' share of full power.
    void SetEngineRanges(const EngineRanges& ranges) { engineRanges_ = ranges; }
    void UpdateInterface(float mainAcc, float frontAcc, float backAcc, float speed, float rpm, float frontRpm,
                         float backRpm, float _fuel, float _damage, bool canUseSpeedBoost, bool lightsOn);
    void UpdateInput(InputOptions input);
    AccelerationScript* GetMainEngienScript() const { return mainEngine.accScript.Get(); }
    AccelerationScript* GetFrontEngienScript() const { return frontEngine.accScript.Get(); }
    AccelerationScript* GetBackEngienScript() const { return backEngine.accScript.Get(); }
    void SetAncoraButton(bool val);
    void EnableMainEngine() { disableMainEngine = false; }
    void LevelComplete();
    void SelectMission();
    void RepairBoat();
    void RefuelBoat();
    void ShowDockingModePopup();
    /// Window positions (pixels, origin bottom-left) for the tutorial's pointing hand.
    Vector2 GetMainEnginePozition() const;
    Vector2 GetLeftEnginePoz() const;
    Vector2 GetRightEnginePoz() const;
    Vector2 GetAnchorButton() const;
    Vector2 GetSpeedBoostButton() const;
    Vector2 GetRadarPosition() const;

    /// Becoming active, after loading and whenever one of the console's popups closed.
    void MakeActions(bool resume);
    /// What the activation chain decides on: the player's marks, the popups present, the tilt.
    ChainInputs TutorialChainInputs() const;
    /// For a console that the sailing controller created itself, outside a change of screen (the
    /// scene was loaded without an interface): no transition will announce it, so it stops waiting
    /// for one and becomes active at once.
    void ActivateWithoutTransition();
    /// Lets the side levers take input again (the side-engines tutorial ends).
    void UnlockSideEngines();
    bool SideEnginesLocked() const { return sideEnginesLocked_; }

    // Screen life.
    void AllWasLoaded() override;
    void EnableButtons() override;
    void DisableButtons() override;
    void PopupWasClosed(std::string name) override;
    void PopupIsActive(GenericPopup* popup) override;
    void PerformClickActions(GameObject* button, int id) override;
    /// The console plays its own taps, only for the buttons that ask for one.
    void TapButtonSound() override {}
    /// The back key (Escape) pauses, as the pause button does.
    void BackButtonPresssed() override;
    void LateUpdate() override;
    /// Shows the controller's camera rig on the console and the photo overlay when it changed.
    void ShowCameraNumber();
    void OnDestroy() override;

    // Button hub and message event.
    void ButtonDown(GameObject* button, int id);
    void ButtonUp(GameObject* button, int id);
    void ShowTextMessage(std::string text, int priority, bool showSos, SoundNames sound);

    /// The next voice after a draw: the draw itself unless it repeats the last one, then the one
    /// after it, wrapping from `count` to 1.
    static int NextVoiceNumber(int draw, int last, int count);
    /// The full path the next screenshot is written to.
    std::string ScreenshotPath() const { return path + "/" + filename; }
    bool ShareScreenVisible() const;
    bool IsInitialized() const { return initialized_; }

private:
    EngineRanges engineRanges_;
    EngineOrderWords orderWords_;
    ISailingController* Level() const;
    SpeedBoostManager* SpeedBoost() const;
    void Tap();
    /// The sailing scene is in its first-berth tutorial state.
    bool FirstBerthRunning() const;
    /// Opens a popup over the console; `pause` pauses the game once the popup really opened.
    bool OpenPopup(PopupNames popup, bool pause);
    /// A tutorial popup that the game can show now: not seen and present in this build.
    bool TutorialCanShow(ShowOneTime item) const;
    /// The popup that a one-time item stands for; none for the items that only change a popup.
    static std::optional<PopupNames> TutorialPopupOf(ShowOneTime item);
    /// One bit per one-time item whose popup this build has (or that needs none).
    uint32_t TutorialTemplates() const;
    /// Opens the item's popup over the console and marks the item seen; false when it did not open.
    bool OpenTutorial(ShowOneTime item);
    /// Carries out one step of the activation chain; false when nothing opened.
    bool RunTutorialStep(ChainStep step);
    void UpdateSpeedBoostButton(bool canUseSpeedBoost);
    void ApplySpeedBoostState(SpeedBoostState state);
    void ShowDockAreaMessage(const char* textId);
    /// Pauses and leaves for the harbour (or the tutorial's pause screen); false when that screen
    /// is not part of this build and sailing simply goes on.
    bool PauseAndLeave();
    void PlayRadioVoice();
    void PlayAreaDockingVoice();
    void TakeScreenshot();
    void ShareScreenshotFile();
    void SaveScreenshot();
    void DiscardScreenshot();
    void ShowPhotoScreens(bool shareScreen);
    GameObject* ShareScreen();
    GameObject* PhotoScreen() const;
    void SlideMessageBox(float y, int ease);
    Routine HideMessageRoutine();
    Routine CaptureRoutine(std::string file);
    void SetSlidersInteractable(bool main, bool sides);
    static Vector2 ScreenCentre(const GameObject* object);
    static Vector2 ScreenCentre(const Component* component);

    bool initialized_ = false;
    int cameraNumber_ = 1;
    bool sideEnginesLocked_ = false;
    /// The first speed-boost popup is open; once it closes with a boost bought, its tutorial follows.
    bool useSpeedBoostTutorialPending_ = false;
    mutable bool tutorialTemplatesKnown_ = false;
    mutable uint32_t tutorialTemplates_ = 0;
    RoutineId hideRoutine_ = 0;
    RoutineId captureRoutine_ = 0;
};

} // namespace portolan
