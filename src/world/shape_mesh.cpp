/*
 * Collects simple solids into shared vertex, normal and colour arrays, with a separate index list
 * for each of the two parts. A shape notes the current vertex count, appends its vertices and
 * shifts its indices by that count. Cylinder goes through Frustum, Gable through Sweep, and Sphere
 * and Prism through Append. The part chosen beforehand decides only which index list receives the
 * triangles. Build copies the arrays out as one mesh, so the builder can go on growing and be
 * built again.
 */
#include "world/shape_mesh.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace portolan {

ShapeMesh& ShapeMesh::Append(const Mesh& part, const Vector3& offset, const Quaternion& rotation, const Color& color) {
    // Must be read before the loop adds vertices: with 24 already stored, the part's index 0
    // becomes 24.
    const auto base = uint32_t(vertices_.size());
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        vertices_.push_back(rotation * part.vertices[i] + offset);
        // A part without normals is lit as if facing up; otherwise it must bring one normal per
        // vertex.
        normals_.push_back(part.normals.empty() ? Vector3::Up() : rotation * part.normals[i]);
        colors_.push_back(color);
    }
    for (uint32_t index : part.indices)
        indices_[part_].push_back(base + index);
    return *this;
}

ShapeMesh& ShapeMesh::Box(const Vector3& center, const Vector3& size, const Color& color, float yaw) {
    // The unit box is made once and stretched for each call, so a vertex at x 0.5 with size 4
    // lands 2 from the centre before the turn.
    static const std::shared_ptr<Mesh> unit = Mesh::CreateBox({1, 1, 1});
    const auto base = uint32_t(vertices_.size());
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    for (size_t i = 0; i < unit->vertices.size(); ++i) {
        vertices_.push_back(q * Vector3::Scale(unit->vertices[i], size) + center);
        // Normals are turned but not scaled: a box face stays square to its axis however the box
        // is stretched.
        normals_.push_back(q * unit->normals[i]);
        colors_.push_back(color);
    }
    for (uint32_t index : unit->indices)
        indices_[part_].push_back(base + index);
    return *this;
}

ShapeMesh& ShapeMesh::Frustum(const Vector3& base, float bottomRadius, float topRadius, float height,
                              const Color& color, int segments) {
    // Fewer than three sides enclose no volume, so smaller counts are raised to 3.
    segments = segments < 3 ? 3 : segments;
    // The upward part of the side normal. Radii 2 and 1 over height 2 give 0.5, which is
    // perpendicular to a side running 1 inward and 2 up; equal radii give 0. The lower bound on
    // height avoids a division by zero.
    const float slope = (bottomRadius - topRadius) / (height > 1e-4f ? height : 1e-4f);
    // Side: two rings with outward normals, wound clockwise seen from outside.
    const auto side = uint32_t(vertices_.size());
    // Runs one step past the last segment, so the first column is repeated at the seam and the
    // quads need no wrap-around. 16 segments give 17 columns, or 34 vertices.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * float(s) / float(segments);
        const float cx = std::sin(a), cz = std::cos(a);
        const Vector3 n = Vector3(cx, slope, cz).Normalized();
        vertices_.push_back(base + Vector3(cx * bottomRadius, 0, cz * bottomRadius));
        vertices_.push_back(base + Vector3(cx * topRadius, height, cz * topRadius));
        normals_.push_back(n);
        normals_.push_back(n);
        colors_.push_back(color);
        colors_.push_back(color);
    }
    for (int s = 0; s < segments; ++s) {
        // Bottom vertices sit at even offsets and top ones at odd, so quad s uses offsets 2s to 2s
        // + 3; this depends on the push order above.
        const uint32_t b0 = side + uint32_t(2 * s), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        indices_[part_].insert(indices_[part_].end(), {b0, t1, t0, b0, b1, t1});
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        const float r = cap ? topRadius : bottomRadius;
        // A cone's tip has no area to close, so that cap is left out.
        if (r <= 1e-4f) continue;
        const float y = cap ? height : 0.0f;
        const Vector3 n = cap ? Vector3::Up() : Vector3::Down();
        // Caps get their own vertices instead of reusing the side rings, because a flat normal and
        // a slanted one cannot share a vertex; the rim stays a hard edge.
        const auto centre = uint32_t(vertices_.size());
        vertices_.push_back(base + Vector3(0, y, 0));
        normals_.push_back(n);
        colors_.push_back(color);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * float(s) / float(segments);
            vertices_.push_back(base + Vector3(std::sin(a) * r, y, std::cos(a) * r));
            normals_.push_back(n);
            colors_.push_back(color);
        }
        for (int s = 0; s < segments; ++s) {
            // The rim starts one after the centre vertex, and its repeated last point lets b be a
            // + 1 for the last segment too.
            const uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
            // Angles grow clockwise seen from above, so (centre, a, b) is clockwise from above.
            if (cap)
                indices_[part_].insert(indices_[part_].end(), {centre, a, b});
            else
                indices_[part_].insert(indices_[part_].end(), {centre, b, a});
        }
    }
    return *this;
}

ShapeMesh& ShapeMesh::Cylinder(const Vector3& base, float radius, float height, const Color& color, int segments) {
    return Frustum(base, radius, radius, height, color, segments);
}

ShapeMesh& ShapeMesh::Sphere(const Vector3& center, float radius, const Color& color, int segments, int rings) {
    auto sphere = Mesh::CreateSphere(radius, segments, rings);
    return Append(*sphere, center, Quaternion::Identity(), color);
}

ShapeMesh& ShapeMesh::Prism(const Vector3& base, const std::vector<Vector2>& outline, float height, const Color& color,
                            float yaw) {
    auto prism = Mesh::CreateExtrudedPolygon(outline, height);
    return Append(*prism, base, Quaternion::Euler(0, yaw, 0), color);
}

ShapeMesh& ShapeMesh::Gable(const Vector3& base, float width, float depth, float height, const Color& color,
                            float yaw) {
    // Width 6 and height 2 give the triangle (-3, 0), (0, 2), (3, 0). Sweep centres the length, so
    // the roof reaches half the depth either way along z while its eaves stay at base.y.
    return Sweep(base, {{-width / 2, 0}, {0, height}, {width / 2, 0}}, depth, color, yaw);
}

ShapeMesh& ShapeMesh::Sweep(const Vector3& center, const std::vector<Vector2>& section, float length,
                            const Color& color, float yaw) {
    // Extrude the section (drawn in x-y) along y, then map the extrusion axis onto z. Swapping two
    // axes mirrors the mesh, so the triangles are turned round to stay front-facing.
    auto prism = Mesh::CreateExtrudedPolygon(section, length);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const auto base = uint32_t(vertices_.size());
    for (size_t i = 0; i < prism->vertices.size(); ++i) {
        const Vector3 v = prism->vertices[i];
        const Vector3 n = prism->normals.empty() ? Vector3::Up() : prism->normals[i];
        // The section's second coordinate arrives in z and becomes height, while the extrusion's y
        // becomes z. Taking off half the length centres it: a length of 10 runs from -5 to 5.
        vertices_.push_back(q * Vector3(v.x, v.z, v.y - length / 2) + center);
        normals_.push_back(q * Vector3(n.x, n.z, n.y));
        colors_.push_back(color);
    }
    // Emits the second and third corners in swapped order: triangle 0, 1, 2 on base 100 becomes
    // 100, 102, 101.
    for (size_t i = 0; i + 2 < prism->indices.size(); i += 3) {
        indices_[part_].push_back(base + prism->indices[i]);
        indices_[part_].push_back(base + prism->indices[i + 2]);
        indices_[part_].push_back(base + prism->indices[i + 1]);
    }
    return *this;
}

std::shared_ptr<Mesh> ShapeMesh::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices_;
    mesh->normals = normals_;
    mesh->colors = colors_;
    mesh->indices = indices_[0];
    if (!indices_[1].empty()) {
        mesh->indices.insert(mesh->indices.end(), indices_[1].begin(), indices_[1].end());
        // Each pair is the first index and the count, so part 0 must be stored ahead of part 1.
        // With 300 body and 60 window indices the ranges are {0, 300} and {300, 60}.
        mesh->subMeshes = {{0, uint32_t(indices_[0].size())},
                           {uint32_t(indices_[0].size()), uint32_t(indices_[1].size())}};
    }
    mesh->SetName(name);
    mesh->MarkChanged();
    return mesh;
}

} // namespace portolan
