/*
 * Validates a grid of heights, keeps it with its lowest and highest value, and lends it to Bullet
 * as a terrain shape. BuildShape and ShapeOrigin use the same stored size and range, so the shape
 * and its offset agree.
 */
#include "platform/physics/height_field_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace portolan {

bool HeightFieldCollider::SetHeights(int width, int length, std::vector<float> heights, float cellSize) {
    auto fail = [&](const std::string& why) {
        Log::Error("HeightFieldCollider on " + name() + ": " + why + "; the collider has no shape.");
        // A refused grid also drops the previous one, so BuildShape returns null instead of
        // showing old terrain.
        heights_.reset();
        width_ = length_ = 0;
        MarkShapeDirty();
        return false;
    };
    if (width < 2 || length < 2) return fail("the grid needs at least 2 x 2 samples");
    if (heights.size() != size_t(width) * size_t(length)) return fail("the sample count does not match the grid");
    if (!(cellSize > 0) || !std::isfinite(cellSize)) return fail("the cell size must be positive");
    float lo = heights.front(), hi = heights.front();
    for (float h : heights) {
        if (!std::isfinite(h)) return fail("a height is not finite");
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    width_ = width;
    length_ = length;
    cellSize_ = cellSize;
    minHeight_ = lo;
    maxHeight_ = hi;
    // A new vector is made rather than the old one overwritten, because a shape built earlier may
    // still read the old samples through its keepAlive.
    heights_ = std::make_shared<const std::vector<float>>(std::move(heights));
    MarkShapeDirty();
    return true;
}

float HeightFieldCollider::GetHeight(int x, int z) const {
    if (!heights_ || x < 0 || z < 0 || x >= width_ || z >= length_) return 0;
    return (*heights_)[size_t(z) * size_t(width_) + size_t(x)];
}

// Bullet centres the grid on its bounding box; this puts sample (0, 0) at the local origin.
Vector3 HeightFieldCollider::ShapeOrigin() const {
    // A 5 x 3 grid with cell size 2 and heights from 0 to 10 gives (4, 5, 2).
    return {float(width_ - 1) * cellSize_ * 0.5f, (minHeight_ + maxHeight_) * 0.5f,
            float(length_ - 1) * cellSize_ * 0.5f};
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::BuildShape(const Vector3& scale,
                                                                  std::shared_ptr<const void>& keepAlive) const {
    if (!heights_) return nullptr;
    // Bullet only points at the samples, so keepAlive must be held as long as the shape.
    keepAlive = heights_;
    auto field = std::make_unique<btHeightfieldTerrainShape>(width_, length_, heights_->data(), minHeight_, maxHeight_,
                                                             1, false);
    // Bullet spaces samples one unit apart, so the cell size joins the x and z scale: cell size 2
    // at scale 3 puts them 6 apart.
    field->setLocalScaling(btVector3(cellSize_ * std::abs(scale.x), std::abs(scale.y), cellSize_ * std::abs(scale.z)));
    // Chunked height bounds let long rays skip empty stretches of the grid.
    field->buildAccelerator();
    return field;
}

} // namespace portolan
