#pragma once
#include "platform/physics/collider.h"

namespace portolan {

/// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z; default y). `height` is the whole
/// length including both caps (default 2); `radius` default 0.5. A height below twice the radius
/// gives a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale,
                                                 std::shared_ptr<const void>& keepAlive) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace portolan
