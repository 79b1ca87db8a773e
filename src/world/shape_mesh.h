#pragma once
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render/mesh.h"

namespace portolan {

/// Builds one vertex-coloured mesh out of simple solids, so a whole building is a single draw with
/// one shared material. Sizes are full sizes in metres; yaw in degrees about +y.
class ShapeMesh {
public:
    ShapeMesh& Box(const Vector3& center, const Vector3& size, const Color& color, float yaw = 0);
    /// Upright cylinder standing on `base`.
    ShapeMesh& Cylinder(const Vector3& base, float radius, float height, const Color& color, int segments = 16);
    /// Cone or tapered cylinder standing on `base`.
    ShapeMesh& Frustum(const Vector3& base, float bottomRadius, float topRadius, float height, const Color& color,
                       int segments = 16);
    ShapeMesh& Sphere(const Vector3& center, float radius, const Color& color, int segments = 12, int rings = 8);
    /// A polygon in the x-z plane raised from base.y to base.y + height, placed at base.
    ShapeMesh& Prism(const Vector3& base, const std::vector<Vector2>& outline, float height, const Color& color,
                     float yaw = 0);
    /// A gable roof over a width (x) by depth (z) rectangle, ridge along z, standing on base.
    ShapeMesh& Gable(const Vector3& base, float width, float depth, float height, const Color& color, float yaw = 0);
    /// A cross-section polygon in the x-y plane swept along z over `length`, centred on `center`.
    ShapeMesh& Sweep(const Vector3& center, const std::vector<Vector2>& section, float length, const Color& color,
                     float yaw = 0);
    /// Any builder mesh moved, turned and tinted.
    ShapeMesh& Append(const Mesh& part, const Vector3& offset, const Quaternion& rotation, const Color& color);

    /// Shapes added from now on go to part 0 (the body) or part 1 (windows and lamps, which glow at
    /// night). A mesh with a part 1 has two submeshes, one material each.
    ShapeMesh& Part(int part) {
        part_ = part == 1 ? 1 : 0;
        return *this;
    }

    std::shared_ptr<Mesh> Build(const std::string& name) const;
    bool Empty() const { return vertices_.empty(); }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_[2];
    int part_ = 0;
};

} // namespace portolan
