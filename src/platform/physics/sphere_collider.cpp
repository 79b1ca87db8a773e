/*
 * Keeps a sphere's radius finite and not negative, and builds its Bullet shape at the object's
 * scale.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace portolan {

void SphereCollider::SetRadius(float radius) {
    // Written as a negated >= so that NaN, which fails the comparison, is refused too.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Warning("SphereCollider on " + name() + ": radius must be finite and not negative; kept the old one.");
        return;
    }
    radius_ = radius;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, std::shared_ptr<const void>&) const {
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // A zero radius or scale still gives a sphere of 1e-4.
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}

} // namespace portolan
