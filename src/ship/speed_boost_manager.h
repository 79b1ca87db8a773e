#pragma once
#include <vector>

#include "common/singleton.h"
#include "common/state_enums.h"

namespace portolan {

class GameStatusTracker;

/// One speed-boost offer and the multiplier shown for it.
struct SpeedBoostType {
    SpeedBoostCategory category = SpeedBoostCategory::Coins;
    float xSpeed = 1;
};

/// Time compression of long voyages: a speed level of at least 1 that rises smoothly far from land
/// and ports (up to 10, or 35 with a bought boost switched on) and drops at once near them.
class SpeedBoostManager : public Singleton<SpeedBoostManager> {
public:
    static constexpr float minPortDistanceArrival = 200;
    static constexpr float maxSpeedboostDistance = 300;
    static constexpr float minSpeedFactor = 1;
    static constexpr float autoMaxSpeedFactor = 10;
    static constexpr float manualMaxSpeedfactor = 35;
    static constexpr float minPortDistanceDeparture = 70;
    static constexpr float minLandDistance = 80;

    void Initialize(bool hasSpeedBoost, SpeedBoostCategory category);
    /// Once per frame with the nearest port's distance, the probe's distance to land and whether
    /// the nearest port is getting closer.
    void UpdateSpeedBoost(float portDistance, float landDistance, bool isArriving);

    float GetSpeedLevel() const { return speedLevel; }
    bool CanUseSpeedBoost() const { return canUseSpeedBoost; }
    /// Writing false also switches an active boost off.
    void SetCanUseSpeedBoost(bool value);
    /// The fixed camera is active: no time compression.
    void SetCameraSpeedfactor(bool fixedCamera) { cameraSlowDown = fixedCamera; }
    void ModifySpeedBoost();
    void DeactivateSpeedBoost() { speedBoostActive = false; }
    bool IsActive() const { return speedBoostActive; }
    void BuySpeedBoost(SpeedBoostCategory category);
    void RemoveSpeedBoost();
    float GetXSpeedBoost(SpeedBoostCategory category);

    bool PortIsClose() const { return portIsClose_; }
    void SetPortIsClose(bool value) { portIsClose_ = value; }
    bool HasSpeedBoost() const { return hasSpeedBoost_; }
    void SetHasSpeedBoost(bool value) { hasSpeedBoost_ = value; }
    float CurrentSpeedLevel() const { return currentSpeedLevel; }
    float MaxSpeedFactor() const { return maxSpeedFactor; }
    float MinDistance() const { return minDistance; }
    float XSpeedBoost() const { return xSpeedBoost; }
    /// Uses this player state instead of looking one up (tools and tests).
    void SetGameStatus(GameStatusTracker* status) { gameStatus = status; }

    std::vector<SpeedBoostType> speedBoostType{
        {SpeedBoostCategory::Coins, 8}, {SpeedBoostCategory::VideoReward, 15}, {SpeedBoostCategory::Credits, 35}};

private:
    float RampValue(float portDistance, float landDistance, bool isArriving);
    GameStatusTracker* State();

    bool portIsClose_ = false;
    bool hasSpeedBoost_ = false;
    GameStatusTracker* gameStatus = nullptr;
    bool canUseSpeedBoost = false;
    float xSpeedBoost = 0;
    float distanceDifference = 0;
    float speedDifference = 0;
    float maxSpeedFactor = 0;
    float minDistance = 0;
    float maxDistance = 0;
    float speedLevel = 0;
    bool cameraSlowDown = false;
    bool speedBoostActive = false;
    float oldSpeedLevel = 0;
    float currentSpeedLevel = 0;
};

} // namespace portolan
