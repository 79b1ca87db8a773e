#include "ui/hud/engine_properties.h"

#include <cmath>
#include <string>

#include "platform/ui/text.h"

namespace portolan {

std::string EngineProperties::RpmText(float rpmValue) {
    if (!std::isfinite(rpmValue)) return "0";
    double magnitude = std::fabs(double(rpmValue));
    // A runaway value must not overflow the integer conversion.
    if (magnitude > 1e9) magnitude = 1e9;
    return std::to_string(static_cast<long long>(magnitude));
}

void EngineProperties::Show(float command, float rpmValue) {
    if (Text* t = rpm.Get()) {
        std::string text = RpmText(rpmValue);
        if (t->text() != text) t->SetText(std::move(text));
    }
    if (Image* led = leverLED.Get()) {
        const Sprite& wanted = command != 0.0f ? moveLEDSprite : stopLEDSprite;
        if (led->sprite.texture != wanted.texture) led->sprite = wanted;
    }
}

} // namespace portolan
