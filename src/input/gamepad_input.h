#pragma once
#include "input/generic_input.h"

namespace portolan {

/// The first connected game controller: left stick (up/down) or the triggers (right ahead, left
/// astern) ramp the main engine, the right stick or the d-pad steers, the shoulder buttons push both
/// side engines to their side. Face buttons and Start work through the HUD's shortcuts. Ramps run
/// at the keyboard's rates; a stick ramps in proportion to how far it is pushed.
class GamepadInput : public GenericInput {
public:
    /// Stick travel below this counts as centred, so a worn stick does not creep the throttle.
    static constexpr float DeadZone = 0.2f;

    void InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                         AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                         float leftSideAcc, float rightSideAcc) override;
    void Advance(float dt) override;
    void DisableInput() override;

    /// The slot read, or -1 when no controller is connected.
    static int ActivePad();
};

} // namespace portolan
