#pragma once
#include "platform/physics/collider.h"

namespace portolan {

/// A box of `size` (local units, default 1 × 1 × 1) around center().
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    /// Negative or non-finite sizes are logged and ignored.
    void SetSize(const Vector3& size);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale,
                                                 std::shared_ptr<const void>& keepAlive) const override;
    Vector3 size_{1, 1, 1};
};

} // namespace portolan
