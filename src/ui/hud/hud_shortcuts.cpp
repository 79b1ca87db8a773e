/*
 * Turns keys and gamepad buttons into clicks on the console's buttons. Update polls the input each
 * frame and hands a button name to Press, which looks the object up under the bound console and
 * raises the click event for it. Bind has to come first: without a console, Press and ToggleLights
 * return without effect.
 */
#include "ui/hud/hud_shortcuts.h"

#include "input/i_user_input.h"
#include "input/user_input_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/find_widget.h"
#include "ui/hud/help_overlay.h"
#include "ui/hud/in_game_interface.h"
#include "ui/i_sailing_controller.h"
#include "ui/my_button.h"

namespace portolan {

void HudShortcuts::Bind(InGameInterface* hud, HelpOverlay* help) {
    hud_ = hud;
    help_ = help;
}

bool HudShortcuts::Press(const char* buttonName) {
    InGameInterface* hud = hud_.Get();
    // The state is read anew for each press, so a press that switches the buttons off also blocks
    // those after it in the same frame.
    if (!hud || !hud->buttonsAreEnabled) return false;
    GameObject* go = ui_detail::FindNamed(hud->gameObject(), buttonName);
    if (!go || !go->activeInHierarchy()) return false;
    auto* button = go->GetComponent<MyButton>();
    if (!button || !button->IsInteractable()) return false;
    UserInputManager::TriggerButtonClickEvent(go, -1);
    return true;
}

void HudShortcuts::ToggleLights() {
    InGameInterface* hud = hud_.Get();
    if (!hud || !hud->buttonsAreEnabled) return;
    // The key works under every scheme, also the keyboard's, where the on-screen button does not.
    ISailingController* level = ISailingController::Current();
    // With a sailing scene and an input scheme the lights are switched directly, without needing a
    // visible button; the click on LightsButton remains for when either is absent.
    if (IUserInput* scheme = level ? level->GetUserInput() : nullptr) {
        scheme->ToggleLights();
        return;
    }
    Press("LightsButton");
}

void HudShortcuts::Update() {
    if (Input::GetKeyDown(KeyCode::F1))
        if (HelpOverlay* help = help_.Get()) help->Toggle();
    if (Input::GetKeyDown(KeyCode::C)) Press("CameraButton");
    if (Input::GetKeyDown(KeyCode::L)) ToggleLights();
    if (Input::GetKeyDown(KeyCode::H)) Press("HornButton");
    if (Input::GetKeyDown(KeyCode::Space)) Press("AncoraButton");
    if (Input::GetKeyDown(KeyCode::M)) Press("RadarButton");
    if (Input::GetKeyDown(KeyCode::P)) Press("PauseButton");
    // The same actions on the face buttons and Start of any connected controller.
    for (int pad = 0; pad < Input::MaxGamepads; ++pad) {
        // Unconnected pads are skipped; two connected pads pressing A in one frame give two
        // presses.
        if (!Input::GamepadConnected(pad)) continue;
        if (Input::GetGamepadButtonDown(pad, GamepadButton::A)) Press("AncoraButton");
        if (Input::GetGamepadButtonDown(pad, GamepadButton::B)) Press("HornButton");
        if (Input::GetGamepadButtonDown(pad, GamepadButton::X)) ToggleLights();
        if (Input::GetGamepadButtonDown(pad, GamepadButton::Y)) Press("CameraButton");
        if (Input::GetGamepadButtonDown(pad, GamepadButton::Start)) Press("PauseButton");
    }
}

} // namespace portolan
