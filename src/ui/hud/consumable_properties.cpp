#include "ui/hud/consumable_properties.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/ui/slider.h"

namespace portolan {

float ConsumableProperties::Fill(float value, float maximum) {
    if (!(maximum > 0) || !std::isfinite(value)) return 0;
    return Mathf::Clamp01(value / maximum);
}

void ConsumableProperties::Show(float value, float maximum) {
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(Fill(value, maximum));
}

} // namespace portolan
