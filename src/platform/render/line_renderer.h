#pragma once
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/renderable.h"

namespace portolan {

/// A camera-facing ribbon through a list of points (routes, wakes, debug lines). Points are in
/// world space unless useWorldSpace is false, then in the object's local space.
class LineRenderer final : public Renderable {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return int(positions_.size()); }
    void SetPositionCount(int count) { positions_.resize(size_t(count < 0 ? 0 : count)); }
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    const Mesh* GetRenderMesh() const override { return positions_.size() >= 2 ? &mesh_ : nullptr; }
    Matrix4x4 GetRenderMatrix() const override;
    void PrepareForRender() override;
    const char* DefaultShaderName() const override { return "Portolan/Line"; }

private:
    std::vector<Vector3> positions_;
    Mesh mesh_;
};

} // namespace portolan
