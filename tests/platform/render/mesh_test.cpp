/*
 * Checks the mesh factories, the Mesh container and MeshBuilder by geometry rather than by stored
 * reference data. ExpectConsistentWinding compares the direction of each triangle with its vertex
 * normals, and TriangleArea adds up the surface facing one way, so holes and overlaps show as a
 * wrong sum. Counts, unit normals, bounds and submesh ranges complete the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

namespace portolan {
namespace {

// Every triangle is wound clockwise seen from the side its vertex normals face.
void ExpectConsistentWinding(const Mesh& m, const std::string& what) {
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // With clockwise winding in these left-handed axes the cross product points to the visible
        // side. For (0,0,0), (0,0,1), (1,0,1) it is (0,0,1) × (1,0,1) = (0,1,0), which is up.
        Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // A triangle without area has no direction; its dot product would be about zero and fail
        // the check below.
        if (face.SqrMagnitude() < 1e-12f) continue;
        // The sum does as well as the average, since only the sign of the dot product counts.
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        ASSERT_GT(Vector3::Dot(face, n), 0.0f) << what << " triangle " << t / 3;
    }
}

float TriangleArea(const Mesh& m, const Vector3& facing) {
    float area = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3 &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                      &c = m.vertices[m.indices[t + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        // A cosine above 0.99 admits faces within about 8 degrees of the direction. Half the
        // length of the cross product is the triangle's area.
        if (Vector3::Dot(face.Normalized(), facing) > 0.99f) area += face.Magnitude() * 0.5f;
    }
    return area;
}

TEST(MeshBuilders, CountsNormalsWindingAndBounds) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> build;
        int vertices;
        int triangles;
        Vector3 size;
    };
    // Expected counts are spelled out from the subdivisions. The sphere has 13 × 9 vertices for 12
    // segments and 8 rings, one extra each way; its two pole rows hold 12 triangles each and the
    // six between them 24, so 24 + 144 = 12 × 7 × 2 = 168.
    const Case cases[] = {
        {"box",
         [] {
             return Mesh::CreateBox({2, 4, 6});
         },
         24,
         12,
         {2, 4, 6}},
        {"plane", [] { return Mesh::CreatePlane(10, 20); }, 4, 2, {10, 0, 20}},
        {"grid", [] { return Mesh::CreateGrid(8, 8, 4, 3); }, 5 * 4, 4 * 3 * 2, {8, 0, 8}},
        {"sphere", [] { return Mesh::CreateSphere(2, 12, 8); }, 13 * 9, 12 * (8 - 1) * 2, {4, 4, 4}},
        {"cylinder", [] { return Mesh::CreateCylinder(1, 3, 12); }, 12 * 4 + 2 * 13, 12 * 2 + 2 * 12, {2, 3, 2}},
    };
    for (const Case& c : cases) {
        auto m = c.build();
        EXPECT_TRUE(m->IsValid()) << c.name;
        EXPECT_EQ(m->vertexCount(), c.vertices) << c.name;
        EXPECT_EQ(int(m->indices.size()) / 3, c.triangles) << c.name;
        for (const Vector3& n : m->normals)
            ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f) << c.name;
        ExpectConsistentWinding(*m, c.name);
        const Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 0.05f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 0.05f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 0.05f) << c.name;
    }
}

TEST(MeshBuilders, BoxAndSphereNormalsPointOutwards) {
    // Both shapes are centred on the origin, so a vertex's position doubles as its outward
    // direction. The test would not hold for a mesh placed elsewhere.
    for (auto m : {Mesh::CreateBox({1, 2, 3}), Mesh::CreateSphere(1.5f)})
        for (size_t i = 0; i < m->vertices.size(); ++i)
            ASSERT_GT(Vector3::Dot(m->vertices[i], m->normals[i]), 0.0f);
}

TEST(MeshBuilders, ExtrudedConcavePolygonInEitherWinding) {
    // An L shape: area 3, perimeter 8.
    std::vector<Vector2> outline = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The outline is given in both orders, and the builder has to produce outward faces from
    // either.
    for (bool reversed : {false, true}) {
        auto poly = outline;
        if (reversed) std::reverse(poly.begin(), poly.end());
        auto m = Mesh::CreateExtrudedPolygon(poly, 2.0f);
        ASSERT_TRUE(m->IsValid());
        ExpectConsistentWinding(*m, "extrusion");
        // The L is 2 × 1 plus 1 × 1. A cap that bridged the notch or overlapped itself would
        // exceed 3, and one with a hole would fall short.
        EXPECT_NEAR(TriangleArea(*m, Vector3::Up()), 3.0f, 1e-4f) << "top cap covers the L exactly";
        EXPECT_NEAR(TriangleArea(*m, Vector3::Down()), 3.0f, 1e-4f);
        float walls = 0;
        // The outline's edges run along the axes, so these four directions catch all the walls:
        // perimeter 8 times height 2 is 16.
        for (Vector3 side : {Vector3::Left(), Vector3::Right(), Vector3::Forward(), Vector3::Back()})
            walls += TriangleArea(*m, side);
        EXPECT_NEAR(walls, 8.0f * 2.0f, 1e-4f);
        EXPECT_NEAR(m->bounds().size().y, 2.0f, 1e-5f);
    }
    // Two points enclose nothing; the result is an empty mesh, not a null pointer.
    EXPECT_EQ(Mesh::CreateExtrudedPolygon({{0, 0}, {1, 0}}, 1)->vertexCount(), 0);
}

TEST(Mesh, BuiltInCodeWithRecalculatedNormalsAndBounds) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.RecalculateNormals();
    for (const Vector3& n : m.normals)
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    // Reading the bounds here, before the edit below, makes sure that an earlier result exists
    // which MarkChanged must replace.
    EXPECT_NEAR(m.bounds().center.x, 0.5f, 1e-6f);
    // BoundingBox follow edits once the mesh is marked changed.
    m.vertices[2] = {5, 0, 1};
    m.MarkChanged();
    EXPECT_NEAR(m.bounds().max().x, 5.0f, 1e-6f);
    // With no submeshes listed, the mesh counts as one submesh over its six indices.
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.GetSubMesh(0).indexCount, 6u);
}

TEST(Mesh, IsValidRejectsInconsistentArrays) {
    // Each fault is undone before the next is made, so each rejection has a single cause; the last
    // IsValid proves that the repairs were complete.
    auto m = Mesh::CreateBox();
    m->indices.push_back(0); // not a whole triangle
    EXPECT_FALSE(m->IsValid());
    m->indices.resize(m->indices.size() - 1);
    m->indices[0] = 999; // out of range
    EXPECT_FALSE(m->IsValid());
    m->indices[0] = 0;
    m->uv.pop_back();
    EXPECT_FALSE(m->IsValid());
    m->uv.push_back({});
    // The box has 12 × 3 = 36 indices: 30 + 12 ends at 42, past the end, while 30 + 6 below ends
    // exactly at 36.
    m->subMeshes = {{0, 30}, {30, 12}}; // past the end
    EXPECT_FALSE(m->IsValid());
    m->subMeshes = {{0, 30}, {30, 6}};
    EXPECT_TRUE(m->IsValid());
    EXPECT_EQ(m->subMeshCount(), 2);
}

// Every shape of the code-built meshes faces outwards, whichever way it enters the builder.
TEST(MeshBuilder, EveryShapeIsWoundTowardsItsNormals) {
    const Color c = Color::White();
    const std::vector<Vector2> outline = {{0, 0}, {0, 4}, {3, 5}, {5, 1}};
    // Built with a count, the builder takes a part index in each call; the default one further
    // down is chained and uses a current part instead.
    MeshBuilder parts(2);
    parts.Box(0, {1, 2, 3}, {2, 1, 4}, c, Quaternion::Euler(10, 30, 0));
    parts.Block(0, {0, 0, 0}, {2, 2, 2}, c);
    parts.Cylinder(1, {0, 0, 0}, 1, 3, c, 8, Quaternion::Euler(0, 0, 90), 0.5f);
    parts.Prism(1, outline, 0, 2, c);
    parts.Ball(1, {0, 5, 0}, 1, c);
    auto a = parts.Build("parts");
    ExpectConsistentWinding(*a, "parts");

    MeshBuilder chained;
    chained.Box({0, 0, 0}, {3, 1, 2}, c, 45)
        .Frustum({5, 0, 0}, 2, 0.5f, 3, c)
        .Sphere({0, 4, 0}, 1, c)
        .Prism({0, 0, 8}, outline, 2, c, 20)
        .Gable({8, 0, 8}, 6, 10, 3, c, 15)
        .Sweep({0, 0, -8}, {{-1, 0}, {-1, 1}, {0, 2}, {1, 1}, {1, 0}}, 6, c);
    auto b = chained.Build("chained");
    ExpectConsistentWinding(*b, "chained");
}

TEST(MeshBuilder, PartsBecomeSubmeshesAndTextureCoordinatesComeOnlyWhenSet) {
    const Color c = Color::White();
    // Chained shapes: a part exists once something goes into it.
    MeshBuilder building;
    building.Box({0, 0, 0}, {1, 1, 1}, c).Part(1);
    EXPECT_EQ(building.Build("one")->subMeshCount(), 1) << "an empty part adds no submesh";
    // Build leaves the builder usable, with part 1 still selected. This box goes there and the
    // next joins the first in part 0, which then has twice as many indices as part 1.
    building.Box({2, 0, 0}, {1, 1, 1}, c).Part(0).Box({4, 0, 0}, {1, 1, 1}, c);
    auto two = building.Build("two");
    ASSERT_EQ(two->subMeshCount(), 2);
    EXPECT_EQ(two->subMeshes[0].indexCount, 2 * two->subMeshes[1].indexCount);
    EXPECT_TRUE(two->uv.empty());
    EXPECT_EQ(two->colors.size(), two->vertices.size());

    // Given parts: all of them are submeshes, an index past the last lands in the last.
    MeshBuilder ship(3);
    // Index 7 lands in part 2, the last of three, and the quad's two triangles give its 6 indices.
    // Parts 0 and 1 stay empty yet still count as submeshes.
    ship.Quad(7, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, c, Vector3::Back());
    ship.Triangle(0, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, c, Vector3::Up()); // degenerate: nothing
    auto three = ship.Build("three");
    ASSERT_EQ(three->subMeshCount(), 3);
    EXPECT_EQ(three->subMeshes[2].indexCount, 6u);
    EXPECT_EQ(ship.TriangleCount(), 2);
    EXPECT_EQ(three->uv.size(), three->vertices.size());
    EXPECT_TRUE(three->IsValid());
}

} // namespace
} // namespace portolan
