/*
 * Builds box, grid, sphere, cylinder and extruded meshes, and derives normals, bounds and validity
 * from mesh data. The builders append through AddVertex and AddTriangle; the latter settles the
 * winding from a facing direction, so callers may pass corners in either order. They finish by
 * computing the bounds, which are cached against the mesh's version. A mesh that owns a GPU handle
 * passes it to the release hook when destroyed.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/math/mathf.h"

namespace portolan {
namespace {

GpuReleaseHook g_releaseHook = nullptr;

// Appends a triangle wound so that Cross(b - a, c - a) points along `facing` (clockwise seen from the front).
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const Vector3& facing) {
    Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // Only the sign counts, so `facing` need not be unit length. With a at the origin, b = (1, 0,
    // 0), c = (0, 0, 1) and facing up, the cross product is (0, -1, 0), so b and c swap.
    if (Vector3::Dot(n, facing) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Grows the three arrays together so that they stay the same length, and returns the new vertex's
// index.
uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return uint32_t(m.vertices.size() - 1);
}

// Four corners in order around the quad.
void AddQuad(Mesh& m, const Vector3 (&p)[4], const Vector3& normal) {
    static const Vector2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    uint32_t i[4];
    for (int k = 0; k < 4; ++k)
        i[k] = AddVertex(m, p[k], normal, kUv[k]);
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must go round
    // the edge, not across it.
    AddTriangle(m, i[0], i[1], i[2], normal);
    AddTriangle(m, i[0], i[2], i[3], normal);
}

// Shoelace sum, positive for a counter-clockwise outline: the unit square (0,0), (1,0), (1,1),
// (0,1) adds up to 2 and returns 1.
float SignedArea(const std::vector<Vector2>& poly) {
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a.
float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a counter-clockwise triangle; points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    float d1 = Cross2(a, b, p), d2 = Cross2(b, c, p), d3 = Cross2(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& poly) {
    std::vector<uint32_t> out;
    std::vector<uint32_t> rest(poly.size());
    for (size_t i = 0; i < poly.size(); ++i)
        rest[i] = uint32_t(i);
    size_t guard = 0;
    // Each pass cuts off one corner or leaves the loop. Six corners take three passes, and with
    // the triangle left at the end that makes four triangles.
    while (rest.size() > 3 && guard < poly.size() * poly.size()) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            uint32_t ia = rest[(i + rest.size() - 1) % rest.size()], ib = rest[i], ic = rest[(i + 1) % rest.size()];
            Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Straight corners are passed over too, since they would give a triangle without area.
            // What remains is counter-clockwise, as InTriangle needs.
            if (Cross2(a, b, c) <= 0) continue; // reflex corner
            bool inside = false;
            for (uint32_t j : rest)
                if (j != ia && j != ib && j != ic && InTriangle(poly[j], a, b, c)) {
                    inside = true;
                    break;
                }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            rest.erase(rest.begin() + ptrdiff_t(i));
            clipped = true;
            // Removing a corner changes its neighbours' angles, so the search starts over.
            break;
        }
        if (!clipped) break; // not simple: fall back to a fan for what is left
    }
    // Adds the last triangle when three corners are left, and the fan when clipping stopped early.
    for (size_t i = 1; i + 1 < rest.size(); ++i)
        out.insert(out.end(), {rest[0], rest[i], rest[i + 1]});
    return out;
}

} // namespace

void SetMeshReleaseHook(GpuReleaseHook hook) {
    g_releaseHook = hook;
}

Mesh::~Mesh() {
    // Without a hook nothing is called, so it has to be set before meshes holding a handle are
    // destroyed.
    if (gpuHandle && g_releaseHook) g_releaseHook(gpuHandle);
}

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    // A mesh without submeshes counts as one range over all its indices, whatever index is asked
    // for.
    if (subMeshes.empty()) return {0, uint32_t(indices.size())};
    if (index < 0 || index >= int(subMeshes.size())) return {};
    return subMeshes[size_t(index)];
}

// Empties the CPU arrays only; gpuHandle is left as it is.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    bounds_ = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Area-weighted face normal.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is twice as long as the triangle's area, so larger faces pull harder
        // on shared vertices. Normalising has to wait until all faces are summed.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals)
        n = n.Normalized();
    MarkChanged();
}

const BoundingBox& Mesh::bounds() const {
    // Recomputed on demand, so a const call may write to the mesh. After direct edits to
    // `vertices`, the old box is returned until version_ moves on.
    if (boundsVersion_ != version_) const_cast<Mesh*>(this)->RecalculateBounds();
    return bounds_;
}

void Mesh::RecalculateBounds() {
    // Recorded before the early return, so that an empty mesh also counts as up to date.
    boundsVersion_ = version_;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out of the box: x from 2 to 6 gives
    // centre 4 and extent 2.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

bool Mesh::IsValid() const {
    const size_t n = vertices.size();
    // Normals, uv and colours may be absent, but when present they need one entry per vertex.
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n) ||
        (!colors.empty() && colors.size() != n) || indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    // Added in 64 bits, since a 32-bit sum could wrap round to a small number and pass.
    for (const auto& s : subMeshes)
        if (uint64_t(s.firstIndex) + s.indexCount > indices.size()) return false;
    return true;
}

// Fills the corners of one box face in order around its edge and returns the outward normal; sign
// must be -1 or 1. For axis 1, u is z and v is x, so half (1, 2, 3) with sign 1 puts corner 0 at
// (-1, 2, -3). The order is the same for both signs, which leaves the winding to AddTriangle.
Vector3 Mesh::BoxFace(const Vector3& half, int axis, int sign, Vector3 (&corners)[4]) {
    Vector3 n;
    n[axis] = float(sign);
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const float su[4] = {-1, -1, 1, 1}, sv[4] = {-1, 1, 1, -1};
    for (int k = 0; k < 4; ++k) {
        corners[k] = Vector3{};
        corners[k][axis] = half[axis] * float(sign);
        corners[k][u] = half[u] * su[k];
        corners[k][v] = half[v] * sv[k];
    }
    return n;
}

std::shared_ptr<Mesh> Mesh::CreateBox(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Box");
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 p[4];
            Vector3 n = BoxFace(h, axis, sign, p);
            // Faces share no vertices, as each corner needs three different normals: 24 vertices
            // in all.
            AddQuad(*m, p, n);
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth) {
    auto m = CreateGrid(width, depth, 1, 1);
    m->SetName("Plane");
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateGrid(float width, float depth, int cellsX, int cellsZ) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Grid");
    // At least one cell each way, as the counts are divisors below.
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = float(x) / float(cellsX), v = float(z) / float(cellsZ);
            AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
        }
    const uint32_t row = uint32_t(cellsX + 1);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // Vertices lie row by row along x. With 2 cells in x a row has 3 vertices, so the
            // second cell starts at 1 and gives (1, 4, 5) and (1, 5, 2).
            uint32_t i0 = uint32_t(z) * row + uint32_t(x);
            AddTriangle(*m, i0, i0 + row, i0 + row + 1, Vector3::Up());
            AddTriangle(*m, i0, i0 + row + 1, i0 + 1, Vector3::Up());
        }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Sphere");
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * float(r) / float(rings); // 0 at the top
        // The first column is repeated at the end, so that u runs on to 1 instead of jumping back
        // to 0 in the last segment.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * float(s) / float(segments);
            Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            AddVertex(*m, n * radius, n, {float(s) / float(segments), 1.0f - float(r) / float(rings)});
        }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = uint32_t(r) * row + uint32_t(s), b = a + row, c = b + 1, d = a + 1;
            // The summed normals point outward at the middle of the patch, which is enough to
            // settle the winding.
            Vector3 facing = (m->normals[a] + m->normals[b] + m->normals[c] + m->normals[d]);
            // In the top row a and d both sit on the pole, and in the bottom row b and c do, so
            // one triangle of each patch has no area and is left out.
            if (r != 0) AddTriangle(*m, a, b, d, facing);         // the top row is a fan
            if (r != rings - 1) AddTriangle(*m, d, b, c, facing); // and so is the bottom
        }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Cylinder");
    segments = std::max(3, segments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int s = 0; s < segments; ++s) {
        float t0 = 2.0f * Mathf::PI * float(s) / float(segments),
              t1 = 2.0f * Mathf::PI * float(s + 1) / float(segments);
        Vector3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
        float u0 = float(s) / float(segments), u1 = float(s + 1) / float(segments);
        // Neighbouring side quads have their own vertices but equal normals along the common edge,
        // so the side still shades as round.
        uint32_t a = AddVertex(*m, n0 * radius + Vector3{0, y0, 0}, n0, {u0, 0});
        uint32_t b = AddVertex(*m, n0 * radius + Vector3{0, y1, 0}, n0, {u0, 1});
        uint32_t c = AddVertex(*m, n1 * radius + Vector3{0, y1, 0}, n1, {u1, 1});
        uint32_t d = AddVertex(*m, n1 * radius + Vector3{0, y0, 0}, n1, {u1, 0});
        // With three or more segments the two normals are at most 120 degrees apart, so the sum
        // cannot vanish; with two it would.
        Vector3 facing = n0 + n1;
        AddTriangle(*m, a, b, c, facing);
        AddTriangle(*m, a, c, d, facing);
    }
    for (int cap = 0; cap < 2; ++cap) {
        Vector3 n = cap ? Vector3::Up() : Vector3::Down();
        float y = cap ? y1 : y0;
        // Caps need their own vertices because their normals point along the axis.
        uint32_t centre = AddVertex(*m, {0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = uint32_t(m->vertices.size());
        for (int s = 0; s < segments; ++s) {
            float t = 2.0f * Mathf::PI * float(s) / float(segments);
            AddVertex(*m, {std::cos(t) * radius, y, std::sin(t) * radius}, n,
                      {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
        }
        // The modulo closes the rim by joining the last rim vertex to the first.
        for (int s = 0; s < segments; ++s)
            AddTriangle(*m, centre, first + uint32_t(s), first + uint32_t((s + 1) % segments), n);
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateExtrudedPolygon(const std::vector<Vector2>& outlineIn, float height) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Extrusion");
    if (outlineIn.size() < 3) {
        Log::Warning("Extruded polygon needs at least 3 points; got " + std::to_string(outlineIn.size()));
        return m;
    }
    std::vector<Vector2> outline = outlineIn;
    // Both the wall normals and Triangulate rely on counter-clockwise order, so a clockwise
    // outline is reversed in the copy.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    const size_t n = outline.size();
    // Walls, one flat quad per edge. Counter-clockwise in (x, z): the outside is to the right of each edge.
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        Vector2 e = b - a;
        // The edge from (0, 0) to (2, 0) gives (0, 0, -1), away from an interior on the +z side.
        Vector3 normal = Vector3{e.y, 0, -e.x}.Normalized();
        // A repeated point makes an edge without length, which gets no wall.
        if (normal.SqrMagnitude() == 0) continue;
        Vector3 p[4] = {{a.x, 0, a.y}, {a.x, height, a.y}, {b.x, height, b.y}, {b.x, 0, b.y}};
        AddQuad(*m, p, normal);
    }
    std::vector<uint32_t> tris = Triangulate(outline);
    for (int cap = 0; cap < 2; ++cap) {
        Vector3 normal = cap ? Vector3::Up() : Vector3::Down();
        float y = cap ? height : 0.0f;
        uint32_t first = uint32_t(m->vertices.size());
        // Cap uv are the outline's own coordinates, so a texture's scale follows the outline's
        // units.
        for (const Vector2& p : outline)
            AddVertex(*m, {p.x, y, p.y}, normal, p);
        // Both caps use the same triangles; AddTriangle turns the lower ones to face down.
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            AddTriangle(*m, first + tris[t], first + tris[t + 1], first + tris[t + 2], normal);
    }
    m->RecalculateBounds();
    return m;
}

} // namespace portolan
