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

void TiltInput::Advance(float dt) {
    if (initialized && maxXTilt != 0.0f)
        inputProperties.turn = Capped(Input::Acceleration().x / maxXTilt * tiltSensitivity);
    GenericInput::Advance(dt);
}

} // namespace portolan
