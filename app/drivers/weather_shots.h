#pragma once
#include <string>
#include <vector>

#include "common/state_enums.h"

namespace portolan {

class Host;
class LevelManager;

/// One picture of the sailing scene's weather: the hour, at sea or at Athens' start point, clear
/// or in heavy rain, at a quality level, seen through the ship's exterior camera.
struct WeatherShot {
    float hour = 12;
    bool inPort = false;
    bool rain = false;
    QualityLevel quality = QualityLevel::High;
    /// "sea_12h_high_rain.png" and so on.
    std::string FileName() const;
};

/// 06:00, 12:00, 19:00 and 23:00, at sea and in port, clear and heavy rain at High and clear at Low.
std::vector<WeatherShot> DefaultWeatherShots();

/// Builds the sailing scene for the shot from a fresh player state kept in `dataDir`, the ship
/// under way (at sea) or at its start point (in port), and lets the rain ramp up fully.
/// nullptr when the scene could not start.
LevelManager* StartWeatherScene(Host& host, const WeatherShot& shot, const std::string& dataDir);

/// Writes every shot into `outDir` (a window is needed to draw them). Returns 0 when every picture
/// was written, 1 otherwise.
int RunWeatherShots(Host& host, const std::string& outDir, const std::vector<WeatherShot>& shots);

} // namespace portolan
