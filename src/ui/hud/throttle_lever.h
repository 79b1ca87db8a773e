#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class AccelerationScript;
class Slider;

/// Joins a throttle lever widget to its AccelerationScript: dragging the lever sets the command,
/// lifting the finger lets the script snap to stop, and after the frame's update the lever shows
/// the command, whoever set it (the keyboard, a stop). The lever is interactive exactly when the
/// script takes input.
class ThrottleLever : public Component {
public:
    void Bind(Slider* slider, AccelerationScript* script);
    /// Brings the lever to the script's command and interactivity.
    void Sync();
    /// After the controller has advanced the scheme.
    void LateUpdate() override { Sync(); }
    void OnDestroy() override;

private:
    void OnValueChanged(float value);
    void OnReleased(int pointerId);

    Ref<Slider> slider_;
    Ref<AccelerationScript> script_;
    bool syncing_ = false;
};

} // namespace portolan
