#pragma once
#include "platform/core/component.h"

namespace portolan {

/// A gentle breathing scale on a button that wants attention. Runs in real time, so it keeps
/// going while the game is paused; switching it off puts the scale back to 1.
class HudPulse : public Component {
public:
    void SetPulsing(bool on);
    bool IsPulsing() const { return pulsing_; }
    void Update() override;

    float amplitude = 0.08f;
    float period = 1.1f; ///< seconds

private:
    bool pulsing_ = false;
    double phase_ = 0;
};

} // namespace portolan
