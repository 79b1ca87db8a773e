#pragma once
#include "input/generic_input.h"

namespace portolan {

/// Steering by tilting the device: a sideways quarter of gravity gives full helm at sensitivity 1.
/// On a desktop the accelerometer is whatever the input backend reports (a script, a gamepad).
class TiltInput : public GenericInput {
public:
    void InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                         AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                         float leftSideAcc, float rightSideAcc) override;
    void UpdateTilt(float origin) override;
    void Pressed(GameObject* button, int id) override;
    void Released(GameObject* button, int id) override;
    void Advance(float dt) override;

    float maxXTilt = 0.25f;
    /// Calibration value; kept for the scheme but not part of the steering formula.
    float origin = -0.6f;
    float tiltSensitivity = 1.0f;
};

} // namespace portolan
