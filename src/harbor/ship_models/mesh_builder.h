#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace portolan {

class Mesh;

/// Collects flat-shaded parts into one mesh with a submesh per material slot, so a whole set of
/// parts costs one draw call per material. Parts carry vertex colours (the lit shaders multiply
/// them in), which lets many differently coloured details share one material.
class MeshBuilder {
public:
    explicit MeshBuilder(int subMeshes = 1);

    /// A quad through four corners in order; it faces `facing` (the winding follows).
    void Quad(int sub, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color,
              const Vector3& facing, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1});
    void Triangle(int sub, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                  const Vector3& facing);
    /// Box of full size `size` centred at `center`, turned by `rotation`.
    void Box(int sub, const Vector3& center, const Vector3& size, const Color& color = Color::White(),
             const Quaternion& rotation = Quaternion::Identity());
    /// Box without its bottom face (parts standing on a deck).
    void Block(int sub, const Vector3& center, const Vector3& size, const Color& color = Color::White());
    /// Cylinder from `base` along the rotated +y, capped.
    void Cylinder(int sub, const Vector3& base, float radius, float height, const Color& color, int segments = 10,
                  const Quaternion& rotation = Quaternion::Identity(), float topRadius = -1);
    /// Vertical prism over a convex or simple outline (x, z) from y0 to y1, capped on top.
    void Prism(int sub, const std::vector<Vector2>& outline, float y0, float y1, const Color& color);
    /// Sphere-ish blob (an octahedron subdivided once) for lamps and domes.
    void Ball(int sub, const Vector3& center, float radius, const Color& color);

    int TriangleCount() const;
    std::shared_ptr<Mesh> Build(const std::string& name) const;

private:
    struct Part {
        std::vector<uint32_t> indices;
    };
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<Part> parts_;
};

} // namespace portolan
