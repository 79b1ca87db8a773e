#include "ui/hud/hud_texts.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "common/units.h"
#include "state/game_status_tracker.h"

namespace portolan {
namespace {

// English texts of the ids the console and its messages use.
constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"Main", "MAIN"},
    {"Front", "FRONT"},
    {"Back", "BACK"},
    {"Damage", "DAMAGE"},
    {"Fuel", "FUEL"},
    {"DockArea", "DOCK AREA: NO SPEED BOOST"},
    {"DockAreaCleared", "OPEN SEA: SPEED BOOST AVAILABLE"},
    {"OutOfFuel", "OUT OF FUEL"},
    {"EngineFailure", "ENGINE FAILURE"},
    {"ShallowWater", "SHALLOW WATER"},
    {"Share", "SHARE"},
    {"Save", "SAVE"},
    {"Discard", "DISCARD"},
    {"SpeedBoost", "SPEED BOOST"},
    {"Map", "MAP"},
    {"Rescue", "RESCUE"},
    {"Throttle", "THROTTLE"},
};

} // namespace

std::string HudTexts::Get(std::string_view textId) {
    for (const auto& [id, text] : kEnglish)
        if (id == textId) return std::string(text);
    std::string upper(textId);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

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
