#pragma once
#include "input/input_properties.h"

namespace portolan {

class AccelerationScript;

/// What the sailing scene asks of a control scheme.
class IUserInput {
public:
    virtual ~IUserInput() = default;
    /// Updates this frame's commands and returns the scheme's one record.
    virtual InputProperties& GetUserInput() = 0;
    /// `leftSideAcc` is the front side engine's command, `rightSideAcc` the back one's.
    virtual void InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                 AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                                 float leftSideAcc, float rightSideAcc) = 0;
    virtual void DisableInput() = 0;
    /// Engine commands and throttle sliders to 0.
    virtual void SetAccelerationToIdle() = 0;
    virtual void UpdateTilt(float origin) = 0;
    virtual float GetMainAcceleration() const = 0;
    virtual float GetFrontAcceleration() const = 0;
    virtual float GetBackAcceleration() const = 0;
};

} // namespace portolan
