/*
 * Drives the ship from the first connected controller. While the scheme is initialized, Advance
 * reads the sticks, triggers and buttons, ramps the helm and engine commands in inputProperties,
 * and copies the engine commands to the sliders. GenericInput::Advance has to run after that,
 * because it reads the sliders back and would replace a command that had not reached its slider.
 */
#include "input/gamepad_input.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"

namespace portolan {

namespace {

// Stick deflection past the dead zone, rescaled to 0 ... 1 with its sign kept.
float Deflection(float v) {
    const float a = std::fabs(v);
    if (a < GamepadInput::DeadZone) return 0.0f;
    // Measuring from the edge of the dead zone avoids a jump there: with 0.2, a deflection of 0.6
    // gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
    const float scaled = std::fmin(1.0f, (a - GamepadInput::DeadZone) / (1.0f - GamepadInput::DeadZone));
    return v < 0 ? -scaled : scaled;
}

} // namespace

int GamepadInput::ActivePad() {
    for (int pad = 0; pad < Input::MaxGamepads; ++pad)
        if (Input::GamepadConnected(pad)) return pad;
    return -1;
}

void GamepadInput::InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                   AccelerationScript* backEngineScript, bool lights, float /*tiltSensitivity*/,
                                   float acc, float leftSideAcc, float rightSideAcc) {
    // Like the keyboard, the on-screen turn buttons stay out of it.
    InitializeBase(mainEngineScript, frontEngineScript, backEngineScript, lights, acc, leftSideAcc, rightSideAcc,
                   false);
}

void GamepadInput::DisableInput() {
    // There are no event subscriptions to drop, and the slider references stay until the next
    // InitializeInput replaces them.
    initialized = false;
}

void GamepadInput::Advance(float dt) {
    if (initialized) {
        InputProperties& p = inputProperties;
        // This scheme subscribes to no release events, so the flags are rebuilt from the
        // controller on every call.
        turnLeft = false;
        turnRight = false;
        const int pad = ActivePad();
        if (pad >= 0) {
            const float step = accelerationSpeed * dt;
            float helm = Deflection(Input::GetGamepadAxis(pad, GamepadAxis::RightX));
            // The d-pad overrides the stick, and right wins if both directions are held because it
            // is tested last.
            if (Input::GetGamepadButton(pad, GamepadButton::DPadLeft)) helm = -1.0f;
            if (Input::GetGamepadButton(pad, GamepadButton::DPadRight)) helm = 1.0f;
            if (helm < 0) {
                turnLeft = true;
                p.turn = Capped(p.turn + helm * turnSpeed * dt);
            } else if (helm > 0) {
                turnRight = true;
                p.turn = Capped(p.turn + helm * turnSpeed * dt);
            }
            float main = Deflection(Input::GetGamepadAxis(pad, GamepadAxis::LeftY));
            main += Deflection(Input::GetGamepadAxis(pad, GamepadAxis::RightTrigger));
            main -= Deflection(Input::GetGamepadAxis(pad, GamepadAxis::LeftTrigger));
            // Stick and triggers add up, so 0.5 from the stick plus a full right trigger makes 1.5
            // and is cut to 1; using both ramps no faster than one.
            main = std::fmax(-1.0f, std::fmin(1.0f, main));
            p.accelerationEngineMainPercent = Capped(p.accelerationEngineMainPercent + main * step);
            float side = 0.0f;
            if (Input::GetGamepadButton(pad, GamepadButton::RightShoulder)) side += 1.0f;
            if (Input::GetGamepadButton(pad, GamepadButton::LeftShoulder)) side -= 1.0f;
            p.accelerationEngineFrontPercent = Capped(p.accelerationEngineFrontPercent + side * step);
            p.accelerationEngineBackPercent = Capped(p.accelerationEngineBackPercent + side * step);
        }
        if (!turnLeft && !turnRight) p.turn = TowardZero(p.turn, Time::FixedDeltaTime());
        if (accelerationEngineMainScript) accelerationEngineMainScript->SetInput(p.accelerationEngineMainPercent);
        if (accelerationEngineFrontScript) accelerationEngineFrontScript->SetInput(p.accelerationEngineFrontPercent);
        if (accelerationEngineBackScript) accelerationEngineBackScript->SetInput(p.accelerationEngineBackPercent);
    }
    GenericInput::Advance(dt);
}

} // namespace portolan
