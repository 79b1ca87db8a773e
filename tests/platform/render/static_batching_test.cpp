/*
 * Checks that merging static meshes under a root cuts draw calls without moving, losing or adding
 * a triangle. The fixture builds a turned and shifted root with scaled pieces under it. Triangles
 * are gathered in world space from the enabled renderers before and after CombineStaticMeshes,
 * then compared as unordered lists. Other tests count the merged pieces and batches to pin down
 * how layers and ground squares divide them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/render/static_batching.h"
#include "render_fixture.h"

namespace portolan {
namespace {

// Something that could move its object: a batch must leave it and everything under it alone.
class Turner final : public Component {};

// A triangle in world space: its corners' positions and normals, turned so its lowest corner
// comes first (the winding kept).
using WorldTriangle = std::array<float, 18>;

void AddTriangles(const Mesh& mesh, int subMesh, const Matrix4x4& toWorld, std::vector<WorldTriangle>& out) {
    // Pieces are scaled unevenly, and under such a scale normals stay perpendicular to their faces
    // only through the inverse transpose.
    const Matrix4x4 normals = toWorld.Inverse().Transposed();
    const Mesh::SubMesh part = mesh.GetSubMesh(subMesh);
    for (uint32_t k = 0; k < part.indexCount; k += 3) {
        std::array<std::array<float, 6>, 3> corners;
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = mesh.indices[part.firstIndex + k + uint32_t(c)];
            const Vector3 p = toWorld.MultiplyPoint3x4(mesh.vertices[v]);
            const Vector3 n = normals.MultiplyVector(mesh.normals[v]).Normalized();
            corners[size_t(c)] = {p.x, p.y, p.z, n.x, n.y, n.z};
        }
        // Merging may start a triangle at another corner, so each gets one fixed start: P2, P3, P1
        // becomes P1, P2, P3. A flipped triangle, P1, P3, P2, still differs and is caught.
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
        WorldTriangle t;
        for (size_t c = 0; c < 3; ++c)
            std::copy(corners[c].begin(), corners[c].end(), t.begin() + long(c * 6));
        out.push_back(t);
    }
}

// The same triangles, each found once in the other list, to a millimetre.
::testing::AssertionResult SameTriangles(std::vector<WorldTriangle> a, std::vector<WorldTriangle> b) {
    // With equal sizes and one match removed per triangle, finding them all proves that nothing is
    // left over in b.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " triangles against " << b.size();
    for (const WorldTriangle& t : a) {
        auto match = std::find_if(b.begin(), b.end(), [&](const WorldTriangle& u) {
            // The tolerance holds for each of the 18 numbers, so it covers the parts of the
            // normals too.
            for (size_t i = 0; i < t.size(); ++i)
                if (std::fabs(t[i] - u[i]) > 1e-3f) return false;
            return true;
        });
        if (match == b.end())
            return ::testing::AssertionFailure()
                   << "a triangle at " << t[0] << ", " << t[1] << ", " << t[2] << " is missing or moved";
        // A used match is taken out, so two identical triangles in a need two in b.
        b.erase(match);
    }
    return ::testing::AssertionSuccess();
}

class StaticBatchingTest : public testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        root = GameObject::Create("Port");
        // Off the origin and turned, so that mixing up root space and world space would move the
        // merged triangles and show in the comparison.
        root->transform().SetPosition({100, 0, 50});
        root->transform().SetEulerAngles({0, 30, 0});
        box = Mesh::CreateBox({2, 3, 4});
        twoPart = Mesh::CreateBox({1, 1, 1});
        // Two halves of six triangles each.
        twoPart->subMeshes = {{0, 18}, {18, 18}};
        walls = Material::Create("Portolan/Lit");
        // Same shader as walls but another object, so the pieces are told apart by material and
        // not by shader.
        lights = Material::Create("Portolan/Lit");
    }
    MeshRenderer* Piece(const char* name, const Vector3& at, std::shared_ptr<Mesh> mesh,
                        std::vector<std::shared_ptr<Material>> materials, int layer = 0, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : &root->transform());
        go->SetLayer(layer);
        go->transform().SetLocalPosition(at);
        // The heading follows the x position, so pieces at different x stand at different angles
        // and a merge must apply each one's own transform.
        go->transform().SetLocalEulerAngles({10, at.x, 0});
        go->transform().SetLocalScale({1.5f, 1, 0.5f});
        go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterials(std::move(materials));
        return r;
    }
    // Every drawn triangle, per material, as the renderers under the root would draw it.
    std::vector<WorldTriangle> Drawn(const Material* material) const {
        std::vector<WorldTriangle> out;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
            // Merged pieces are switched off while their batch hangs under the same root, so each
            // triangle is gathered once, before and after.
            if (!r->enabled()) continue;
            // Every renderer under the root needs a mesh filter with a mesh, as neither is checked
            // here.
            const Mesh& mesh = *r->gameObject().GetComponent<MeshFilter>()->mesh();
            const auto& mats = r->sharedMaterials();
            // Submeshes beyond the material list take the last material, as in the renderer: two
            // submeshes with one material give index min(1, 0) = 0 for the second. The list must
            // not be empty, or the index would be -1.
            for (int s = 0; s < mesh.subMeshCount(); ++s)
                if (mats[size_t(std::min(s, int(mats.size()) - 1))].get() == material)
                    AddTriangles(mesh, s, r->transform().localToWorldMatrix(), out);
        }
        return out;
    }
    int Draws() {
        Frames(1);
        return renderer->stats().drawCalls;
    }

    GameObject* root = nullptr;
    std::shared_ptr<Mesh> box, twoPart;
    std::shared_ptr<Material> walls, lights;
};

TEST_F(StaticBatchingTest, MergedPiecesKeepEveryTriangleWhereItWasAndDrawInFewerCalls) {
    // About 2960 from the root with the far plane at 5000, a distant view meant to hold all
    // pieces, so that the draw counts change through merging and not through culling.
    MakeCamera({100, 1500, -2500}, {100, 0, 50})->farClipPlane = 5000;
    std::vector<MeshRenderer*> merged = {
        Piece("A", {10, 0, 10}, box, {walls}),
        Piece("B", {30, 5, 20}, box, {walls}),
        Piece("WithCollider", {20, 0, 40}, twoPart, {walls}), // both submeshes under one material
        Piece("C", {50, 0, 5}, twoPart, {walls, lights}),
        Piece("D", {60, 0, 20}, twoPart, {walls, lights}),
        Piece("E", {0, 0, 0}, box, {walls}, 5),
        Piece("F", {5, 0, 5}, box, {walls}, 5),
    };
    merged[2]->gameObject().AddComponent<BoxCollider>();
    // At 1000 with squares of 200 it falls in square 5, far from the rest, and a piece alone in
    // its square is not merged.
    MeshRenderer* alone = Piece("FarAway", {1000, 0, 0}, box, {walls});
    MeshRenderer* turning = Piece("Turning", {20, 0, 20}, box, {walls});
    turning->gameObject().AddComponent<Turner>();
    // Has no Turner itself; it must be left alone because its parent has one.
    MeshRenderer* onTurning = Piece("OnTurning", {2, 0, 0}, box, {walls}, 0, &turning->transform());
    MeshRenderer* off = Piece("Off", {15, 0, 15}, box, {walls});
    off->SetEnabled(false);

    // Must be gathered before the merge, which switches the originals off.
    const std::vector<WorldTriangle> wallsBefore = Drawn(walls.get()), lightsBefore = Drawn(lights.get());
    const int drawsBefore = Draws();
    const int64_t trianglesBefore = renderer->stats().triangles;

    const StaticBatch batch = CombineStaticMeshes(*root, 200);
    // A, B and WithCollider form one batch, C and D the second, E and F on layer 5 the third.
    EXPECT_EQ(batch.merged, 7);
    EXPECT_EQ(batch.batches, 3) << "one per layer and set of materials in the square";
    for (MeshRenderer* r : merged)
        EXPECT_FALSE(r->enabled()) << r->gameObject().name();
    for (MeshRenderer* r : {alone, turning, onTurning})
        EXPECT_TRUE(r->enabled()) << r->gameObject().name() << " stays as it was";
    EXPECT_FALSE(off->enabled());
    EXPECT_NE(merged[2]->gameObject().GetComponent<BoxCollider>(), nullptr) << "colliders stay";

    EXPECT_TRUE(SameTriangles(Drawn(walls.get()), wallsBefore));
    EXPECT_TRUE(SameTriangles(Drawn(lights.get()), lightsBefore));
    std::vector<int> layers;
    for (Transform* child : root->transform().children())
        if (child->gameObject().name() == kStaticBatchName) layers.push_back(child->gameObject().layer());
    // Sorted because the order in which batches are added under the root does not matter here.
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<int>{0, 0, 5}));

    const int drawsAfter = Draws();
    // Ten for the seven pieces to be merged, three of which have two submeshes, and three for
    // those left alone; the disabled one adds none.
    EXPECT_EQ(drawsBefore, 13);
    EXPECT_EQ(drawsAfter, 7) << "three batches (one of two submeshes) and the three left alone";
    // Reads the frame that the second Draws() ran.
    EXPECT_EQ(renderer->stats().triangles, trianglesBefore);
}

TEST_F(StaticBatchingTest, SquaresOfTheGroundKeepFarPiecesApartForCulling) {
    // The row runs along the root's own x axis, so the root's turn does not change which squares
    // the pieces fall in.
    for (int i = 0; i < 4; ++i)
        Piece("Row", {float(i) * 150 + 10, 0, 10}, box, {walls});
    const StaticBatch batch = CombineStaticMeshes(*root, 200);
    // In the root's space the pieces stand at 10, 160, 310 and 460 m: squares 0, 0, 1 and 2.
    EXPECT_EQ(batch.merged, 2);
    // Only the first two share a square; the others have no partner and stay as they are.
    EXPECT_EQ(batch.batches, 1);
    EXPECT_EQ(CombineStaticMeshes(*root, 0).batches, 0) << "no squares, no batches";
}

TEST_F(StaticBatchingTest, EachLayerHasItsOwnSquaresAndALayerWithoutIsLeftAlone) {
    for (int i = 0; i < 4; ++i) {
        const Vector3 at{float(i) * 150 + 10, 0, 10};
        // Three pieces stand at each spot and differ only in layer, so any difference in the
        // result comes from the size given for that layer.
        Piece("Near", at, box, {walls}, 3);
        Piece("Far", at, box, {walls}, 4);
        Piece("Kept", at, box, {walls}, 6);
    }
    const StaticBatch batch = CombineStaticMeshes(*root, [](int layer) {
        return layer == 3 ? 200.0f : layer == 4 ? 1000.0f : 0.0f;
    });
    // Squares of 200 join only the first two of layer 3, at 10 and 160. Squares of 1000 hold all
    // four of layer 4, up to 460. Layer 6 gets zero and is not merged.
    EXPECT_EQ(batch.merged, 2 + 4);
    EXPECT_EQ(batch.batches, 2);
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        // Skips the other layers, where the merged originals are disabled.
        if (r->gameObject().layer() != 6) continue;
        EXPECT_TRUE(r->enabled());
    }
}

} // namespace
} // namespace portolan
