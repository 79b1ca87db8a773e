/*
 * Steers and throttles from held desktop keys. Each Advance moves the stored turn and engine
 * commands by rate times dt, hands the engine commands to the throttle sliders, and ends with the
 * shared base step, which takes those sliders as the authority. Engine commands stay where the
 * keys left them. The key handling runs only while the scheme is initialised.
 */
#include "input/keyboard_input.h"

#include "platform/core/time.h"
#include "platform/input/input.h"

namespace portolan {

void KeyboardInput::InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                    AccelerationScript* backEngineScript, bool lights, float /*tiltSensitivity*/,
                                    float acc, float leftSideAcc, float rightSideAcc) {
    // Advance polls the keys itself, so the base's key handling is switched off; otherwise one
    // held key could act twice in a frame.
    keysAlongside = false;
    InitializeBase(mainEngineScript, frontEngineScript, backEngineScript, lights, acc, leftSideAcc, rightSideAcc,
                   false);
}

void KeyboardInput::DisableInput() {
    // With no button subscription to undo, clearing the flag is enough; the commands keep their
    // last values.
    initialized = false;
}

void KeyboardInput::Advance(float dt) {
    if (initialized) {
        // At the default speed of 1 and dt = 0.02 the step is 0.02, so idle to full thrust takes
        // 50 steps, one second.
        float step = accelerationSpeed * dt;
        InputProperties& p = inputProperties;
        turnLeft = false;
        turnRight = false;
        if (Input::GetKey(KeyCode::LeftArrow)) {
            turnLeft = true;
            p.turn = Capped(p.turn - turnSpeed * dt);
        }
        if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) {
            turnRight = true;
            p.turn = Capped(p.turn + turnSpeed * dt);
        }
        if (Input::GetKey(KeyCode::LeftShift))
            p.accelerationEngineMainPercent = Capped(p.accelerationEngineMainPercent + step);
        if (Input::GetKey(KeyCode::LeftControl))
            p.accelerationEngineMainPercent = Capped(p.accelerationEngineMainPercent - step);
        if (Input::GetKey(KeyCode::D)) p.accelerationEngineBackPercent = Capped(p.accelerationEngineBackPercent + step);
        if (Input::GetKey(KeyCode::A)) p.accelerationEngineBackPercent = Capped(p.accelerationEngineBackPercent - step);
        if (Input::GetKey(KeyCode::E))
            p.accelerationEngineFrontPercent = Capped(p.accelerationEngineFrontPercent + step);
        if (Input::GetKey(KeyCode::Q))
            p.accelerationEngineFrontPercent = Capped(p.accelerationEngineFrontPercent - step);
        if (!turnLeft && !turnRight) p.turn = TowardZero(p.turn, Time::FixedDeltaTime());
        // The sliders must hold the new values before the base step reads them. A scheme may lack
        // some sliders, hence the null checks.
        if (accelerationEngineMainScript) accelerationEngineMainScript->SetInput(p.accelerationEngineMainPercent);
        if (accelerationEngineFrontScript) accelerationEngineFrontScript->SetInput(p.accelerationEngineFrontPercent);
        if (accelerationEngineBackScript) accelerationEngineBackScript->SetInput(p.accelerationEngineBackPercent);
    }
    GenericInput::Advance(dt);
}

} // namespace portolan
