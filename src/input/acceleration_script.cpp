/*
 * Holds one engine command, with Initialize and the snap to stop both going through SetInput so
 * that one clamp covers them.
 */
#include "input/acceleration_script.h"

#include "platform/math/mathf.h"

namespace portolan {

void AccelerationScript::Initialize(float accPercent) {
    initialized = true;
    SetInput(accPercent);
}

void AccelerationScript::SetInput(float accPercent) {
    // Every scheme caps engine commands at +-1.
    value_ = Mathf::Clamp(accPercent, -1.0f, 1.0f);
}

void AccelerationScript::EnableInput() {
    if (initialized) interactable_ = true;
}

void AccelerationScript::DisableInput() {
    if (initialized) interactable_ = false;
}

void AccelerationScript::OnPointerUp() {
    // The bounds are exclusive: 0.19 snaps to 0, while 0.2 stays.
    if (value_ > -kDeadZone && value_ < kDeadZone) SetInput(0);
}

} // namespace portolan
