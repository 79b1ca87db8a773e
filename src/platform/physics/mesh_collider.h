#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace portolan {

/// A triangle mesh from vertex and index arrays (three indices per triangle, local space). A
/// non-convex mesh suits static and kinematic objects; set `convex` to use the mesh's hull instead,
/// which also works on moving bodies.
class MeshCollider final : public Collider {
public:
    /// Replaces the mesh. Bad input (an index count not a multiple of 3, an index out of range, a
    /// non-finite vertex) is logged and leaves the collider without a shape.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    int vertexCount() const;
    int triangleCount() const;
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    struct MeshData;

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale,
                                                 std::shared_ptr<const void>& keepAlive) const override;
    bool IsConcave() const override { return !convex_; }

    std::shared_ptr<MeshData> mesh_;
    bool convex_ = false;
};

} // namespace portolan
