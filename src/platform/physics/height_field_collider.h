#pragma once
#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace portolan {

/// Terrain from a grid of heights. Sample (x, z) lies at local (x × cellSize, height, z × cellSize)
/// plus center(), so the grid starts at the object's origin and grows toward +x and +z. Heights are
/// stored row by row: index = z × width + x.
class HeightFieldCollider final : public Collider {
public:
    /// Replaces the grid. Needs width, length >= 2, width × length finite heights and a positive
    /// cell size; otherwise logs and leaves the collider without a shape.
    bool SetHeights(int width, int length, std::vector<float> heights, float cellSize);
    int width() const { return width_; }
    int length() const { return length_; }
    float cellSize() const { return cellSize_; }
    /// Height of a sample in local units; 0 outside the grid.
    float GetHeight(int x, int z) const;
    float minHeight() const { return minHeight_; }
    float maxHeight() const { return maxHeight_; }

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale,
                                                 std::shared_ptr<const void>& keepAlive) const override;
    Vector3 ShapeOrigin() const override;
    bool IsConcave() const override { return true; }

    std::shared_ptr<const std::vector<float>> heights_;
    int width_ = 0;
    int length_ = 0;
    float cellSize_ = 1.0f;
    float minHeight_ = 0;
    float maxHeight_ = 0;
};

} // namespace portolan
