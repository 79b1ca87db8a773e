#pragma once
#include <functional>
#include <string>

#include "input/input_limitation.h"
#include "platform/math/vector.h"

namespace portolan {

class GameStatusTracker;
class Transform;

/// The hull's life (0 ... 100) and the land probe: four horizontal rays around the ship that give
/// the per-direction power limits, the shallow-water flag and the distance to land. One per ship
/// initialisation; the latest is the current instance.
class DamageManager {
public:
    /// Casts a ray against one physics layer; true with the hit distance when something was hit.
    using RayCaster = std::function<bool(const Vector3& origin, const Vector3& direction, float maxDistance,
                                         const std::string& layer, float& hitDistance)>;

    DamageManager() = default;
    ~DamageManager();
    DamageManager(const DamageManager&) = delete;
    DamageManager& operator=(const DamageManager&) = delete;

    static DamageManager* Instance() { return instance_; }
    static void DestroyInstance() { instance_ = nullptr; }

    /// `life` -1 means an intact hull; `distance` is the probe rays' length.
    void Initialize(float life, float distance);
    /// No damage once the hull is at 0 or below, nor before the anchor tutorial has been seen.
    void ApplyDamage(float damage);
    void RepairBoat(float val);
    /// A rescue guarantees lifeForSOS.
    void RepairSOSBoat();
    /// The land probe; `boatVelocity` is the ship's speed in km/h. Returns the same record each time.
    InputLimitation& CheckCollisions(const Transform& boatTransform, float boatVelocity);
    InputLimitation& CheckCollisions(const Vector3& position, const Vector3& forward, float boatVelocity);

    float Life() const { return life_; }
    void SetLife(float value) { life_ = value; }
    float MaxLife() const { return maxLife; }

    void SetRayCaster(RayCaster caster) { rayCaster_ = std::move(caster); }
    /// Uses this player state instead of looking one up (tools and tests).
    void SetGameStatus(GameStatusTracker* status) { gameStatus = status; }

    float distance = 50;
    float damageForLandPerFrame = 0.1f;
    float distanceForShallowWater = 50;
    InputLimitation inputLimitation;
    float highLimitToCutInput = 25;
    float lowLimitToCutInput = 15;
    std::string layerForRaycast = "Map";
    float maxLife = 100;
    float lifeForSOS = 15;

private:
    static inline DamageManager* instance_ = nullptr;
    float life_ = 100;
    GameStatusTracker* gameStatus = nullptr;
    bool gameStatusLookedUp_ = false;
    RayCaster rayCaster_;
    bool warnedNoCaster_ = false;
};

} // namespace portolan
