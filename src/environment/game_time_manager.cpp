/*
 * Runs a scaled clock: accepted frames add their real seconds times 32 to a running total, and
 * both the hour and the time to save are read from the initial ticks plus that total.
 */
#include "environment/game_time_manager.h"

#include <cmath>

namespace portolan {

void GameTimeManager::UpdateTimeManager(float /*speedLevel*/, double frameSeconds) {
    // The negated test also rejects NaN, which would otherwise stay in `time` for good.
    if (!initialized || !(frameSeconds > 0)) {
        deltaTime = 0;
        return;
    }
    deltaTime = frameSeconds * scaleforTime;
    time += deltaTime;
}

float GameTimeManager::GetHourOfDay() const {
    double seconds = double(initialTime.count()) / 1e7 + time;
    double hour = std::fmod(seconds / 3600.0 + 6.0, 24.0);
    if (hour < 0) hour += 24.0;
    // Rounding just below 24 must not read as 24.
    float h = float(hour);
    return h >= 24.0f ? 0.0f : h;
}

GameTimeManager::Ticks GameTimeManager::GetGameTime() const {
    return initialTime + Ticks(std::int64_t(std::llround(time * 1e7)));
}

} // namespace portolan
