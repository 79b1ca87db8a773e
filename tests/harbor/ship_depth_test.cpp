#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "visual_fixture.h"

namespace portolan::testing {
namespace {

// One visible triangle of a ship model in the ship's frame, with what it looks like.
struct Face {
    Vector3 p[3];
    Vector3 normal;
    float offset = 0; // plane: dot(normal, x) = offset
    const Material* material = nullptr;
    Color color;
    std::string part;
};

std::vector<Face> Faces(const Transform& graphic) {
    std::vector<Face> faces;
    for (MeshRenderer* r : graphic.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        const Mesh* mesh = r->GetRenderMesh();
        if (!mesh) continue;
        const Matrix4x4 toShip = graphic.worldToLocalMatrix() * r->transform().localToWorldMatrix();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const Mesh::SubMesh sub = mesh->GetSubMesh(s);
            const auto& materials = r->sharedMaterials();
            const Material* material =
                materials.empty() ? nullptr : materials[size_t(std::min<int>(s, int(materials.size()) - 1))].get();
            // Blended parts (halos, glare) write no depth, so they cannot fight.
            if (!material || !material->shader() || !material->shader()->depthWrite()) continue;
            for (uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
                Face f;
                Vector3 stored;
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = mesh->indices[i + uint32_t(k)];
                    f.p[k] = toShip.MultiplyPoint3x4(mesh->vertices[v]);
                    if (!mesh->normals.empty()) stored += toShip.MultiplyVector(mesh->normals[v]);
                }
                Vector3 n = Vector3::Cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
                if (n.Magnitude() < 1e-6f) continue;
                n = n.Normalized();
                if (Vector3::Dot(n, stored) < 0) n = n * -1.0f;
                f.normal = n;
                f.offset = Vector3::Dot(n, f.p[0]);
                f.material = material;
                f.color = mesh->colors.empty() ? Color::White() : mesh->colors[mesh->indices[i]];
                f.part = r->gameObject().name();
                faces.push_back(f);
            }
        }
    }
    return faces;
}

// Area of the overlap of two triangles lying in one plane (normal n).
float OverlapArea(const Face& a, const Face& b) {
    const Vector3 n = a.normal;
    const Vector3 u =
        (std::fabs(n.x) < 0.9f ? Vector3::Cross(n, Vector3(1, 0, 0)) : Vector3::Cross(n, Vector3(0, 1, 0)))
            .Normalized();
    const Vector3 v = Vector3::Cross(n, u);
    auto flat = [&](const Face& f) {
        std::vector<Vector2> out;
        for (const Vector3& p : f.p)
            out.push_back({Vector3::Dot(p, u), Vector3::Dot(p, v)});
        // Counter-clockwise.
        const float cross =
            (out[1].x - out[0].x) * (out[2].y - out[0].y) - (out[1].y - out[0].y) * (out[2].x - out[0].x);
        if (cross < 0) std::swap(out[1], out[2]);
        return out;
    };
    std::vector<Vector2> poly = flat(a);
    const std::vector<Vector2> clip = flat(b);
    for (size_t e = 0; e < 3 && !poly.empty(); ++e) {
        const Vector2 c0 = clip[e], c1 = clip[(e + 1) % 3];
        auto inside = [&](Vector2 p) { return (c1.x - c0.x) * (p.y - c0.y) - (c1.y - c0.y) * (p.x - c0.x) >= 0; };
        std::vector<Vector2> next;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
            const bool pi = inside(p), qi = inside(q);
            if (pi) next.push_back(p);
            if (pi != qi) {
                const Vector2 d = q - p, ce = c1 - c0;
                const float t = ((c0.x - p.x) * ce.y - (c0.y - p.y) * ce.x) / (d.x * ce.y - d.y * ce.x);
                next.push_back(p + d * t);
            }
        }
        poly = std::move(next);
    }
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return std::fabs(area) * 0.5f;
}

// Two opaque faces facing the same way closer than this, over any area, fight in the depth
// buffer: the one that wins changes from pixel to pixel and frame to frame as the ship rolls.
constexpr float kGap = 0.02f;

// How far the farthest corner of `b` lies from `a`'s plane.
float PlaneDistance(const Face& a, const Face& b) {
    float d = 0;
    for (const Vector3& p : b.p)
        d = std::max(d, std::fabs(Vector3::Dot(a.normal, p) - a.offset));
    return d;
}

class ShipDepthTest : public VisualTest, public ::testing::WithParamInterface<int> {};

// Faces of one material and colour may touch (nothing changes whichever wins); faces that differ
// in material or colour must stand apart.
TEST_P(ShipDepthTest, FacesThatLookDifferentNeverShareAPlane) {
    const BoatName boat = BoatName(GetParam());
    BoatVisual* v = Load(std::string(ToString(boat)).c_str());
    ASSERT_NE(v, nullptr);
    std::vector<Face> faces = Faces(*v->boatGraphic);
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.offset < b.offset; });
    std::ostringstream report;
    int fights = 0;
    for (size_t i = 0; i < faces.size(); ++i)
        // Nearly parallel planes through points a ship's length apart differ more in offset
        // than in distance: the window is wide, the test below exact.
        for (size_t j = i + 1; j < faces.size() && faces[j].offset - faces[i].offset < 1.0f; ++j) {
            const Face &a = faces[i], &b = faces[j];
            if (Vector3::Dot(a.normal, b.normal) < 0.9999f) continue;
            if (PlaneDistance(a, b) >= kGap) continue;
            if (a.material == b.material && a.color == b.color) continue;
            const float area = OverlapArea(a, b);
            if (area < 1e-3f) continue;
            if (++fights <= 10)
                report << a.part << " and " << b.part << " facing (" << a.normal.x << ", " << a.normal.y << ", "
                       << a.normal.z << ") near (" << a.p[0].x << ", " << a.p[0].y << ", " << a.p[0].z
                       << "): " << PlaneDistance(a, b) << " m apart over " << area << " m2\n";
        }
    EXPECT_EQ(fights, 0) << report.str();
}

INSTANTIATE_TEST_SUITE_P(EveryShip, ShipDepthTest, ::testing::Range(0, 11), [](const ::testing::TestParamInfo<int>& p) {
    return std::string(ToString(BoatName(p.param)));
});

} // namespace
} // namespace portolan::testing
