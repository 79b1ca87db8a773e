#pragma once
#include "platform/core/component.h"

namespace portolan {

/// One throttle slider of the in-game display (-1 ... +1). Releasing it close to stop snaps it to 0.
class AccelerationScript : public Component {
public:
    void Initialize(float accPercent);
    void SetInput(float accPercent);
    float GetInput() const;
    void EnableInput();
    void DisableInput();
    /// The player lifted the finger: values strictly inside the dead zone return to stop.
    void OnPointerUp();
    bool IsInteractable() const { return interactable_; }

    static constexpr float kDeadZone = 0.2f;

private:
    void FindSlider();

    bool initialized = false;
    // Holds the value when the object carries no slider widget (headless tools and tests).
    float value_ = 0;
    bool interactable_ = true;
};

} // namespace portolan
