/*
 * Keeps a list of the colliders inside a trigger, added on entry and removed on exit, and reports
 * the heading of the earliest one still there.
 */
#include "world/collider_hit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace portolan {

void ColliderHit::OnTriggerEnter(Collider& other) {
    allColliders.emplace_back(&other);
}

void ColliderHit::OnTriggerExit(Collider& other) {
    const Ref<Collider> ref(&other);
    auto it = std::find(allColliders.begin(), allColliders.end(), ref);
    if (it != allColliders.end()) allColliders.erase(it);
}

void ColliderHit::DropDead() {
    std::erase_if(allColliders, [](const Ref<Collider>& c) { return !c; });
}

float ColliderHit::CheckCollisionStatus() {
    DropDead();
    if (allColliders.empty()) return -1;
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round up to exactly 360,
    // which the last check turns into 0.
    float yaw = std::fmod(allColliders.front()->transform().eulerAngles().y, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    if (yaw >= 360.0f) yaw = 0;
    return yaw;
}

} // namespace portolan
