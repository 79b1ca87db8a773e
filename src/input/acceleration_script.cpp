#include "input/acceleration_script.h"

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/ui/slider.h"

namespace portolan {

void AccelerationScript::FindSlider() {
    initialized = true;
    slider = gameObject().GetComponent<Slider>();
    if (!slider) return;
    // Every scheme caps engine commands at +-1; the slider spans the same range.
    slider->SetMinValue(-1);
    slider->SetMaxValue(1);
    slider->onPointerUp.Subscribe([this](int) { OnPointerUp(); }, Id());
}

void AccelerationScript::Initialize(float accPercent) {
    if (!initialized) FindSlider();
    SetInput(accPercent);
}

void AccelerationScript::SetInput(float accPercent) {
    float v = Mathf::Clamp(accPercent, -1.0f, 1.0f);
    if (slider)
        slider->SetValue(v);
    else
        value_ = v;
}

float AccelerationScript::GetInput() const {
    return slider ? slider->value() : value_;
}

void AccelerationScript::EnableInput() {
    if (slider) slider->SetInteractable(true);
    if (initialized) interactable_ = true;
}

void AccelerationScript::DisableInput() {
    if (!slider) return;
    slider->SetInteractable(false);
    interactable_ = false;
}

bool AccelerationScript::IsInteractable() const {
    return slider ? slider->interactable() : interactable_;
}

void AccelerationScript::OnPointerUp() {
    float v = GetInput();
    if (v > -kDeadZone && v < kDeadZone) SetInput(0);
}

} // namespace portolan
