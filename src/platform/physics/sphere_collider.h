#pragma once
#include "platform/physics/collider.h"

namespace portolan {

/// A sphere of `radius` (default 0.5) around center(); a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale,
                                                 std::shared_ptr<const void>& keepAlive) const override;
    float radius_ = 0.5f;
};

} // namespace portolan
