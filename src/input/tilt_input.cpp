/*
 * Sets the helm from the device's sideways acceleration and leaves buttons, lights and throttles
 * to the base. The turn is written before the base step runs.
 */
#include "input/tilt_input.h"

#include "platform/input/input.h"

namespace portolan {

void TiltInput::InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                AccelerationScript* backEngineScript, bool lights, float sensitivity, float acc,
                                float leftSideAcc, float rightSideAcc) {
    GenericInput::InitializeInput(mainEngineScript, frontEngineScript, backEngineScript, lights, sensitivity, acc,
                                  leftSideAcc, rightSideAcc);
    tiltSensitivity = sensitivity;
}

void TiltInput::UpdateTilt(float value) {
    origin = value;
}

void TiltInput::Pressed(GameObject* button, int id) {
    GenericInput::Pressed(button, id);
}

void TiltInput::Released(GameObject* button, int id) {
    GenericInput::Released(button, id);
}

// With the defaults a reading of 0.125 gives 0.125 / 0.25 * 1 = 0.5, half helm to starboard. A
// zero maxXTilt would divide by zero, so it leaves the turn unchanged.
void TiltInput::Advance(float dt) {
    // Held keys steer instead of the tilt while they are down.
    if (initialized && maxXTilt != 0.0f && KeySteer() == 0)
        inputProperties.turn = Capped(Input::Acceleration().x / maxXTilt * tiltSensitivity);
    GenericInput::Advance(dt);
}

} // namespace portolan
