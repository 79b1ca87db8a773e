/*
 * Computes the speed level from the distances to port and land. RampValue picks a target between
 * the minimum and a cap, and UpdateSpeedBoost blends towards it when rising but takes it directly
 * when falling. Initialize should come before the first update, because it sets the distance at
 * which the ramp ends. The manual switch raises the cap only, and only while boosting is allowed.
 */
#include "ship/speed_boost_manager.h"

#include <algorithm>

#include "common/player_state_lookup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "state/game_status_tracker.h"

namespace portolan {

GameStatusTracker* SpeedBoostManager::State() {
    // A failed search is not remembered, so the next call tries again.
    if (!gameStatus) gameStatus = FindPlayerState();
    return gameStatus;
}

void SpeedBoostManager::Initialize(bool hasSpeedBoost, SpeedBoostCategory category) {
    // The game clock is read through the scene controller when the clock exists.
    hasSpeedBoost_ = hasSpeedBoost;
    // RampValue compares against this copy; while it is still 0, any distance past the minimum
    // would jump straight to the cap.
    maxDistance = maxSpeedboostDistance;
    if (hasSpeedBoost_) GetXSpeedBoost(category);
}

float SpeedBoostManager::RampValue(float portDistance, float landDistance, bool isArriving) {
    // Returns before portIsClose_ is touched, so that flag keeps its last value while the fixed
    // camera is on.
    if (cameraSlowDown) return minSpeedFactor;
    portIsClose_ = false;
    float d = 0;
    float m = 0;
    if (isArriving) {
        if (portDistance < minPortDistanceArrival) {
            portIsClose_ = true;
            return minSpeedFactor;
        }
        if (portDistance < maxSpeedboostDistance) {
            d = portDistance;
            m = minPortDistanceArrival;
        } else {
            // Beyond 300 from the port, land matters as well, and the nearer of the two sets the
            // level.
            d = std::min(portDistance, landDistance);
            m = minLandDistance;
        }
    } else {
        if (portDistance <= minPortDistanceDeparture) {
            portIsClose_ = true;
            return minSpeedFactor;
        }
        if (landDistance <= minLandDistance) return minSpeedFactor;
        d = landDistance;
        m = minLandDistance;
    }
    minDistance = m;
    if (d < m) return minSpeedFactor;
    float c = speedBoostActive ? manualMaxSpeedfactor : autoMaxSpeedFactor;
    maxSpeedFactor = c;
    if (d > maxDistance) return c;
    distanceDifference = maxSpeedboostDistance - m;
    speedDifference = c - minSpeedFactor;
    // Linear from the minimum at m to the cap at 300. Arriving with the port at 250 and no manual
    // boost: 1 + (250 - 200) * 9 / 100 = 5.5.
    return minSpeedFactor + (d - m) * speedDifference / distanceDifference;
}

void SpeedBoostManager::UpdateSpeedBoost(float portDistance, float landDistance, bool isArriving) {
    float target = RampValue(portDistance, landDistance, isArriving);
    currentSpeedLevel = target;
    // Speeding up is gradual; slowing down near land or a port takes effect at once.
    if (target > oldSpeedLevel) target = Mathf::Lerp(speedLevel, target, Time::DeltaTime());
    // The floor matters at the start: blending from level 0 towards 10 over a 0.02 s frame gives
    // 0.2, which becomes 1.
    speedLevel = oldSpeedLevel = std::max(target, minSpeedFactor);
}

void SpeedBoostManager::SetCanUseSpeedBoost(bool value) {
    canUseSpeedBoost = value;
    if (!value) speedBoostActive = false;
}

void SpeedBoostManager::ModifySpeedBoost() {
    if (canUseSpeedBoost) speedBoostActive = !speedBoostActive;
}

void SpeedBoostManager::BuySpeedBoost(SpeedBoostCategory category) {
    hasSpeedBoost_ = true;
    if (GameStatusTracker* status = State()) {
        status->SetBoatSpeedBoost(true);
        status->SetSpeedBoostCategory(category);
    } else {
        Log::Warning("SpeedBoostManager: no player state; the bought boost is not recorded.");
    }
    GetXSpeedBoost(category);
}

void SpeedBoostManager::RemoveSpeedBoost() {
    hasSpeedBoost_ = false;
    if (GameStatusTracker* status = State()) status->SetBoatSpeedBoost(false);
}

// An unknown category leaves the previous multiplier in place and returns it. RampValue does not
// use this value.
float SpeedBoostManager::GetXSpeedBoost(SpeedBoostCategory category) {
    for (const SpeedBoostType& offer : speedBoostType)
        if (offer.category == category) {
            xSpeedBoost = offer.xSpeed;
            return xSpeedBoost;
        }
    Log::Warning("SpeedBoostManager: no offer for category " + std::to_string(int(category)) + ".");
    return xSpeedBoost;
}

} // namespace portolan
