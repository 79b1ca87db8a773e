#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

/// Axis-aligned box.
struct BoundingBox {
    Vector3 center;
    Vector3 extents; // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};

/// Triangle mesh kept on the CPU: parallel vertex arrays and one index list split into submeshes
/// (one material each). The renderer uploads it when it first draws it and after every change;
/// call MarkChanged() after editing the arrays in place.
class Mesh {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // empty or one per vertex
    std::vector<Vector2> uv;        // empty or one per vertex
    std::vector<Color> colors;      // empty or one per vertex (white when empty)
    std::vector<uint32_t> indices;  // triangles, clockwise seen from the front (left-handed)
    std::vector<SubMesh> subMeshes; // empty: one submesh over all indices

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int vertexCount() const { return int(vertices.size()); }
    int subMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    /// Replaces the submesh list by one covering all indices.
    void SetSingleSubMesh() { subMeshes.clear(); }

    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    /// Box around the vertices; recomputed on demand after MarkChanged().
    const BoundingBox& bounds() const;
    /// Arrays are consistent: optional arrays empty or vertex-sized, indices in range, whole triangles.
    bool IsValid() const;

    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    /// Streamed every frame (particles, lines, text): the backend keeps a dynamic buffer.
    bool dynamic = false;

    // Builders. All meshes are centred on the origin unless stated; normals point outwards.
    /// Box of the given full size with 24 vertices (flat normals per face).
    static std::shared_ptr<Mesh> CreateBox(const Vector3& size = {1, 1, 1});
    /// Corners of one face of a box of half-size `half` centred at the origin: the face on `axis`
    /// (0 x, 1 y, 2 z) at side `sign` (−1 or +1), wound outwards. Returns the face's normal.
    static Vector3 BoxFace(const Vector3& half, int axis, int sign, Vector3 (&corners)[4]);
    /// Flat quad in the x-z plane facing +y.
    static std::shared_ptr<Mesh> CreatePlane(float width, float depth);
    /// x-z grid of cellsX × cellsZ quads facing +y ((cellsX+1)·(cellsZ+1) vertices); the water surface.
    static std::shared_ptr<Mesh> CreateGrid(float width, float depth, int cellsX, int cellsZ);
    static std::shared_ptr<Mesh> CreateSphere(float radius, int segments = 24, int rings = 16);
    /// Cylinder along +y, capped, of the given height.
    static std::shared_ptr<Mesh> CreateCylinder(float radius, float height, int segments = 24);
    /// Prism: a simple polygon in the x-z plane (either winding) raised from y = 0 to y = height, capped.
    static std::shared_ptr<Mesh> CreateExtrudedPolygon(const std::vector<Vector2>& outline, float height);

private:
    std::string name_;
    mutable BoundingBox bounds_;
    mutable uint64_t boundsVersion_ = 0;
    uint64_t version_ = 1;

public:
    /// GPU-side state owned by the renderer backend.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;
};

/// Called with a mesh's or texture's GPU handle when it dies; the GL backend installs it.
using GpuReleaseHook = void (*)(uint32_t handle);
void SetMeshReleaseHook(GpuReleaseHook hook);

} // namespace portolan
