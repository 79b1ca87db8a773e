/*
 * Gathers simple solids as flat-shaded triangles and turns them into one mesh. The shape methods
 * break down into Quad and Triangle, which append corners through Vertex and indices to the list
 * of the chosen part. Vertex data is shared by all parts while indices are kept per part, so
 * shapes for different submeshes may be added in any order. Build copies what has been gathered
 * and lays the index lists end to end, leaving the builder usable.
 */
#include "harbor/ship_models/mesh_builder.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/mesh.h"

namespace portolan {

// At least one part must exist, because the clamping of `sub` in Quad and Triangle needs a valid
// slot 0.
MeshBuilder::MeshBuilder(int subMeshes) : parts_(size_t(subMeshes < 1 ? 1 : subMeshes)) {}

// The four arrays grow together, so one index addresses all of them. Corners are not merged:
// neighbouring faces need their own normals to look flat.
uint32_t MeshBuilder::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
    vertices_.push_back(p);
    normals_.push_back(n);
    uv_.push_back(uv);
    colors_.push_back(c);
    return uint32_t(vertices_.size() - 1);
}

void MeshBuilder::Triangle(int sub, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                           const Vector3& facing) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The squared length is that of twice the area. Legs of 0.0005 give 2.5e-7, squared 6.25e-14,
    // and the triangle is dropped before a meaningless normal is made.
    if (n.SqrMagnitude() < 1e-12f) return;
    // A negative dot means the corners wind away from `facing`; normal and index order are then
    // reversed together so that they agree.
    bool flip = Vector3::Dot(n, facing) < 0;
    n = n.Normalized() * (flip ? -1.0f : 1.0f);
    uint32_t ia = Vertex(a, n, {0, 0}, color), ib = Vertex(b, n, {0, 1}, color), ic = Vertex(c, n, {1, 1}, color);
    auto& idx = parts_[size_t(Mathf::Clamp(sub, 0, int(parts_.size()) - 1))].indices;
    if (flip)
        idx.insert(idx.end(), {ia, ic, ib});
    else
        idx.insert(idx.end(), {ia, ib, ic});
}

void MeshBuilder::Quad(int sub, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Color& color, const Vector3& facing, Vector2 uv0, Vector2 uv1) {
    // Crossing the diagonals still works when two neighbouring corners coincide, as on the side of
    // a cone. Only if the diagonals are parallel does the first triangle decide.
    Vector3 n = Vector3::Cross(c - a, d - b);
    if (n.SqrMagnitude() < 1e-12f) n = Vector3::Cross(b - a, c - a);
    if (n.SqrMagnitude() < 1e-12f) return;
    // The diagonals' cross product follows the corner order; turn it to face outwards.
    if (Vector3::Dot(n, facing) < 0) n = n * -1.0f;
    n = n.Normalized();
    // v runs from a to b and u from a to d.
    uint32_t i0 = Vertex(a, n, {uv0.x, uv0.y}, color), i1 = Vertex(b, n, {uv0.x, uv1.y}, color);
    uint32_t i2 = Vertex(c, n, {uv1.x, uv1.y}, color), i3 = Vertex(d, n, {uv1.x, uv0.y}, color);
    auto& idx = parts_[size_t(Mathf::Clamp(sub, 0, int(parts_.size()) - 1))].indices;
    // Each half is wound against the shared normal on its own. A half without area passes
    // unchanged and still counts in TriangleCount.
    auto tri = [&](uint32_t x, uint32_t y, uint32_t z) {
        Vector3 t = Vector3::Cross(vertices_[y] - vertices_[x], vertices_[z] - vertices_[x]);
        if (Vector3::Dot(t, n) < 0) std::swap(y, z);
        idx.insert(idx.end(), {x, y, z});
    };
    tri(i0, i1, i2);
    tri(i0, i2, i3);
}

void MeshBuilder::Box(int sub, const Vector3& center, const Vector3& size, const Color& color,
                      const Quaternion& rotation) {
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 p[4];
            Vector3 n = Mesh::BoxFace(h, axis, sign, p);
            // Corners are offsets from the box centre, so they are rotated first and moved
            // afterwards; the normal is only rotated.
            for (Vector3& corner : p)
                corner = center + rotation * corner;
            Quad(sub, p[0], p[1], p[2], p[3], color, rotation * n);
        }
}

void MeshBuilder::Block(int sub, const Vector3& center, const Vector3& size, const Color& color) {
    const Vector3 h = size * 0.5f;
    const Vector3 lo = center - h, hi = center + h;
    Quad(sub, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, color, Vector3::Up());
    Quad(sub, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, color, Vector3::Back());
    Quad(sub, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, color,
         Vector3::Forward());
    Quad(sub, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, color, Vector3::Left());
    Quad(sub, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, color, Vector3::Right());
}

void MeshBuilder::Cylinder(int sub, const Vector3& base, float radius, float height, const Color& color, int segments,
                           const Quaternion& rotation, float topRadius) {
    // Fewer than three sides enclose nothing. A negative topRadius means a straight cylinder, zero
    // a cone, which needs no top cap.
    if (segments < 3) segments = 3;
    if (topRadius < 0) topRadius = radius;
    const Vector3 up = rotation * Vector3::Up();
    const Vector3 top = base + up * height;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Mathf::PI * float(i) / float(segments), a1 = 2 * Mathf::PI * float(i + 1) / float(segments);
        Vector3 d0 = rotation * Vector3(std::cos(a0), 0, std::sin(a0));
        Vector3 d1 = rotation * Vector3(std::cos(a1), 0, std::sin(a1));
        // The direction halfway between the two edges points outwards and only picks the side;
        // Quad works out the slanted normal.
        Vector3 mid = (d0 + d1).Normalized();
        Quad(sub, base + d0 * radius, top + d0 * topRadius, top + d1 * topRadius, base + d1 * radius, color, mid);
        if (topRadius > 0) Triangle(sub, top, top + d0 * topRadius, top + d1 * topRadius, color, up);
        Triangle(sub, base, base + d0 * radius, base + d1 * radius, color, up * -1.0f);
    }
}

void MeshBuilder::Prism(int sub, const std::vector<Vector2>& outline, float y0, float y1, const Color& color) {
    const size_t n = outline.size();
    if (n < 3) return;
    Vector2 centre;
    for (const Vector2& p : outline)
        centre = centre + p;
    centre = centre * (1.0f / float(n));
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % n];
        // Outline y is model z. The edge's midpoint seen from the mean of the corners tells which
        // side is outside.
        Vector2 mid = (a + b) * 0.5f - centre;
        Quad(sub, {a.x, y0, a.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, {b.x, y0, b.y}, color, {mid.x, 0, mid.y});
        // Fan from the centre: fine for the convex and star-shaped outlines the models use.
        Triangle(sub, {centre.x, y1, centre.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, color, Vector3::Up());
    }
}

void MeshBuilder::Ball(int sub, const Vector3& center, float radius, const Color& color) {
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    for (const auto& f : faces) {
        Vector3 a = axes[f[0]], b = axes[f[1]], c = axes[f[2]];
        // Pushing the edge midpoints out to unit length rounds the octahedron. Each of its 8 faces
        // becomes 4 triangles, 32 in all.
        Vector3 ab = (a + b).Normalized(), bc = (b + c).Normalized(), ca = (c + a).Normalized();
        const Vector3 tris[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
        for (const auto& t : tris) {
            Vector3 facing = t[0] + t[1] + t[2];
            Triangle(sub, center + t[0] * radius, center + t[1] * radius, center + t[2] * radius, color, facing);
        }
    }
}

int MeshBuilder::TriangleCount() const {
    size_t n = 0;
    for (const Part& p : parts_)
        n += p.indices.size();
    return int(n / 3);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    mesh->vertices = vertices_;
    mesh->normals = normals_;
    mesh->uv = uv_;
    mesh->colors = colors_;
    for (const Part& p : parts_) {
        Mesh::SubMesh sm;
        // Taken before the part is appended: with 6 indices in part 0, part 1 starts at 6. An
        // empty part still gets its entry, so submesh numbers keep matching slots.
        sm.firstIndex = uint32_t(mesh->indices.size());
        sm.indexCount = uint32_t(p.indices.size());
        mesh->indices.insert(mesh->indices.end(), p.indices.begin(), p.indices.end());
        mesh->subMeshes.push_back(sm);
    }
    if (parts_.size() == 1) mesh->SetSingleSubMesh();
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

} // namespace portolan
