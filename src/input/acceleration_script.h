#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Slider;

/// One throttle slider of the in-game display (-1 ... +1), on the slider's own object. Releasing it
/// close to stop snaps it to 0. Without a slider widget (headless tools) it keeps the value itself.
class AccelerationScript : public Component {
public:
    void Initialize(float accPercent);
    void SetInput(float accPercent);
    float GetInput() const;
    void EnableInput();
    void DisableInput();
    /// The player lifted the finger: values strictly inside the dead zone return to stop.
    void OnPointerUp();
    bool IsInteractable() const;

    static constexpr float kDeadZone = 0.2f;

private:
    void FindSlider();

    bool initialized = false;
    Ref<Slider> slider;
    float value_ = 0;
    bool interactable_ = true;
};

} // namespace portolan
