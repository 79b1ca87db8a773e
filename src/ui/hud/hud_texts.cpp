#include "ui/hud/hud_texts.h"

#include <cmath>

#include "common/units.h"
#include "state/game_status_tracker.h"

namespace portolan {
int HudTexts::GetSpeed(int speed, Metrics metric) {
    switch (metric) {
    case Metrics::Metric:
        return speed;
    case Metrics::Imperial:
        return int(double(speed) * units::kKmToMiles);
    case Metrics::Knots:
        return int(double(speed) * units::kKmToNauticalMiles);
    }
    return speed;
}

std::string HudTexts::GetSpeedUnit(Metrics metric) {
    switch (metric) {
    case Metrics::Metric:
        return "KMH";
    case Metrics::Imperial:
        return "MPH";
    case Metrics::Knots:
        return "KN";
    }
    return "KMH";
}

std::string HudTexts::SpeedText(float speed, Metrics metric) {
    double shown = std::isfinite(speed) ? double(speed) * double(units::kShownSpeedFactor) : 0.0;
    // Keep the conversion inside int whatever the physics reports.
    if (shown > 1e6) shown = 1e6;
    if (shown < -1e6) shown = -1e6;
    return std::to_string(GetSpeed(int(shown), metric)) + "\n" + GetSpeedUnit(metric);
}

Metrics HudTexts::CurrentMetric(const GameStatusTracker* status) {
    if (!status || !status->savedGameProperties.settings) return SettingsProperties{}.metric;
    return status->savedGameProperties.settings->metric;
}

} // namespace portolan
