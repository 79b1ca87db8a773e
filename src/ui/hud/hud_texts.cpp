/*
 * Formats the speed read-out and picks its unit, with fallbacks for odd speeds and absent
 * settings.
 */
#include "ui/hud/hud_texts.h"

#include <cmath>

#include "common/general_functions.h"
#include "common/units.h"
#include "state/game_status_tracker.h"

namespace portolan {

std::string HudTexts::SpeedText(float speed, Metrics metric) {
    // NaN and infinity are shown as 0, since converting them to int is undefined.
    double shown = std::isfinite(speed) ? double(speed) * double(units::kShownSpeedFactor) : 0.0;
    // Keep the conversion inside int whatever the physics reports.
    if (shown > 1e6) shown = 1e6;
    if (shown < -1e6) shown = -1e6;
    // int() cuts towards zero, so 12.9 gives 12 and -12.9 gives -12.
    return std::to_string(GeneralFunctions::GetSpeed(float(int(shown)), metric)) + "\n" +
           GeneralFunctions::GetSpeedUnit(metric);
}

Metrics HudTexts::CurrentMetric(const GameStatusTracker* status) {
    if (!status || !status->savedGameProperties.settings) return SettingsProperties{}.metric;
    return status->savedGameProperties.settings->metric;
}

} // namespace portolan
