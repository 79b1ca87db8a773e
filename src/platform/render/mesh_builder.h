#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace portolan {

class Mesh;

/// Builds meshes in code out of flat-shaded solids: one vertex-coloured mesh with a submesh per
/// part, so a whole ship section or building costs one draw call per material (the lit shaders
/// multiply the vertex colours in, so many differently coloured details share one material).
///
/// Shapes go into a part in one of two ways. The calls that take the part first (`Quad`, `Box`,
/// `Cylinder`, `Prism`, ... with `int part`) suit models that fill several parts side by side; the
/// part index is clamped to the parts the builder was made with. The chained calls (`Box` with a
/// yaw, `Frustum`, `Sphere`, `Gable`, `Sweep`, `Append`, ...) add to the current part, chosen with
/// `Part()`, and parts appear as they are used. Sizes are full sizes in metres; yaw is degrees
/// about +y.
class MeshBuilder {
public:
    explicit MeshBuilder(int parts = 1);

    // Shapes into a given part.

    /// A quad through four corners in order; it faces `facing` (the winding follows).
    void Quad(int part, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color,
              const Vector3& facing, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1});
    void Triangle(int part, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                  const Vector3& facing);
    /// Box of full size `size` centred at `center`, turned by `rotation`; four corners a face.
    void Box(int part, const Vector3& center, const Vector3& size, const Color& color = Color::White(),
             const Quaternion& rotation = Quaternion::Identity());
    /// Box without its bottom face (parts standing on a deck).
    void Block(int part, const Vector3& center, const Vector3& size, const Color& color = Color::White());
    /// Cylinder from `base` along the rotated +y, capped; a cone when `topRadius` is 0.
    void Cylinder(int part, const Vector3& base, float radius, float height, const Color& color, int segments = 10,
                  const Quaternion& rotation = Quaternion::Identity(), float topRadius = -1);
    /// Vertical prism over a convex or star-shaped outline (x, z) from y0 to y1, capped on top.
    void Prism(int part, const std::vector<Vector2>& outline, float y0, float y1, const Color& color);
    /// Sphere-ish blob (an octahedron subdivided once) for lamps and domes.
    void Ball(int part, const Vector3& center, float radius, const Color& color);

    // Chained shapes into the current part.

    /// Shapes added from now on go to this part (0 the body; 1 for instance windows and lamps that
    /// glow at night).
    MeshBuilder& Part(int part) {
        current_ = part < 0 ? 0 : part;
        return *this;
    }
    /// The unit box of Mesh::CreateBox scaled to `size`, turned by `yaw`.
    MeshBuilder& Box(const Vector3& center, const Vector3& size, const Color& color, float yaw = 0);
    /// Upright cylinder standing on `base`, smooth-sided.
    MeshBuilder& Cylinder(const Vector3& base, float radius, float height, const Color& color, int segments = 16);
    /// Cone or tapered cylinder standing on `base`, smooth-sided.
    MeshBuilder& Frustum(const Vector3& base, float bottomRadius, float topRadius, float height, const Color& color,
                         int segments = 16);
    MeshBuilder& Sphere(const Vector3& center, float radius, const Color& color, int segments = 12, int rings = 8);
    /// A polygon in the x-z plane raised from base.y to base.y + height, placed at base.
    MeshBuilder& Prism(const Vector3& base, const std::vector<Vector2>& outline, float height, const Color& color,
                       float yaw = 0);
    /// A gable roof over a width (x) by depth (z) rectangle, ridge along z, standing on base.
    MeshBuilder& Gable(const Vector3& base, float width, float depth, float height, const Color& color, float yaw = 0);
    /// A cross-section polygon in the x-y plane swept along z over `length`, centred on `center`.
    MeshBuilder& Sweep(const Vector3& center, const std::vector<Vector2>& section, float length, const Color& color,
                       float yaw = 0);
    /// Any mesh moved, turned and tinted.
    MeshBuilder& Append(const Mesh& part, const Vector3& offset, const Quaternion& rotation, const Color& color);

    int TriangleCount() const;
    bool Empty() const { return vertices_.empty(); }
    /// The mesh, one submesh a part. Texture coordinates come along when a shape set them.
    std::shared_ptr<Mesh> Build(const std::string& name) const;

private:
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c);
    /// The given part's indices, clamped to the parts made at construction.
    std::vector<uint32_t>& FixedPart(int part);
    /// The current part's indices; the part list grows to reach it.
    std::vector<uint32_t>& CurrentPart();
    /// Appends `mesh`'s vertices through `place`; returns the index of the first.
    uint32_t AddVertices(const Mesh& mesh, const Quaternion& rotation, const Vector3& scale, const Vector3& offset,
                         const Color& color);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> parts_;
    int fixedParts_ = 1;
    int current_ = 0;
    bool hasUv_ = false;
};

} // namespace portolan
