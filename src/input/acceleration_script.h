#pragma once
#include "platform/core/component.h"

namespace portolan {

/// One throttle command of the in-game display (-1 ... +1), on its lever's object. The control
/// schemes read and write the command here; the display's lever only shows it and passes drags
/// in. Releasing the lever close to stop snaps the command to 0.
class AccelerationScript : public Component {
public:
    void Initialize(float accPercent);
    void SetInput(float accPercent);
    float GetInput() const { return value_; }
    void EnableInput();
    /// Does nothing before Initialize.
    void DisableInput();
    /// The player lifted the finger: values strictly inside the dead zone return to stop.
    void OnPointerUp();
    bool IsInteractable() const { return interactable_; }

    static constexpr float kDeadZone = 0.2f;

private:
    bool initialized = false;
    float value_ = 0;
    bool interactable_ = true;
};

} // namespace portolan
