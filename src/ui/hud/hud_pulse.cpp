/*
 * Swings a component's x and y scale between 1 and a small enlargement while switched on.
 */
#include "ui/hud/hud_pulse.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace portolan {

void HudPulse::SetPulsing(bool on) {
    if (on == pulsing_) return;
    pulsing_ = on;
    phase_ = 0;
    if (!on) transform().SetLocalScale(Vector3(1, 1, 1));
}

void HudPulse::Update() {
    if (!pulsing_ || period <= 0) return;
    phase_ += Time::UnscaledDeltaTime();
    // With amplitude 0.08 and period 1.1, s is 1 at phase 0 and 1.08 at 0.55.
    float s = 1.0f + amplitude * 0.5f * (1.0f - std::cos(float(phase_) * 6.2831853f / period));
    transform().SetLocalScale(Vector3(s, s, 1));
}

} // namespace portolan
