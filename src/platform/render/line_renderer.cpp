/*
 * Stores a line's points and rebuilds its ribbon mesh, matrix and bounds from them in
 * PrepareForRender. Edits to points, widths or colours therefore reach the mesh only at the next
 * such call.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"

namespace portolan {

void LineRenderer::SetPosition(int index, const Vector3& p) {
    // An index past the end is ignored and does not grow the list, so SetPositionCount has to come
    // first.
    if (index >= 0 && index < int(positions_.size())) positions_[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(positions_.size()) ? positions_[size_t(index)] : Vector3{};
}

Matrix4x4 LineRenderer::GetRenderMatrix() const {
    return useWorldSpace ? Matrix4x4::Identity() : transform().localToWorldMatrix();
}

void LineRenderer::PrepareForRender() {
    // Two vertices per point; normal = tangent scaled by half the width, uv.y = side (0 or 1).
    // The line shader pushes each vertex sideways, across the tangent and the view direction.
    const size_t n = positions_.size();
    // A closed line repeats its first point: 3 points become 4, giving 8 vertices and 18 indices.
    const size_t points = loop && n >= 3 ? n + 1 : n;
    mesh_.dynamic = true;
    mesh_.vertices.resize(points * 2);
    mesh_.normals.resize(points * 2);
    mesh_.uv.resize(points * 2);
    mesh_.colors.resize(points * 2);
    mesh_.indices.resize(points >= 2 ? (points - 1) * 6 : 0);
    for (size_t i = 0; i < points; ++i) {
        const Vector3& p = positions_[i % n];
        // On a closed line the first and the repeated last point get the same neighbours, hence
        // the same tangent, and the ends meet without a kink.
        Vector3 prev = i > 0 ? positions_[(i - 1) % n] : (loop && n >= 3 ? positions_[n - 1] : p);
        Vector3 next = i + 1 < points ? positions_[(i + 1) % n] : (loop && n >= 3 ? positions_[1 % n] : p);
        Vector3 tangent = (next - prev).Normalized();
        // Coinciding neighbours give no direction; a zero normal would also lose the width it
        // carries.
        if (tangent.SqrMagnitude() == 0) tangent = Vector3::Forward();
        float t = points > 1 ? float(i) / float(points - 1) : 0.0f;
        float half = 0.5f * widthMultiplier * (startWidth + (endWidth - startWidth) * t);
        Color c = Color::LerpUnclamped(startColor, endColor, t);
        for (int side = 0; side < 2; ++side) {
            size_t v = i * 2 + size_t(side);
            mesh_.vertices[v] = p;
            mesh_.normals[v] = tangent * half;
            mesh_.uv[v] = {t, float(side)};
            mesh_.colors[v] = c;
        }
        if (i + 1 < points) {
            uint32_t b = uint32_t(i * 2);
            uint32_t* idx = &mesh_.indices[i * 6];
            idx[0] = b;
            idx[1] = b + 1;
            idx[2] = b + 3;
            idx[3] = b;
            idx[4] = b + 3;
            idx[5] = b + 2;
        }
    }
    mesh_.MarkChanged();
    renderMatrix = GetRenderMatrix();
    if (n < 2) {
        UpdateBounds(nullptr, renderMatrix);
        return;
    }
    BoundingBox b = mesh_.bounds();
    // The mesh holds only the centre line, so the box grows by the larger half width: widths 0.1
    // and 0.3 with multiplier 2 add 0.3 on each side.
    float w = 0.5f * widthMultiplier * std::max(startWidth, endWidth);
    b.extents += Vector3{w, w, w};
    UpdateBounds(b, renderMatrix);
}

} // namespace portolan
