/*
 * Carries values both ways between slider and script: slider events push input to the script, and
 * Sync writes the script's command back, with syncing_ keeping that write from returning as input.
 */
#include "ui/hud/throttle_lever.h"

#include <cmath>

#include "input/acceleration_script.h"
#include "platform/ui/slider.h"

namespace portolan {

void ThrottleLever::Bind(Slider* slider, AccelerationScript* script) {
    slider_ = slider;
    script_ = script;
    if (!slider) return;
    slider->onValueChanged.Subscribe([this](float v) { OnValueChanged(v); }, Id());
    slider->onPointerUp.Subscribe([this](int id) { OnReleased(id); }, Id());
}

void ThrottleLever::OnValueChanged(float value) {
    if (syncing_) return;
    AccelerationScript* script = script_.Get();
    // A value within 1e-6 of the current command counts as unchanged and is not sent again.
    if (script && std::fabs(script->GetInput() - value) > 1e-6f) script->SetInput(value);
}

void ThrottleLever::OnReleased(int) {
    if (AccelerationScript* script = script_.Get()) script->OnPointerUp();
    // The release may have changed the command, so the lever follows now rather than at the next
    // LateUpdate.
    Sync();
}

void ThrottleLever::Sync() {
    Slider* slider = slider_.Get();
    AccelerationScript* script = script_.Get();
    if (!slider || !script) return;
    syncing_ = true;
    if (slider->value() != script->GetInput()) slider->SetValueWithoutNotify(script->GetInput());
    if (slider->interactable() != script->IsInteractable()) slider->SetInteractable(script->IsInteractable());
    syncing_ = false;
}

void ThrottleLever::OnDestroy() {
    slider_.Reset();
    script_.Reset();
}

} // namespace portolan
