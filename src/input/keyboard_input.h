#pragma once
#include "input/generic_input.h"

namespace portolan {

/// Desktop keys: Left Arrow / D or Right Arrow steer, Left Shift / Left Control the main engine,
/// D / A the back side engine, E / Q the front one. On-screen buttons have no effect.
class KeyboardInput : public GenericInput {
public:
    void InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                         AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                         float leftSideAcc, float rightSideAcc) override;
    void Advance(float dt) override;
    void DisableInput() override;
};

} // namespace portolan
