#pragma once
#include "input/input_properties.h"

namespace portolan {

class AccelerationScript;

/// What the sailing scene asks of a control scheme. The controller advances the scheme once a
/// frame; everyone else only reads the commands, so a second read in a frame changes nothing.
class IUserInput {
public:
    virtual ~IUserInput() = default;
    /// The scheme's one command record as the last Advance left it.
    virtual const InputProperties& GetUserInput() const = 0;
    /// Moves the commands on by one frame of `dt` seconds.
    virtual void Advance(float dt) = 0;
    /// `leftSideAcc` is the front side engine's command, `rightSideAcc` the back one's.
    virtual void InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                 AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                                 float leftSideAcc, float rightSideAcc) = 0;
    virtual void DisableInput() = 0;
    /// Engine commands and throttle sliders to 0.
    virtual void SetAccelerationToIdle() = 0;
    virtual void UpdateTilt(float origin) = 0;
    /// Switches the ship's lights (the lights button, the lights key).
    virtual void ToggleLights() = 0;
    virtual float GetMainAcceleration() const = 0;
    virtual float GetFrontAcceleration() const = 0;
    virtual float GetBackAcceleration() const = 0;
};

} // namespace portolan
