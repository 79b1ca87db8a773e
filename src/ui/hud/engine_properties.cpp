/*
 * Turns an engine's signed RPM into a number and an order, and its command into an LED picture.
 * The sign gives the direction and the distance into the range gives the percentage. Show writes a
 * text or picture only when it differs from the one displayed.
 */
#include "ui/hud/engine_properties.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

void EngineProperties::OrderText(bool thruster, float rpmValue, const EngineRanges& ranges,
                                 const EngineOrderWords& words, std::string& out) {
    out.clear();
    if (!std::isfinite(rpmValue)) {
        out += words.stop;
        return;
    }
    float share = 0;
    bool forward = rpmValue > 0;
    if (thruster) {
        // With the default ranges full thrust is 1000 RPM, so 200 reads 20%. The floor of 1
        // prevents a division by zero.
        share = std::fabs(rpmValue) / std::max(ranges.ahead / 10.0f, 1.0f);
    } else if (rpmValue > ranges.idle) {
        // Ahead counts from idle, so 4600 RPM gives 4500 / 10000, or 45%. Astern below counts from
        // zero, so -4000 gives 100%.
        share = (rpmValue - ranges.idle) / std::max(ranges.ahead, 1.0f);
    } else if (rpmValue < -ranges.idle) {
        share = -rpmValue / std::max(ranges.astern, 1.0f);
    }
    const int percent = int(std::lround(std::min(share, 1.0f) * 100.0f));
    // Tested after rounding, so 140 RPM ahead, a share of 0.4%, also reads as stop.
    if (percent == 0) {
        out += words.stop;
        return;
    }
    out += thruster ? (forward ? words.starboard : words.port) : (forward ? words.ahead : words.astern);
    char number[8];
    std::snprintf(number, sizeof number, " %d%%", percent);
    out += number;
}

void EngineProperties::Show(float command, float rpmValue, const EngineRanges& ranges, const EngineOrderWords& words) {
    if (Text* t = rpm.Get()) {
        std::string text = RpmText(rpmValue);
        if (t->text() != text) t->SetText(std::move(text));
    }
    if (Text* t = order.Get()) {
        OrderText(thruster, rpmValue, ranges, words, orderScratch_);
        if (t->text() != orderScratch_) t->SetText(orderScratch_);
    }
    if (Image* led = leverLED.Get()) {
        // The LED follows the command while the texts follow the RPM: command 0 at 4600 RPM shows
        // the stop LED beside 45% ahead.
        const Sprite& wanted = command != 0.0f ? moveLEDSprite : stopLEDSprite;
        if (led->sprite.texture != wanted.texture) led->sprite = wanted;
    }
}

} // namespace portolan
