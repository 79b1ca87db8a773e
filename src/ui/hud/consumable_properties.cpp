/*
 * Turns a console value into a clamped share that sets both the bar's length and its colour.
 */
#include "ui/hud/consumable_properties.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace portolan {

float ConsumableProperties::Fill(float value, float maximum) {
    // The negated test also rejects a NaN maximum, which a plain maximum <= 0 would let through.
    if (!(maximum > 0) || !std::isfinite(value)) return 0;
    return Mathf::Clamp01(value / maximum);
}

Color ConsumableProperties::StateColor(float fill) {
    // Both bounds are exclusive: exactly 0.5 is already amber and exactly 0.25 already red.
    if (fill > kWarningFill) return Color(0.36f, 0.78f, 0.42f, 1);
    if (fill > kCriticalFill) return Color(0.98f, 0.72f, 0.24f, 1);
    return Color(0.90f, 0.26f, 0.22f, 1);
}

void ConsumableProperties::Show(float value, float maximum) {
    const float f = Fill(value, maximum);
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(f);
    if (Image* image = fill.Get()) image->color = StateColor(f);
}

} // namespace portolan
