#include "input/acceleration_script.h"

#include "platform/math/mathf.h"

namespace portolan {

void AccelerationScript::FindSlider() { initialized = true; }

void AccelerationScript::Initialize(float accPercent) {
    if (!initialized) FindSlider();
    SetInput(accPercent);
}

void AccelerationScript::SetInput(float accPercent) { value_ = Mathf::Clamp(accPercent, -1.0f, 1.0f); }

float AccelerationScript::GetInput() const { return value_; }

void AccelerationScript::EnableInput() {
    if (initialized) interactable_ = true;
}

void AccelerationScript::DisableInput() {
    if (initialized) interactable_ = false;
}

void AccelerationScript::OnPointerUp() {
    float v = GetInput();
    if (v > -kDeadZone && v < kDeadZone) SetInput(0);
}

} // namespace portolan
