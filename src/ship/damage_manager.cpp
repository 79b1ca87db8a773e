/*
 * Keeps the hull's life and turns four horizontal rays into a power factor from 0 to 1 for each
 * direction around the ship. The probe also feeds the hull: a ray that lands between the two
 * cut-off limits calls ApplyDamage. Initialize makes the object the current instance and sets its
 * life and ray length. Results go into one shared record that the next probe overwrites.
 */
#include "ship/damage_manager.h"

#include <algorithm>

#include "common/player_state_lookup.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "state/game_status_tracker.h"

namespace portolan {

DamageManager::~DamageManager() {
    // A newer ship may already be the current instance, and destroying the older one must not
    // clear it.
    if (instance_ == this) instance_ = nullptr;
}

void DamageManager::Initialize(float life, float rayDistance) {
    instance_ = this;
    maxLife = 100;
    life_ = life == -1 ? 100 : life;
    distance = rayDistance;
}

void DamageManager::ApplyDamage(float damage) {
    if (life_ <= 0) return;
    // The search runs at most once, even if it finds nothing; without a player state, damage
    // simply applies.
    if (!gameStatusLookedUp_ && !gameStatus) {
        gameStatus = FindPlayerState();
        gameStatusLookedUp_ = true;
    }
    // The first voyage is forgiving: no damage until the anchor tutorial has been shown.
    if (gameStatus && gameStatus->CanShow(ShowOneTime::TutorialAnchor)) return;
    life_ -= damage;
}

void DamageManager::RepairBoat(float val) {
    life_ = std::min(life_ + val, maxLife);
}

void DamageManager::RepairSOSBoat() {
    if (life_ < lifeForSOS) life_ = lifeForSOS;
}

InputLimitation& DamageManager::CheckCollisions(const Transform& boatTransform, float boatVelocity) {
    return CheckCollisions(boatTransform.position(), boatTransform.forward(), boatVelocity);
}

InputLimitation& DamageManager::CheckCollisions(const Vector3& position, const Vector3& forward, float boatVelocity) {
    Vector3 origin = position + Vector3(0, 1.5f, 0);
    inputLimitation.shallowWaters = false;
    inputLimitation.distanceToLand = 10000;
    // With limits 15 and 25, k is 0.1: a hit at 20 gives 0.5, at 15 or nearer 0, at 25 or beyond
    // 1. The limits must differ, since their difference is the divisor.
    float k = 1.0f / (highLimitToCutInput - lowLimitToCutInput);
    float* factors[4] = {&inputLimitation.frontPower, &inputLimitation.rightPower, &inputLimitation.backPower,
                         &inputLimitation.leftPower};
    if (!rayCaster_ && !warnedNoCaster_) {
        Log::Warning("DamageManager: no ray caster; the land probe sees open water everywhere.");
        warnedNoCaster_ = true;
    }
    for (int i = 0; i < 4; ++i) {
        // 0 ahead, 1 starboard, 2 astern, 3 port.
        Vector3 direction = Quaternion::AngleAxis(90.0f * float(i), Vector3::Up()) * forward;
        float h = 0;
        bool hit = rayCaster_ && rayCaster_(origin, direction, distance, layerForRaycast, h);
        if (!hit) {
            *factors[i] = 1;
            continue;
        }
        if (h <= distanceForShallowWater) inputLimitation.shallowWaters = true;
        inputLimitation.distanceToLand = h;
        float f = k * (h - lowLimitToCutInput);
        if (f > 1) {
            *factors[i] = 1;
        } else if (f < 0) {
            *factors[i] = 0;
        } else {
            *factors[i] = f;
            // Scraping along land between the two limits wears the hull in proportion to speed.
            ApplyDamage(damageForLandPerFrame * boatVelocity);
        }
    }
    return inputLimitation;
}

} // namespace portolan
