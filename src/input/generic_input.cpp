/*
 * Turns held buttons and desktop keys into a helm value and three engine commands in
 * inputProperties, as the shared base of the control schemes. Button events only set flags, which
 * Advance converts into movement over time. The sliders hold the engine commands, so keys write to
 * them and Advance copies the result back. InitializeBase connects sliders and events and must run
 * before Advance has any effect; DisableInput disconnects them again.
 */
#include "input/generic_input.h"

#include <cmath>

#include "input/user_input_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace portolan {

// The early return stops the value from crossing zero and swinging around it: 0.05 with a step of
// 0.02 goes to 0.03, 0.01 and then 0.
float GenericInput::TowardZero(float value, float step) {
    if (std::fabs(value) <= step) return 0.0f;
    return value > 0 ? value - step : value + step;
}

float GenericInput::Capped(float value) {
    return Mathf::Clamp(value, -1.0f, 1.0f);
}

// Gives 1 for right, -1 for left, and 0 when both or neither are held or keysAlongside is off.
int GenericInput::KeySteer() const {
    if (!keysAlongside) return 0;
    const bool left = Input::GetKey(KeyCode::LeftArrow);
    const bool right = Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow);
    return int(right) - int(left);
}

void GenericInput::AdvanceKeyThrottles(float dt) {
    if (!keysAlongside) return;
    const float step = accelerationSpeed * dt;
    auto push = [step](AccelerationScript* slider, KeyCode up, KeyCode down) {
        if (!slider) return;
        const int dir = int(Input::GetKey(up)) - int(Input::GetKey(down));
        // Opposite keys cancel, and the slider is then left alone, so a throttle keeps its setting
        // once the keys are released.
        if (dir != 0) slider->SetInput(Capped(slider->GetInput() + float(dir) * step));
    };
    push(accelerationEngineMainScript.Get(), KeyCode::LeftShift, KeyCode::LeftControl);
    push(accelerationEngineFrontScript.Get(), KeyCode::E, KeyCode::Q);
    push(accelerationEngineBackScript.Get(), KeyCode::D, KeyCode::A);
}

void GenericInput::Advance(float dt) {
    if (!initialized) return;
    // The desktop keys drive beside the on-screen controls of every scheme.
    const int keys = KeySteer();
    const bool right = turnRight || keys > 0;
    const bool left = turnLeft || keys < 0;
    if (right) inputProperties.turn = Capped(inputProperties.turn + turnSpeed * dt);
    if (left) inputProperties.turn = Capped(inputProperties.turn - turnSpeed * dt);
    // The helm springs back only with no steering at all; left and right held together block the
    // centring.
    if (!left && !right) inputProperties.turn = TowardZero(inputProperties.turn, turnSpeed * dt);
    // Keys must reach the sliders before the copy below, or their effect would show one call late.
    AdvanceKeyThrottles(dt);
    // The sliders are the authority for the engine commands.
    if (accelerationEngineMainScript)
        inputProperties.accelerationEngineMainPercent = accelerationEngineMainScript->GetInput();
    if (accelerationEngineFrontScript)
        inputProperties.accelerationEngineFrontPercent = accelerationEngineFrontScript->GetInput();
    if (accelerationEngineBackScript)
        inputProperties.accelerationEngineBackPercent = accelerationEngineBackScript->GetInput();
}

void GenericInput::InitializeBase(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                  AccelerationScript* backEngineScript, bool lights, float acc, float leftSideAcc,
                                  float rightSideAcc, bool subscribe) {
    // A second call is ignored until DisableInput, so new sliders or starting values need that
    // call first.
    if (initialized) return;
    if (subscribe && !subscribed_) {
        // Pressed and Released are virtual, so an overriding scheme such as ArrowsInput gets the
        // events; subscribed_ prevents registering twice.
        UserInputManager::onButtonDown.Subscribe(this, &GenericInput::Pressed);
        UserInputManager::onButtonUp.Subscribe(this, &GenericInput::Released);
        UserInputManager::onButtonClick.Subscribe(this, &GenericInput::Clicked);
        subscribed_ = true;
    }
    accelerationEngineMainScript = mainEngineScript;
    accelerationEngineFrontScript = frontEngineScript;
    accelerationEngineBackScript = backEngineScript;
    inputProperties.lightsOn = lights;
    inputProperties.accelerationEngineMainPercent = Capped(acc);
    inputProperties.accelerationEngineFrontPercent = Capped(leftSideAcc);
    inputProperties.accelerationEngineBackPercent = Capped(rightSideAcc);
    initialized = true;
    // The sliders start from the clamped commands, so the first Advance reads back the same
    // values; 1.4 becomes 1 in both places.
    if (accelerationEngineMainScript)
        accelerationEngineMainScript->Initialize(inputProperties.accelerationEngineMainPercent);
    if (accelerationEngineFrontScript)
        accelerationEngineFrontScript->Initialize(inputProperties.accelerationEngineFrontPercent);
    if (accelerationEngineBackScript)
        accelerationEngineBackScript->Initialize(inputProperties.accelerationEngineBackPercent);
}

void GenericInput::InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                   AccelerationScript* backEngineScript, bool lights, float /*tiltSensitivity*/,
                                   float acc, float leftSideAcc, float rightSideAcc) {
    InitializeBase(mainEngineScript, frontEngineScript, backEngineScript, lights, acc, leftSideAcc, rightSideAcc, true);
}

void GenericInput::Unsubscribe() {
    if (!subscribed_) return;
    UserInputManager::onButtonDown.Unsubscribe(this, &GenericInput::Pressed);
    UserInputManager::onButtonUp.Unsubscribe(this, &GenericInput::Released);
    UserInputManager::onButtonClick.Unsubscribe(this, &GenericInput::Clicked);
    subscribed_ = false;
}

void GenericInput::DisableInput() {
    initialized = false;
    accelerationEngineMainScript.Reset();
    accelerationEngineFrontScript.Reset();
    accelerationEngineBackScript.Reset();
    Unsubscribe();
}

// The events belong to UserInputManager and must not keep handlers for a destroyed component.
void GenericInput::OnDestroy() {
    Unsubscribe();
}

// Both copies are cleared: the sliders because Advance would otherwise restore the old commands,
// the properties so that readers see 0 before the next Advance.
void GenericInput::SetAccelerationToIdle() {
    inputProperties.accelerationEngineMainPercent = 0;
    inputProperties.accelerationEngineFrontPercent = 0;
    inputProperties.accelerationEngineBackPercent = 0;
    if (accelerationEngineMainScript) accelerationEngineMainScript->SetInput(0);
    if (accelerationEngineFrontScript) accelerationEngineFrontScript->SetInput(0);
    if (accelerationEngineBackScript) accelerationEngineBackScript->SetInput(0);
}

void GenericInput::UpdateTilt(float) {}

// The flag stays set until Released sees the same button name, so these names must match the
// on-screen objects.
void GenericInput::Pressed(GameObject* button, int) {
    if (!button) return;
    if (button->name() == "TurnLeft") turnLeft = true;
    if (button->name() == "TurnRight") turnRight = true;
}

void GenericInput::Released(GameObject* button, int) {
    if (!button) return;
    if (button->name() == "TurnLeft") turnLeft = false;
    if (button->name() == "TurnRight") turnRight = false;
}

void GenericInput::Clicked(GameObject* button, int) {
    if (button && button->name() == "LightsButton") ToggleLights();
}

} // namespace portolan
