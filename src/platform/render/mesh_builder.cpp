/*
 * Builds solids out of flat or smooth faces and packs them into one Mesh with a submesh per part.
 * All shapes put their vertices into one shared pool through Vertex(), while each part has an
 * index list of its own. The calls with a part number are made from Quad() and Triangle(), which
 * find normal and winding from a facing direction; the chained ones copy a ready Mesh or lay out
 * rings themselves. Build() joins the lists and copies the arrays, so the builder can be used
 * further.
 */
#include "platform/render/mesh_builder.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/mesh.h"

namespace portolan {

// A count below 1 still gives one part. fixedParts_ can read parts_ here because parts_ is
// declared, and so initialised, before it.
MeshBuilder::MeshBuilder(int parts) : parts_(size_t(parts < 1 ? 1 : parts)), fixedParts_(int(parts_.size())) {}

uint32_t MeshBuilder::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
    vertices_.push_back(p);
    normals_.push_back(n);
    uv_.push_back(uv);
    colors_.push_back(c);
    return uint32_t(vertices_.size() - 1);
}

// Clamps to the count made at construction, even after CurrentPart() has grown the list: with two
// parts made, part 5 lands in part 1.
std::vector<uint32_t>& MeshBuilder::FixedPart(int part) {
    return parts_[size_t(Mathf::Clamp(part, 0, fixedParts_ - 1))];
}

std::vector<uint32_t>& MeshBuilder::CurrentPart() {
    // Part(3) on a one-part builder makes four lists, with 1 and 2 left empty. Growing can move
    // the lists, so references taken earlier from parts_ end here.
    if (size_t(current_) >= parts_.size()) parts_.resize(size_t(current_) + 1);
    return parts_[size_t(current_)];
}

// Scales in the mesh's own axes, then turns, then moves. Normals are only turned, which suits the
// unit box, as stretching it along its axes leaves its face normals alone. The mesh's own colours
// and texture coordinates are not taken over.
uint32_t MeshBuilder::AddVertices(const Mesh& mesh, const Quaternion& rotation, const Vector3& scale,
                                  const Vector3& offset, const Color& color) {
    const auto first = uint32_t(vertices_.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        Vertex(rotation * Vector3::Scale(mesh.vertices[i], scale) + offset,
               mesh.normals.empty() ? Vector3::Up() : rotation * mesh.normals[i], {}, color);
    return first;
}

void MeshBuilder::Triangle(int part, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                           const Vector3& facing) {
    // Points out of the side from which a, b, c run clockwise: (0,0,0), (0,0,1), (1,0,1) give
    // (0,1,0).
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The limit is on a squared length, so a right angle with legs of 0.001 is about where
    // triangles are dropped, before any vertex is added.
    if (n.SqrMagnitude() < 1e-12f) return;
    bool flip = Vector3::Dot(n, facing) < 0;
    n = n.Normalized() * (flip ? -1.0f : 1.0f);
    uint32_t ia = Vertex(a, n, {0, 0}, color), ib = Vertex(b, n, {0, 1}, color), ic = Vertex(c, n, {1, 1}, color);
    hasUv_ = true;
    auto& idx = FixedPart(part);
    if (flip)
        idx.insert(idx.end(), {ia, ic, ib});
    else
        idx.insert(idx.end(), {ia, ib, ic});
}

void MeshBuilder::Quad(int part, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Color& color, const Vector3& facing, Vector2 uv0, Vector2 uv1) {
    // The cross product of the diagonals takes all four corners into account. If it vanishes, the
    // first three corners are tried, and if they are in line too nothing is added.
    Vector3 n = Vector3::Cross(c - a, d - b);
    if (n.SqrMagnitude() < 1e-12f) n = Vector3::Cross(b - a, c - a);
    if (n.SqrMagnitude() < 1e-12f) return;
    // The diagonals' cross product follows the corner order; turn it to face outwards.
    if (Vector3::Dot(n, facing) < 0) n = n * -1.0f;
    n = n.Normalized();
    uint32_t i0 = Vertex(a, n, {uv0.x, uv0.y}, color), i1 = Vertex(b, n, {uv0.x, uv1.y}, color);
    uint32_t i2 = Vertex(c, n, {uv1.x, uv1.y}, color), i3 = Vertex(d, n, {uv1.x, uv0.y}, color);
    hasUv_ = true;
    auto& idx = FixedPart(part);
    // Checks each half against the common normal, so the corners may run either way round. A half
    // without area, as at the tip of a cone, keeps its order and covers nothing.
    auto tri = [&](uint32_t x, uint32_t y, uint32_t z) {
        Vector3 t = Vector3::Cross(vertices_[y] - vertices_[x], vertices_[z] - vertices_[x]);
        if (Vector3::Dot(t, n) < 0) std::swap(y, z);
        idx.insert(idx.end(), {x, y, z});
    };
    tri(i0, i1, i2);
    tri(i0, i2, i3);
}

void MeshBuilder::Box(int part, const Vector3& center, const Vector3& size, const Color& color,
                      const Quaternion& rotation) {
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 p[4];
            // The corners are relative to the origin, so they must be turned before they are moved
            // to the center.
            Vector3 n = Mesh::BoxFace(h, axis, sign, p);
            for (Vector3& corner : p)
                corner = center + rotation * corner;
            Quad(part, p[0], p[1], p[2], p[3], color, rotation * n);
        }
}

// Opposite sides list their corners in the same order, which alone would wind one of them
// backwards; Quad() settles it from the facing vector.
void MeshBuilder::Block(int part, const Vector3& center, const Vector3& size, const Color& color) {
    const Vector3 h = size * 0.5f;
    const Vector3 lo = center - h, hi = center + h;
    Quad(part, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, color, Vector3::Up());
    Quad(part, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, color, Vector3::Back());
    Quad(part, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, color,
         Vector3::Forward());
    Quad(part, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, color, Vector3::Left());
    Quad(part, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, color, Vector3::Right());
}

// Each segment adds a wall quad and a triangle per cap, so the default 10 segments give 40
// triangles. A negative topRadius stands for radius; at 0 the top cap is left out.
void MeshBuilder::Cylinder(int part, const Vector3& base, float radius, float height, const Color& color, int segments,
                           const Quaternion& rotation, float topRadius) {
    if (segments < 3) segments = 3;
    if (topRadius < 0) topRadius = radius;
    const Vector3 up = rotation * Vector3::Up();
    const Vector3 top = base + up * height;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Mathf::PI * float(i) / float(segments), a1 = 2 * Mathf::PI * float(i + 1) / float(segments);
        Vector3 d0 = rotation * Vector3(std::cos(a0), 0, std::sin(a0));
        Vector3 d1 = rotation * Vector3(std::cos(a1), 0, std::sin(a1));
        Vector3 mid = (d0 + d1).Normalized();
        Quad(part, base + d0 * radius, top + d0 * topRadius, top + d1 * topRadius, base + d1 * radius, color, mid);
        if (topRadius > 0) Triangle(part, top, top + d0 * topRadius, top + d1 * topRadius, color, up);
        Triangle(part, base, base + d0 * radius, base + d1 * radius, color, up * -1.0f);
    }
}

// Walls face away from the average of the corners, so the outline may run either way round. The
// underside stays open, and fewer than three corners add nothing.
void MeshBuilder::Prism(int part, const std::vector<Vector2>& outline, float y0, float y1, const Color& color) {
    const size_t n = outline.size();
    if (n < 3) return;
    Vector2 centre;
    for (const Vector2& p : outline)
        centre = centre + p;
    centre = centre * (1.0f / float(n));
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % n];
        Vector2 mid = (a + b) * 0.5f - centre;
        Quad(part, {a.x, y0, a.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, {b.x, y0, b.y}, color, {mid.x, 0, mid.y});
        // Fan from the centre: fine for the convex and star-shaped outlines the models use.
        Triangle(part, {centre.x, y1, centre.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, color, Vector3::Up());
    }
}

// Splits each of the 8 octahedron faces into 4 and pushes the edge midpoints out to the sphere: 32
// flat triangles, 96 vertices. The sum of a triangle's corners points away from the centre, so it
// serves as the facing.
void MeshBuilder::Ball(int part, const Vector3& center, float radius, const Color& color) {
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    for (const auto& f : faces) {
        Vector3 a = axes[f[0]], b = axes[f[1]], c = axes[f[2]];
        Vector3 ab = (a + b).Normalized(), bc = (b + c).Normalized(), ca = (c + a).Normalized();
        const Vector3 tris[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
        for (const auto& t : tris) {
            Vector3 facing = t[0] + t[1] + t[2];
            Triangle(part, center + t[0] * radius, center + t[1] * radius, center + t[2] * radius, color, facing);
        }
    }
}

// The mesh's indices count from its own first vertex; with 24 vertices already in the pool, its
// index 3 becomes 27. All its submeshes end up in the current part.
MeshBuilder& MeshBuilder::Append(const Mesh& part, const Vector3& offset, const Quaternion& rotation,
                                 const Color& color) {
    const uint32_t first = AddVertices(part, rotation, Vector3::One(), offset, color);
    auto& idx = CurrentPart();
    for (uint32_t index : part.indices)
        idx.push_back(first + index);
    return *this;
}

MeshBuilder& MeshBuilder::Box(const Vector3& center, const Vector3& size, const Color& color, float yaw) {
    static const std::shared_ptr<Mesh> unit = Mesh::CreateBox({1, 1, 1});
    const uint32_t first = AddVertices(*unit, Quaternion::Euler(0, yaw, 0), size, center, color);
    auto& idx = CurrentPart();
    for (uint32_t index : unit->indices)
        idx.push_back(first + index);
    return *this;
}

MeshBuilder& MeshBuilder::Frustum(const Vector3& base, float bottomRadius, float topRadius, float height,
                                  const Color& color, int segments) {
    segments = segments < 3 ? 3 : segments;
    // Upward part of the normal per unit outwards. Radii 2 and 1 over height 2 give 0.5, and (1,
    // 0.5) is square to the wall's direction (−1, 2).
    const float slope = (bottomRadius - topRadius) / (height > 1e-4f ? height : 1e-4f);
    // Stays valid through the Vertex() calls below, which grow the vertex arrays but not parts_.
    auto& idx = CurrentPart();
    // Side: two rings with outward normals, wound clockwise seen from outside.
    const auto side = uint32_t(vertices_.size());
    // Goes one step past the last segment, so the seam has its own pair of vertices and the
    // indices need no wrap: 16 segments give 34.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * float(s) / float(segments);
        const float cx = std::sin(a), cz = std::cos(a);
        const Vector3 n = Vector3(cx, slope, cz).Normalized();
        Vertex(base + Vector3(cx * bottomRadius, 0, cz * bottomRadius), n, {}, color);
        Vertex(base + Vector3(cx * topRadius, height, cz * topRadius), n, {}, color);
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t b0 = side + uint32_t(2 * s), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        idx.insert(idx.end(), {b0, t1, t0, b0, b1, t1});
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        const float r = cap ? topRadius : bottomRadius;
        if (r <= 1e-4f) continue;
        const float y = cap ? height : 0.0f;
        const Vector3 n = cap ? Vector3::Up() : Vector3::Down();
        const uint32_t centre = Vertex(base + Vector3(0, y, 0), n, {}, color);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * float(s) / float(segments);
            Vertex(base + Vector3(std::sin(a) * r, y, std::cos(a) * r), n, {}, color);
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
            // Angles grow clockwise seen from above, so (centre, a, b) is clockwise from above.
            if (cap)
                idx.insert(idx.end(), {centre, a, b});
            else
                idx.insert(idx.end(), {centre, b, a});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(const Vector3& base, float radius, float height, const Color& color, int segments) {
    return Frustum(base, radius, radius, height, color, segments);
}

MeshBuilder& MeshBuilder::Sphere(const Vector3& center, float radius, const Color& color, int segments, int rings) {
    auto sphere = Mesh::CreateSphere(radius, segments, rings);
    return Append(*sphere, center, Quaternion::Identity(), color);
}

MeshBuilder& MeshBuilder::Prism(const Vector3& base, const std::vector<Vector2>& outline, float height,
                                const Color& color, float yaw) {
    auto prism = Mesh::CreateExtrudedPolygon(outline, height);
    return Append(*prism, base, Quaternion::Euler(0, yaw, 0), color);
}

MeshBuilder& MeshBuilder::Gable(const Vector3& base, float width, float depth, float height, const Color& color,
                                float yaw) {
    return Sweep(base, {{-width / 2, 0}, {0, height}, {width / 2, 0}}, depth, color, yaw);
}

MeshBuilder& MeshBuilder::Sweep(const Vector3& center, const std::vector<Vector2>& section, float length,
                                const Color& color, float yaw) {
    // Extrude the section (drawn in x-y) along y, then map the extrusion axis onto z. Swapping two
    // axes mirrors the mesh, so the triangles are turned round to stay front-facing.
    auto prism = Mesh::CreateExtrudedPolygon(section, length);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const auto first = uint32_t(vertices_.size());
    for (size_t i = 0; i < prism->vertices.size(); ++i) {
        const Vector3 v = prism->vertices[i];
        const Vector3 n = prism->normals.empty() ? Vector3::Up() : prism->normals[i];
        // The prism's y runs from 0 to length, so taking off half centres the sweep: a length of 6
        // covers z from −3 to 3.
        Vertex(q * Vector3(v.x, v.z, v.y - length / 2) + center, q * Vector3(n.x, n.z, n.y), {}, color);
    }
    auto& idx = CurrentPart();
    for (size_t i = 0; i + 2 < prism->indices.size(); i += 3) {
        idx.push_back(first + prism->indices[i]);
        idx.push_back(first + prism->indices[i + 2]);
        idx.push_back(first + prism->indices[i + 1]);
    }
    return *this;
}

int MeshBuilder::TriangleCount() const {
    size_t n = 0;
    for (const auto& p : parts_)
        n += p.size();
    return int(n / 3);
}

// Empty parts get a submesh too, which keeps submesh numbers equal to part numbers. A single part
// needs no list, as Mesh reads an empty one as covering all indices. Texture coordinates are
// copied only once a quad or triangle has set some.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    mesh->vertices = vertices_;
    mesh->normals = normals_;
    if (hasUv_) mesh->uv = uv_;
    mesh->colors = colors_;
    for (const auto& p : parts_) {
        Mesh::SubMesh sm;
        sm.firstIndex = uint32_t(mesh->indices.size());
        sm.indexCount = uint32_t(p.size());
        mesh->indices.insert(mesh->indices.end(), p.begin(), p.end());
        mesh->subMeshes.push_back(sm);
    }
    if (parts_.size() == 1) mesh->SetSingleSubMesh();
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

} // namespace portolan
