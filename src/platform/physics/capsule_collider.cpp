/*
 * Keeps a capsule's radius, whole height and axis, and converts them to Bullet's form, which wants
 * the length of the middle cylinder without its caps. Setters store only valid values and then
 * mark the shape dirty, so BuildShape works from all three fields together.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace portolan {

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Warning("CapsuleCollider on " + name() + ": radius must be finite and not negative; kept the old one.");
        return;
    }
    radius_ = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0) || !std::isfinite(height)) {
        Log::Warning("CapsuleCollider on " + name() + ": height must be finite and not negative; kept the old one.");
        return;
    }
    height_ = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider on " + name() + ": direction must be 0, 1 or 2; kept the old one.");
        return;
    }
    direction_ = axis;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale,
                                                              std::shared_ptr<const void>&) const {
    float sx = std::abs(scale.x), sy = std::abs(scale.y), sz = std::abs(scale.z);
    float along = direction_ == 0 ? sx : direction_ == 1 ? sy : sz;
    // Caps must stay round, so uneven scale uses the larger cross-axis factor: scale (2, 1, 3)
    // along y gives along 1 and across 3.
    float across = direction_ == 0 ? std::max(sy, sz) : direction_ == 1 ? std::max(sx, sz) : std::max(sx, sy);
    float r = std::max(radius_ * across, 1e-4f);
    // The defaults at scale 1 give 2 - 2 x 0.5 = 1. Height 0.8 would give -0.2, which the clamp
    // turns into 0.
    float cylinder = std::max(0.0f, height_ * along - 2.0f * r);
    switch (direction_) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

} // namespace portolan
