/*
 * Checks and stores a box's size, then builds a Bullet box from half extents when a shape is
 * wanted at some world scale.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace portolan {

void BoxCollider::SetSize(const Vector3& size) {
    // NaN fails the >= tests, and an infinity makes the sum non-finite.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0) || !std::isfinite(size.x + size.y + size.z)) {
        Log::Warning("BoxCollider on " + name() + ": size must be finite and not negative; kept the old one.");
        return;
    }
    size_ = size;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, std::shared_ptr<const void>&) const {
    btVector3 half(std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f,
                   std::abs(size_.z * scale.z) * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet rounds a box's edges by its margin; keep it small next to thin boxes.
    float smallest = std::min({half.x(), half.y(), half.z()});
    // A tenth of the smallest half extent, held between 0.0001 and 0.04; half extents of 0.5, 0.5
    // and 0.1 give 0.01.
    box->setMargin(std::min(0.04f, std::max(smallest * 0.1f, 1e-4f)));
    return box;
}

} // namespace portolan
