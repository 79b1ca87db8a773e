/*
 * Runs the console shown while sailing. UpdateInterface receives the ship's values and writes them
 * to the gauges, and clicks arrive in PerformClickActions, which picks the action by button name.
 * MakeActions is the hub for tutorials: after loading and after a popup closes it opens the next
 * step, or else resumes the game and enables the controls. popUpIsActive ties these together,
 * since OpenPopup relies on it to tell success and MakeActions stands back while it is set. The
 * message box and the screenshots run as coroutines beside this.
 */
#include "ui/hud/in_game_interface.h"

#include <cstdio>
#include <optional>

#include "input/acceleration_script.h"
#include "input/user_input_manager.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ship/damage_manager.h"
#include "ship/fuel_manager.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_popup.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_pulse.h"
#include "ui/hud/hud_texts.h"
#include "ui/hud/make_screenshot.h"
#include "ui/hud/share_screenshot.h"
#include "ui/i_sailing_controller.h"
#include "ui/my_button.h"
#include "ui/radar/radar_manager.h"
#include "ui/tween_manager.h"
#include "ui/ui_sounds.h"

namespace portolan {
namespace {

constexpr const char* kShareScreenName = "ShareScreenshot";
constexpr const char* kPhotoScreenName = "MakeScreenshot";
constexpr const char* kMessageTween = "MessageBoxSlide";

// Numbers count from 1 and the voices must be consecutive in the enum: number 1 gives first
// itself, number 3 gives first + 2.
SoundNames Voice(SoundNames first, int number) {
    return SoundNames(int(first) + number - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Life

void InGameInterface::Initialize() {
    // A second call must not subscribe the handlers twice, or each event would be handled twice.
    if (initialized_) return;
    initialized_ = true;
    onShowText.Subscribe(this, &InGameInterface::ShowTextMessage);
    UserInputManager::onButtonDown.Subscribe(this, &InGameInterface::ButtonDown);
    UserInputManager::onButtonUp.Subscribe(this, &InGameInterface::ButtonUp);

    for (const ButtonProperties& entry : buttonsList)
        if (entry.button && entry.button->gameObject().name().find("Lights") != std::string::npos) {
            // The first button with "Lights" anywhere in its name is taken. The entry is copied,
            // so later changes to buttonsList do not reach it, and hasLightsButton tells whether
            // the copy may be used.
            lightsButton = entry;
            hasLightsButton = true;
            lightsButtonImage = entry.FaceImage();
            break;
        }
    if (speedBoostButton) speedBoostButtonImage = speedBoostButton->gameObject().GetComponent<Image>();

    if (mainEngine.name) mainEngine.name->SetText(TextLoaderManager::GetText("Main"));
    if (frontEngine.name) frontEngine.name->SetText(TextLoaderManager::GetText("Front"));
    if (backEngine.name) backEngine.name->SetText(TextLoaderManager::GetText("Back"));
    if (damageProperties.name) damageProperties.name->SetText(TextLoaderManager::GetText("Damage"));
    if (fuelProperties.name) fuelProperties.name->SetText(TextLoaderManager::GetText("Fuel"));
    orderWords_.ahead = TextLoaderManager::GetText("EngineAhead");
    orderWords_.astern = TextLoaderManager::GetText("EngineAstern");
    orderWords_.stop = TextLoaderManager::GetText("EngineStop");
    orderWords_.port = TextLoaderManager::GetText("ThrusterPort");
    orderWords_.starboard = TextLoaderManager::GetText("ThrusterStarboard");

    // The sailing controller has no testing mode in this game, so the rescue test stays hidden.
    if (sosButtonTesting) sosButtonTesting->SetActive(false);

    if (TutorialCanShow(ShowOneTime::TutorialSideEngines)) {
        // The flag outlasts the two calls below: EnableButtons switches the levers back on after
        // popups and leaves the side ones off while it is set.
        sideEnginesLocked_ = true;
        if (AccelerationScript* s = GetFrontEngienScript()) s->DisableInput();
        if (AccelerationScript* s = GetBackEngienScript()) s->DisableInput();
    }
    // Tilt needs neither wheel nor arrows, so both start hidden until UpdateInput is called with
    // another scheme.
    UpdateInput(InputOptions::Tilt);
}

void InGameInterface::AllWasLoaded() {
    GenericInterfaceController::AllWasLoaded();
    MakeActions(true);
}

void InGameInterface::OnDestroy() {
    // Delayed calls capture this and the static events keep it as a subscriber, so both must be
    // released before the object goes.
    StopAllCoroutines();
    CancelInvoke();
    onShowText.Unsubscribe(this, &InGameInterface::ShowTextMessage);
    UserInputManager::onButtonDown.Unsubscribe(this, &InGameInterface::ButtonDown);
    UserInputManager::onButtonUp.Unsubscribe(this, &InGameInterface::ButtonUp);
    ShareSheet::ReapFinished();
    GenericInterfaceController::OnDestroy();
}

ISailingController* InGameInterface::Level() const {
    return ISailingController::Current();
}

SpeedBoostManager* InGameInterface::SpeedBoost() const {
    if (ISailingController* level = Level())
        if (SpeedBoostManager* sb = level->GetSpeedBoostManager()) return sb;
    // Without a sailing controller, or when it has no manager, the cached instance answers; the
    // result can still be null, and callers check for it.
    return SpeedBoostManager::CachedInstance();
}

bool InGameInterface::FirstBerthRunning() const {
    ISailingController* level = Level();
    return level && level->tutorialIsActive;
}

void InGameInterface::Tap() {
    UiSounds::Play(SoundNames::ButtonGenericTap);
}

std::optional<PopupNames> InGameInterface::TutorialPopupOf(ShowOneTime item) {
    // Two items only change another popup (the first job list, the first speed-boost popup); the
    // others are named after the popup that they stand for.
    if (item == ShowOneTime::CloseButtonSelectmission || item == ShowOneTime::TutorialUseSpeedboost)
        return std::nullopt;
    return Parse<PopupNames>(ToString(item));
}

bool InGameInterface::TutorialCanShow(ShowOneTime item) const {
    GameStatusTracker* status = const_cast<InGameInterface*>(this)->GameStatus();
    // Two conditions must hold: the player's state still allows the item, and its bit is set in
    // the template mask. Without a player state nothing is shown.
    if (!status || !status->CanShow(item)) return false;
    // A tutorial step whose popup is not part of this build is passed over rather than locking
    // the controls it would explain.
    return (TutorialTemplates() & TutorialBit(item)) != 0;
}

uint32_t InGameInterface::TutorialTemplates() const {
    // The templates are registered with the scene, before any console exists; looked up once so
    // that the per-frame speed-boost check builds no resource paths.
    if (!tutorialTemplatesKnown_) {
        // Marked known before the scan, so the lookup runs once for this console, and a template
        // registered later is not noticed.
        tutorialTemplatesKnown_ = true;
        tutorialTemplates_ = 0;
        for (int i = 0; i < kEnumCount<ShowOneTime>; ++i) {
            // Items without a popup of their own have no template that could be absent, so their
            // bit is set as well.
            std::optional<PopupNames> popup = TutorialPopupOf(ShowOneTime(i));
            if (!popup ||
                Resources::HasTemplate(std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(*popup))))
                tutorialTemplates_ |= TutorialBit(ShowOneTime(i));
        }
    }
    return tutorialTemplates_;
}

ChainInputs InGameInterface::TutorialChainInputs() const {
    ChainInputs in;
    if (GameStatusTracker* status = const_cast<InGameInterface*>(this)->GameStatus()) {
        const uint32_t present = TutorialTemplates();
        for (int i = 0; i < kEnumCount<ShowOneTime>; ++i) {
            const uint32_t bit = TutorialBit(ShowOneTime(i));
            // An item gets at most one of the two bits: seen when the player's state no longer
            // allows it, showable when it is allowed and its template exists. An allowed item
            // without a template gets neither, which lets the chain tell it from one already done.
            if (!status->CanShow(ShowOneTime(i)))
                in.seen |= bit;
            else if (present & bit)
                in.showable |= bit;
        }
        const auto& settings = status->savedGameProperties.settings;
        // With no settings loaded, tilt counts as not selected.
        in.tiltSelected = settings && settings->input == InputOptions::Tilt;
    }
    // Without a sailing scene there is nothing to take the tilt origin.
    ISailingController* level = Level();
    in.tiltCalibrated = !level || level->tiltCalibrated;
    return in;
}

bool InGameInterface::OpenTutorial(ShowOneTime item) {
    std::optional<PopupNames> popup = TutorialPopupOf(item);
    // Opened without a pause here; a step that should stop the game is paused by its caller. False
    // tells the caller that no popup is up and it must carry on by itself.
    if (!popup || !OpenPopup(*popup, false)) {
        Log::Warning(std::string("InGameInterface: the tutorial popup ") + std::string(ToString(item)) +
                     " did not open; sailing goes on.");
        return false;
    }
    // The skip is marked by its popup once the ship has been put beside the berth: marked on
    // opening, a restart with the popup still open would save the mark without the skip, and the
    // player would sail the whole way.
    if (item != ShowOneTime::TutorialSkipTime)
        if (GameStatusTracker* status = GameStatus()) status->MarkAsSeen(item);
    return true;
}

bool InGameInterface::OpenPopup(PopupNames popup, bool pause) {
    AssetsLoaderManager* loader = AssetsLoader();
    if (!loader) {
        Log::Warning("InGameInterface: no screen loader to open " + std::string(ToString(popup)) + ".");
        return false;
    }
    loader->Load(std::string(ToString(popup)), this);
    // The loader tells the console through PopupIsActive when the popup really exists.
    bool opened = popUpIsActive && AssetsLoaderManager::CurrentPopUp() &&
                  AssetsLoaderManager::CurrentPopUp()->name() == ToString(popup);
    // The pause waits for proof that the popup is there: pausing after a failed load would stop
    // the game with nothing on screen to resume it.
    if (opened && pause)
        if (ISailingController* level = Level()) level->GamePause();
    return opened;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void InGameInterface::UpdateInterface(float mainAcc, float frontAcc, float backAcc, float speed, float rpm,
                                      float frontRpm, float backRpm, float _fuel, float _damage, bool canUseSpeedBoost,
                                      bool lightsOn) {
    if (Text* t = speedText.Get()) {
        std::string text = HudTexts::SpeedText(speed, HudTexts::CurrentMetric(GameStatus()));
        // The text is replaced only when it differs, so a steady speed does not reset the same
        // string on each call.
        if (t->text() != text) t->SetText(std::move(text));
    }
    mainEngine.Show(mainAcc, rpm, engineRanges_, orderWords_);
    frontEngine.Show(frontAcc, frontRpm, engineRanges_, orderWords_);
    backEngine.Show(backAcc, backRpm, engineRanges_, orderWords_);

    DamageManager* damage = DamageManager::Instance();
    FuelManager* fuel = FuelManager::Instance();
    // While the managers do not exist, the tracker's default maxima keep the gauges on a usable
    // scale.
    damageProperties.Show(_damage, damage ? damage->MaxLife() : GameStatusTracker::maxLife);
    fuelProperties.Show(_fuel, fuel ? fuel->MaxFuel() : GameStatusTracker::maxFuel);

    if (hasLightsButton) lightsButton.ShowPicture(lightsOn);
    UpdateSpeedBoostButton(canUseSpeedBoost);
}

void InGameInterface::UpdateSpeedBoostButton(bool canUseSpeedBoost) {
    // The branches below are in order of precedence and the first match decides. A ship that may
    // not boost is settled before either tutorial is considered, and the first voyage is ruled out
    // before ownership matters.
    GameStatusTracker* status = GameStatus();
    SpeedBoostManager* boost = SpeedBoost();
    if (!canUseSpeedBoost) {
        speedBoostState = SpeedBoostState::CannotUse;
    } else if (status && status->ActiveMission() && TutorialCanShow(ShowOneTime::TutorialSkipTime)) {
        // Not marked while it is open: it waits for whatever popup is up, itself included.
        if (!popUpIsActive && !AssetsLoaderManager::CurrentPopUp() && OpenTutorial(ShowOneTime::TutorialSkipTime))
            if (ISailingController* level = Level()) level->GamePause();
        // The button keeps its last state while the skip step is due. The step is not marked on
        // opening, so this branch can be reached on many calls, and the popup checks above stop it
        // from opening twice.
        return;
    } else if (status && !status->CanShow(ShowOneTime::TutorialAnchor) && !FirstBerthRunning() &&
               TutorialCanShow(ShowOneTime::TutorialBuySpeedboost)) {
        // After the anchor, and once the first job is complete: the licence comes first.
        if (OpenTutorial(ShowOneTime::TutorialBuySpeedboost))
            if (ISailingController* level = Level()) level->GamePause();
    } else if (FirstBerthRunning()) {
        // The first voyage is skipped by its own tutorial step; boosts are for sale after the
        // first berth.
        speedBoostState = SpeedBoostState::CannotUse;
    } else if (!boost || !boost->HasSpeedBoost()) {
        speedBoostState = SpeedBoostState::NotBoughtCanUse;
    } else {
        speedBoostState = boost->IsActive() ? SpeedBoostState::BoughtAndCanUseAndActive
                                            : SpeedBoostState::BoughtAndCanUseAndNotActive;
    }
    // Only a change is applied, because applying also rewrites the picture and may post a dock
    // message. A tutorial branch that set no state normally ends here too.
    if (speedBoostState == lastSpeedBoostState) return;
    ApplySpeedBoostState(speedBoostState);
    lastSpeedBoostState = speedBoostState;
}

void InGameInterface::ApplySpeedBoostState(SpeedBoostState state) {
    MyButton* button = speedBoostButton.Get();
    // The pulse component is optional; without it, show resets the scale itself whenever no
    // pulsing is wanted.
    HudPulse* pulse = button ? button->gameObject().GetComponent<HudPulse>() : nullptr;
    Image* image = speedBoostButtonImage.Get();
    auto show = [&](bool interactive, const Sprite& picture, bool pulsing) {
        if (button) button->SetInteractable(interactive);
        if (image) image->sprite = picture;
        if (pulse)
            pulse->SetPulsing(pulsing);
        else if (button && !pulsing)
            button->transform().SetLocalScale(Vector3(1, 1, 1));
    };
    ISailingController* level = Level();
    switch (state) {
    case SpeedBoostState::CannotUse:
        show(false, speedBoostInactiveSprite, false);
        // The flag on the controller makes the two dock messages alternate: this one needs it set
        // and clears it, while "DockAreaCleared" needs it clear and sets it. Entering the same
        // state again therefore does not repeat a message.
        if (level && level->CanUseSpeedBoostMessageShow) {
            level->CanUseSpeedBoostMessageShow = false;
            ShowDockAreaMessage("DockArea");
        }
        break;
    case SpeedBoostState::NotBoughtCanUse:
        show(true, speedBoostToBuySprite, false);
        if (level && !level->CanUseSpeedBoostMessageShow) {
            level->CanUseSpeedBoostMessageShow = true;
            ShowDockAreaMessage("DockAreaCleared");
        }
        break;
    case SpeedBoostState::BoughtAndCanUseAndNotActive:
        show(true, speedBoostInactiveSprite, true);
        break;
    case SpeedBoostState::BoughtAndCanUseAndActive:
        show(true, speedBoostActiveSprite, false);
        break;
    }
}

void InGameInterface::ShowDockAreaMessage(const char* textId) {
    TriggerShowTextEvent(TextLoaderManager::GetText(textId), 1, false, SoundNames::MessageBoard);
}

void InGameInterface::UpdateInput(InputOptions input) {
    // The wheel and the arrows exclude each other, and any other scheme hides both.
    bool wheel = input == InputOptions::Wheel;
    bool arrows = input == InputOptions::Arrows;
    if (arrowLeftButton) arrowLeftButton->SetActive(arrows);
    if (arrowRightButton) arrowRightButton->SetActive(arrows);
    if (steeringWheelButton) steeringWheelButton->SetActive(wheel);
}

void InGameInterface::ShowCameraNumber() {
    // The controller's rig, not a count of presses: it wraps with the rigs and follows a change of
    // ship or a rig chosen at the start.
    ISailingController* level = Level();
    const int nr = level ? level->CameraNumber() : 0;
    // A number of at least 1 can only have come from a controller, so level is not null below this
    // line. The comparison with the last number keeps the call from LateUpdate cheap.
    if (nr < 1 || nr == cameraNumber_) return;
    cameraNumber_ = nr;
    if (cameraNumberText) cameraNumberText->SetText(std::to_string(nr));
    level->SetCameraNumberOnScreenshot(nr);
    if (GameObject* photo = PhotoScreen())
        if (auto* overlay = photo->GetComponent<MakeScreenshot>()) overlay->SetCameraNumberText(nr);
}

void InGameInterface::LateUpdate() {
    ShowCameraNumber();
    // Tweens move the message box's transform; the layout follows it through the anchored position.
    if (GameObject* box = messageBox.Get()) {
        RectTransform& rect = RectTransform::Of(*box);
        Vector3 p = box->transform().localPosition();
        // Written only when the two differ, so a box at rest does not have its layout position set
        // every frame.
        if (rect.anchoredPosition() != Vector2(p.x, p.y)) rect.SetAnchoredPosition(Vector2(p.x, p.y));
    }
    // The wheel scheme reads the wheel's centre on screen from its world position.
    if (GameObject* wheel = steeringWheelButton.Get(); wheel && wheel->activeInHierarchy()) {
        RectTransform& rect = RectTransform::Of(*wheel);
        // Before the first layout the rectangle has no usable screen transform, so the wheel's
        // position is left alone until then.
        if (rect.laidOut()) {
            // Local (0, 0) is the rectangle's pivot, which falls on the wheel's centre when the
            // pivot is in the middle.
            Vector2 c = rect.localToScreen().Apply(Vector2(0, 0));
            Vector3 wanted(c.x, c.y, 0);
            if (wheel->transform().position() != wanted) wheel->transform().SetPosition(wanted);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Becoming active

void InGameInterface::MakeActions(bool resume) {
    // Nothing is lost by leaving here: when the popup closes, PopupWasClosed calls this again.
    if (popUpIsActive || AssetsLoaderManager::CurrentPopUp()) return;
    // An opened step ends the call with the game not resumed and the controls not enabled here. If
    // no step is due, or its popup failed to open, sailing carries on below.
    if (RunTutorialStep(NextChainStep(TutorialChainInputs()))) return;
    if (resume) {
        if (ISailingController* level = Level()) level->GameResume();
        ShowCameraNumber();
    }
    EnableButtons();
    // Has to follow EnableButtons, which has just switched the main lever on again.
    if (disableMainEngine) {
        if (AccelerationScript* s = GetMainEngienScript()) s->DisableInput();
        if (MyButton* anchor = ancoraButton.Get()) anchor->SetInteractable(false);
    }
}

bool InGameInterface::RunTutorialStep(ChainStep step) {
    switch (step) {
    case ChainStep::ControlSelect:
        return OpenTutorial(ShowOneTime::TutorialControlSelect);
    case ChainStep::CalibrateTilt: {
        // Once per sailing scene, not a one-time item: the device may be held differently today.
        if (ISailingController* level = Level()) level->tiltCalibrated = true;
        // The calibrated mark is set before the popup is tried, so a popup that fails to open is
        // not asked for again the next time the chain is worked out.
        return OpenPopup(PopupNames::CalibrateTiltPopup, true);
    }
    case ChainStep::SelectMission:
        return OpenTutorial(ShowOneTime::TutorialSelectMission);
    case ChainStep::Acceleration:
        return OpenTutorial(ShowOneTime::TutorialAcceleration);
    case ChainStep::Radar:
        return OpenTutorial(ShowOneTime::TutorialRadar);
    case ChainStep::Parking:
        return OpenTutorial(ShowOneTime::TutorialParking);
    case ChainStep::SideEngines:
        if (!OpenTutorial(ShowOneTime::TutorialSideEngines)) return false;
        // Unlocked only once the explanation is really up. Clearing the lock also lets the next
        // EnableButtons switch the side levers on.
        UnlockSideEngines();
        return true;
    case ChainStep::None:
        break;
    }
    return false;
}

void InGameInterface::ActivateWithoutTransition() {
    // The console is already in place, so the two transition events are dropped and their work is
    // done directly below; left subscribed, a later event would run it again. The casts name the
    // base class because the handlers are its members.
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(static_cast<GenericInterfaceController*>(this),
                                                               &GenericInterfaceController::ContinueTransition);
    AssetsLoaderManager::onInterfaceWasLoaded.Unsubscribe(static_cast<GenericInterfaceController*>(this),
                                                          &GenericInterfaceController::AllWasLoaded);
    GenericInterfaceController::AllWasLoaded();
    MakeActions(true);
}

void InGameInterface::UnlockSideEngines() {
    sideEnginesLocked_ = false;
    if (AccelerationScript* s = GetFrontEngienScript()) s->EnableInput();
    if (AccelerationScript* s = GetBackEngienScript()) s->EnableInput();
}

void InGameInterface::SetSlidersInteractable(bool main, bool sides) {
    // A lever that this console does not have is skipped, so callers need not check which ones
    // exist.
    auto set = [](AccelerationScript* s, bool on) {
        if (!s) return;
        if (on)
            s->EnableInput();
        else
            s->DisableInput();
    };
    set(GetMainEngienScript(), main);
    set(GetFrontEngienScript(), sides);
    set(GetBackEngienScript(), sides);
}

void InGameInterface::EnableButtons() {
    GenericInterfaceController::EnableButtons();
    ISailingController* level = Level();
    // With doNotResume set, the buttons come back but the levers stay as they were, which after
    // DisableButtons means off.
    if (level && level->doNotResume) return;
    SetSlidersInteractable(true, !sideEnginesLocked_);
}

void InGameInterface::DisableButtons() {
    GenericInterfaceController::DisableButtons();
    // Both lever groups go off whatever the tutorial lock says; the lock is consulted again in
    // EnableButtons.
    SetSlidersInteractable(false, false);
}

void InGameInterface::PopupWasClosed(std::string name) {
    GenericInterfaceController::PopupWasClosed(name);
    // Cleared before any follow-up: MakeActions returns at once while it is set, and OpenPopup
    // reads it to judge whether the next popup came up.
    popUpIsActive = false;
    if (GameStatusTracker* status = GameStatus()) status->SaveGameStatus(false);
    if (name == "LevelCompletePopup") {
        GameStatusTracker* status = GameStatus();
        // Every fourth job brings the overview: 4, 8 and 12 pass the test, as 0 would, while 5
        // does not. If it opens, MakeActions waits for its closing; if not, the normal path goes
        // on.
        if (status && status->JobsDone() % 4 == 0 && OpenPopup(PopupNames::IncomeOverviewPopup, false)) return;
    } else if (name == "DockingModePopup") {
        ISailingController* level = Level();
        GameStatusTracker* status = GameStatus();
        // The controller's mode comes first, then the one kept in the player's state, and None if
        // there is neither.
        DockingMode mode = level ? level->dockingMode : (status ? status->DockingMode() : DockingMode::None);
        if (mode == DockingMode::Autodocking) {
            if (level) level->DropTheAnchor();
        } else {
            PlayAreaDockingVoice();
            // The second voice differs from the first, because NextVoiceNumber avoids the number
            // played last. OnDestroy cancels the call if the console goes away before it is due.
            Invoke([this] { PlayAreaDockingVoice(); }, kSecondDockingVoiceSeconds, "SecondDockingVoice");
        }
    } else if (name == "TutorialSideEngines") {
        // From here on MakeActions keeps the main lever and the anchor off, and SetAncoraButton
        // ignores requests; the call at the end applies this at once.
        disableMainEngine = true;
    } else if (name == "SpeedBoostPopup" && useSpeedBoostTutorialPending_) {
        // The first boost bought: the hand shows where it is switched on.
        useSpeedBoostTutorialPending_ = false;
        SpeedBoostManager* boost = SpeedBoost();
        if (boost && boost->HasSpeedBoost() && OpenPopup(PopupNames::TutorialUseSpeedboost, true)) return;
    }
    MakeActions(true);
}

void InGameInterface::PopupIsActive(GenericPopup* popup) {
    // The first speed-boost popup marks its own item (it hides its close button), so whether it is
    // the first is known only now, before it starts.
    GameStatusTracker* status = GameStatus();
    // Raises a flag that PopupWasClosed uses up when this same popup closes. The template is
    // checked here already, so no hint is planned that could not be shown.
    if (popup && popup->gameObject().name() == ToString(PopupNames::SpeedBoostPopup) && status &&
        status->CanShow(ShowOneTime::TutorialUseSpeedboost) &&
        Resources::HasTemplate(std::string(AssetsLoaderManager::kPopupsPath) +
                               std::string(ToString(PopupNames::TutorialUseSpeedboost))))
        useSpeedBoostTutorialPending_ = true;
    GenericInterfaceController::PopupIsActive(popup);
}

// ---------------------------------------------------------------------------------------------
// Popups asked for by the sailing controller

void InGameInterface::LevelComplete() {
    // This and the four requests below pass false for pause, so opening them leaves the game's
    // pause state as it is.
    OpenPopup(PopupNames::LevelCompletePopup, false);
}
void InGameInterface::SelectMission() {
    OpenPopup(PopupNames::SelectMissionPopup, false);
}
void InGameInterface::RepairBoat() {
    OpenPopup(PopupNames::RepairPopup, false);
}
void InGameInterface::RefuelBoat() {
    OpenPopup(PopupNames::RefuelPopup, false);
}
void InGameInterface::ShowDockingModePopup() {
    OpenPopup(PopupNames::DockingModePopup, false);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void InGameInterface::PerformClickActions(GameObject* button, int id) {
    GenericInterfaceController::PerformClickActions(button, id);
    if (!button) return;
    // The name alone selects the action, so renaming a button object cuts it off from its branch
    // here; a name without a branch gets nothing more than the base class's handling.
    const std::string& name = button->name();
    ISailingController* level = Level();
    if (name == "PauseButton") {
        Tap();
        PauseAndLeave();
    } else if (name == "SpeedBoostButton") {
        Tap();
        SpeedBoostManager* boost = SpeedBoost();
        // One button has two roles: without a boost it leads to the shop popup, and with one it
        // hands the press to the boost manager.
        if (!boost || !boost->HasSpeedBoost())
            OpenPopup(PopupNames::SpeedBoostPopup, true);
        else
            boost->ModifySpeedBoost();
    } else if (name == "CameraButton") {
        Tap();
        if (level) level->ChangeCamera();
        // Refreshes the number in the same click; LateUpdate would otherwise do it later in the
        // frame.
        ShowCameraNumber();
    } else if (name == "AncoraButton") {
        Tap();
        if (level) level->DropTheAnchor();
    } else if (name == "RadioButton") {
        PlayRadioVoice();
    } else if (name == "RadarButton") {
        Tap();
        OpenPopup(PopupNames::MapPopup, true);
    } else if (name == "SosButton") {
        Tap();
        OpenPopup(PopupNames::SOSPopup, false);
    } else if (name == "ZoomInButton" || name == "ZoomOutButton") {
        Tap();
        if (RadarManager* radar = radarManager.Get()) radar->ZoomMap(name == "ZoomInButton" ? 1 : -1);
    } else if (name == "HornButton") {
        if (level) level->BoatHorn();
    } else if (name == "TakeScreenshot") {
        TakeScreenshot();
    } else if (name == "ShareButton") {
        ShareScreenshotFile();
    } else if (name == "SaveButton") {
        SaveScreenshot();
    } else if (name == "DiscardButton") {
        DiscardScreenshot();
    } else if (name == "SOSButtonTesting") {
        Log::Info("InGameInterface: the sailing controller has no rescue test.");
    }
}

void InGameInterface::BackButtonPresssed() {
    Tap();
    // The key stays live when there was nowhere to pause to.
    if (!PauseAndLeave()) backButtonPressed = false;
}

bool InGameInterface::PauseAndLeave() {
    ISailingController* level = Level();
    bool tutorial = level && level->tutorialIsActive;
    // A screen that is not part of this build would leave the game paused behind a dead console.
    std::string target =
        tutorial ? std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::TutorialPausePopup))
                 : std::string(AssetsLoaderManager::kInterfacesPath) +
                       std::string(ToString(GUIInterfaceNames::HarborInterface));
    // Checked before anything changes, so a false result means that neither the pause nor the
    // buttons were touched.
    if (!Resources::HasTemplate(target)) {
        Log::Warning("InGameInterface: there is no \"" + target + "\" to pause to; sailing goes on.");
        return false;
    }
    if (level) level->GamePause();
    if (tutorial) {
        OpenPopup(PopupNames::TutorialPausePopup, false);
        // The controller is not null here, since tutorial can only be true when there is one.
        level->GamePause();
    } else if (AssetsLoaderManager* loader = AssetsLoader()) {
        loader->Load(std::string(ToString(GUIInterfaceNames::HarborInterface)), LoadingType::Interface,
                     InterfaceLoadingType::UseLoadingScreen);
        if (level) level->OpenHarbor();
    }
    // The console takes no more input while the pause popup or the harbour takes over.
    DisableButtons();
    return true;
}

void InGameInterface::ButtonDown(GameObject* button, int) {
    if (!button) return;
    for (const ButtonProperties& entry : buttonsList)
        if (entry.switchable && entry.button && entry.button->gameObject().name() == button->name())
            entry.ShowPicture(true);
}

void InGameInterface::ButtonUp(GameObject* button, int) {
    if (!button) return;
    for (const ButtonProperties& entry : buttonsList)
        if (entry.switchable && entry.button && entry.button->gameObject().name() == button->name())
            entry.ShowPicture(false);
}

void InGameInterface::SetAncoraButton(bool val) {
    MyButton* anchor = ancoraButton.Get();
    // Calls that change nothing end here, so the pulse and the colour are only touched when the
    // button really switches. Once disableMainEngine is set, the anchor stays as MakeActions left
    // it.
    if (disableMainEngine || !anchor || anchor->interactable() == val) return;
    anchor->SetInteractable(val);
    if (auto* pulse = anchor->gameObject().GetComponent<HudPulse>()) pulse->SetPulsing(val);
    if (auto* image = anchor->gameObject().GetComponent<Image>())
        image->color = val ? HudIcons::AnchorEnabled() : Color::White();
}

Vector2 InGameInterface::ScreenCentre(const GameObject* object) {
    // The zero vector also stands for unknown: it is returned for a null object, for one without a
    // RectTransform and for one not laid out yet.
    if (!object) return {};
    auto* rect = object->GetComponent<RectTransform>();
    return rect && rect->laidOut() ? rect->screenRect().center() : Vector2{};
}
Vector2 InGameInterface::ScreenCentre(const Component* component) {
    return component ? ScreenCentre(&component->gameObject()) : Vector2{};
}

Vector2 InGameInterface::GetMainEnginePozition() const {
    return ScreenCentre(mainEngine.accScript.Get());
}
Vector2 InGameInterface::GetLeftEnginePoz() const {
    // The left position belongs to the front engine's lever, and the right one below to the back
    // engine's.
    return ScreenCentre(frontEngine.accScript.Get());
}
Vector2 InGameInterface::GetRightEnginePoz() const {
    return ScreenCentre(backEngine.accScript.Get());
}
Vector2 InGameInterface::GetAnchorButton() const {
    for (const ButtonProperties& entry : buttonsList)
        if (entry.button && entry.button->gameObject().name() == "AncoraButton")
            return ScreenCentre(entry.button.Get());
    return {};
}
Vector2 InGameInterface::GetSpeedBoostButton() const {
    return ScreenCentre(speedBoostButton.Get());
}
Vector2 InGameInterface::GetRadarPosition() const {
    return ScreenCentre(radarManager.Get());
}

// ---------------------------------------------------------------------------------------------
// Voices

int InGameInterface::NextVoiceNumber(int draw, int last, int count) {
    // Avoids playing the same voice twice running. With count 7, a draw of 3 after 3 gives 4, a
    // draw of 7 after 7 wraps to 1, and a draw outside 1 to 7 becomes 1 before the comparison.
    // With a count of 1, repeating cannot be avoided.
    if (count <= 0) return 1;
    if (draw < 1 || draw > count) draw = 1;
    if (draw == last) draw = draw >= count ? 1 : draw + 1;
    return draw;
}

void InGameInterface::PlayRadioVoice() {
    // The flag holds the lock as well as the button's state, because EnableButtons may run in the
    // meantime and this check does not depend on the button.
    if (playRadioVoices) return;
    playRadioVoices = true;
    if (radioButton) radioButton->SetInteractable(false);
    int n = NextVoiceNumber(Random::Range(1, 8), lastRadioVoiceNumber, 7);
    UiSounds::Play(Voice(SoundNames::RadioVoice_1, n));
    lastRadioVoiceNumber = n;
    Invoke(
        [this] {
            // Flag and button are released together after the delay; the button is looked up
            // again, as it may be gone by then.
            playRadioVoices = false;
            if (radioButton) radioButton->SetInteractable(true);
        },
        kRadioLockSeconds, "RadioUnlock");
}

void InGameInterface::PlayAreaDockingVoice() {
    int n = NextVoiceNumber(Random::Range(1, 5), lastAreaDockingVoiceNumber, 4);
    UiSounds::Play(Voice(SoundNames::AreaDocking_1, n));
    lastAreaDockingVoiceNumber = n;
}

// ---------------------------------------------------------------------------------------------
// Message box

void InGameInterface::ShowTextMessage(std::string text, int priority, bool showSos, SoundNames sound) {
    // A less important message is dropped, while an equal one replaces what is shown: during a
    // message of priority 2, a 1 is ignored and another 2 gets through.
    if (priority < currentPriority) return;
    currentPriority = priority;
    if (hideRoutine_) {
        // The earlier message's timer must stop, or it would pull the box in before the new text
        // has had its full time.
        StopCoroutine(hideRoutine_);
        hideRoutine_ = 0;
    }
    if (messageText) messageText->SetText(std::move(text));
    if (sosButton) sosButton->SetActive(showSos);
    UiSounds::Play(sound);
    // A box already out only changes its text; sliding again would restart the motion.
    if (!boxMessageActive) {
        boxMessageActive = true;
        SlideMessageBox(kMessageShownY, int(EaseType::easeOutExpo));
    }
    hideRoutine_ = StartCoroutine(HideMessageRoutine());
}

void InGameInterface::SlideMessageBox(float y, int ease) {
    GameObject* box = messageBox.Get();
    if (!box) return;
    // Only y is meant to move, so x and z are passed on as they are. The tween changes the local
    // position, and LateUpdate carries that over to the layout.
    Vector3 p = box->transform().localPosition();
    TweenManager().MakeTween(MoveTween::MoveTo, box, p.x, y, p.z, kMessageSlideSeconds, EaseType(ease), true, "",
                             nullptr, 0, kMessageTween);
}

Routine InGameInterface::HideMessageRoutine() {
    // Game time: the box stays out while the game's time scale is 0.
    co_await WaitForSeconds(kMessageSeconds);
    // Forgotten first, because this routine is about to end and ShowTextMessage must not try to
    // stop it later.
    hideRoutine_ = 0;
    SlideMessageBox(kMessageHiddenY, int(EaseType::easeInBack));
    // Reset as soon as the slide back begins, so a message arriving during it sends the box out
    // again, and with the priority at 0 a minor one is accepted too.
    boxMessageActive = false;
    currentPriority = 0;
}

// ---------------------------------------------------------------------------------------------
// Screenshots

GameObject* InGameInterface::PhotoScreen() const {
    Transform* t = transform().Find(kPhotoScreenName);
    return t ? &t->gameObject() : nullptr;
}

GameObject* InGameInterface::ShareScreen() {
    // An existing child is reused, and the screen is created only when it is first needed. A new
    // one starts inactive, so creating it does not make ShareScreenVisible true.
    if (Transform* t = transform().Find(kShareScreenName)) return &t->gameObject();
    GameObject* screen =
        Resources::Instantiate(std::string(AssetsLoaderManager::kInterfacesPath) + kShareScreenName, &transform());
    if (screen) screen->SetActive(false);
    return screen;
}

bool InGameInterface::ShareScreenVisible() const {
    Transform* t = transform().Find(kShareScreenName);
    return t && t->gameObject().activeSelf();
}

void InGameInterface::ShowPhotoScreens(bool shareScreen) {
    // Hiding searches for the child directly instead of calling ShareScreen, which would create
    // the screen just to hide it.
    if (GameObject* share = shareScreen ? ShareScreen() : nullptr)
        share->SetActive(true);
    else if (Transform* t = transform().Find(kShareScreenName))
        t->gameObject().SetActive(false);
    if (GameObject* photo = PhotoScreen()) photo->SetActive(!shareScreen);
}

void InGameInterface::TakeScreenshot() {
    Log::Info("TAKE");
    if (captureRoutine_) return; // one picture at a time
    path = Application::PersistentDataPath();
    // A number whose file already exists (kept in an earlier session, or shared) is skipped,
    // so a new picture never overwrites one the player kept.
    for (int guard = 0; guard < 100000; ++guard) {
        // With the index at 3 and pictures 3 and 4 on disk, the loop stops at "Screenshot-5.png".
        // The guard bounds the search if the file check keeps saying yes.
        filename = "Screenshot-" + std::to_string(screenshotIndex) + ".png";
        if (!Files::Exists(ScreenshotPath())) break;
        ++screenshotIndex;
    }
    if (GameObject* photo = PhotoScreen()) photo->SetActive(false);
    captureRoutine_ = StartCoroutine(CaptureRoutine(ScreenshotPath()));
}

// The file name is taken by value because the coroutine outlives the temporary string made by its
// caller.
Routine InGameInterface::CaptureRoutine(std::string file) {
    // The picture is of the next frame drawn, so the photo overlay is already gone from it.
    co_await NextFrame();
    bool captured = Renderer::CaptureScreenshot(file);
    // Real time is used here and for the deadline, so the wait also ends while the game is paused.
    co_await WaitForSecondsRealtime(kScreenshotLoadDelay);
    double giveUp = Time::RealtimeSinceStartup() + kScreenshotLoadTimeout;
    // Waits a frame at a time until the file appears or the deadline passes; a capture that
    // reported failure is not waited for.
    while (!Files::Exists(file) && Time::RealtimeSinceStartup() < giveUp && captured)
        co_await NextFrame();
    // Released before the result is judged, so a failed attempt does not block the next one.
    captureRoutine_ = 0;
    if (!Files::Exists(file)) {
        Log::Warning("InGameInterface: no picture was written to " + file + ".");
        // TakeScreenshot hid the photo overlay, so it must come back here or the player could not
        // try again.
        if (GameObject* photo = PhotoScreen()) photo->SetActive(true);
        co_return;
    }
    Sprite picture = Sprite::Of(Texture::Load(file));
    picture.pixelsPerUnit = 100;
    // Creates the share screen if needed and makes it active before the picture is handed to it.
    ShowPhotoScreens(true);
    if (GameObject* share = ShareScreen())
        if (auto* display = share->GetComponent<ShareScreenshot>()) display->SetImage(picture);
}

void InGameInterface::ShareScreenshotFile() {
    Tap();
    // The file stays on disk and the index is not advanced; the existence check in TakeScreenshot
    // passes over this number next time.
    ShareSheet::Share(ScreenshotPath());
    ShowPhotoScreens(false);
}

void InGameInterface::SaveScreenshot() {
    Tap();
    // The picture was already written during the capture, so keeping it only means moving on to
    // the next number.
    ++screenshotIndex;
    ShowPhotoScreens(false);
}

void InGameInterface::DiscardScreenshot() {
    Tap();
    // An empty filename means that no picture has been taken yet, so nothing is deleted. The index
    // stays, and the freed number is used for the next picture.
    if (!filename.empty() && Files::Exists(ScreenshotPath()) && std::remove(ScreenshotPath().c_str()) != 0)
        Log::Warning("InGameInterface: could not delete " + ScreenshotPath() + ".");
    ShowPhotoScreens(false);
}

} // namespace portolan
