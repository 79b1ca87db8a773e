/*
 * Checks which objects the renderer draws, in what order and at what cost, from culling and
 * sorting to overlays, held scenes, text and line meshes. A test places cameras and boxes, runs
 * frames and then compares the draw list and the counters with what the scene should give. Both
 * describe the latest frame, so they must be read after Frames and before the next one. Scene
 * changes between frames check that order and culling are worked out afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace portolan {
namespace {

using testing::RenderTest;

class RendererTest : public RenderTest {
protected:
    const std::vector<const Renderable*>& Order() { return renderer->lastDrawOrder(); }
    // Compares addresses only, so it finds a renderer in the latest list without touching the
    // object.
    bool Drawn(const Renderable* r) { return std::find(Order().begin(), Order().end(), r) != Order().end(); }
};

TEST_F(RendererTest, PerLayerCullDistancesAndMask) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->farClipPlane = 1000;
    const int kSmall = 8, kLarge = 10;
    // Layers left at zero have no distance of their own and are cut by the far plane alone: the
    // default layer is still drawn at 900, with the plane at 1000.
    float distances[32] = {};
    distances[kSmall] = 35;
    distances[kLarge] = 600;
    cam->SetLayerCullDistances(distances);

    struct Case {
        const char* name;
        int layer;
        float z;
        bool drawn;
    };
    // The pairs straddle each limit: 30 and 40 around 35, 590 and 610 around 600, 900 and 1100
    // around the far plane.
    const Case cases[] = {
        {"small near", kSmall, 30, true},  {"small far", kSmall, 40, false}, {"large near", kLarge, 590, true},
        {"large far", kLarge, 610, false}, {"default layer", 0, 900, true},  {"beyond far plane", 0, 1100, false},
        {"hidden layer", 3, 10, false},
    };
    // Clears only bit 3, so the box on layer 3 is dropped by the mask although it stands just 10
    // away.
    cam->cullingMask &= ~(1u << 3);
    std::vector<MeshRenderer*> boxes;
    for (const Case& c : cases) {
        MeshRenderer* r = MakeBox(c.name, {0, 0, c.z});
        r->gameObject().SetLayer(c.layer);
        boxes.push_back(r);
    }
    Frames(1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(Drawn(boxes[i]), cases[i].drawn) << cases[i].name;
        EXPECT_EQ(boxes[i]->isVisible(), cases[i].drawn) << cases[i].name;
    }
    EXPECT_EQ(renderer->stats().culledByLayer, 1);
    // The three are the small box at 40, the large one at 610 and the one at 1100. The sum is
    // tested so that it does not matter which of the two counters takes each box.
    EXPECT_EQ(renderer->stats().culledByDistance + renderer->stats().culledByFrustum, 3);
}

// What the frame profile reads: draws by pass, triangles and the material and shader switches.
TEST_F(RendererTest, StatsCountTrianglesSwitchesAndDrawsByPass) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    // One material object for both lit boxes, replacing the separate ones MakeBox gave them;
    // without it there would be six material switches.
    auto shared = Material::Create("Portolan/Lit");
    for (float x : {-2.0f, 2.0f})
        MakeBox("lit", {x, 0, 10})->SetSharedMaterial(shared);
    MakeBox("unlit", {0, 2, 10}, "Portolan/Unlit");
    MakeBox("water", {0, -2, 10}, "Portolan/Water");
    MakeBox("glass", {0, 0, 12}, "Portolan/Unlit Transparent");
    Physics::SetLayerName(20, "Map");
    // This box has the same shader as the lit ones, so it is the layer that moves it out of the
    // Opaque count and into Land.
    MakeBox("land", {0, 4, 10})->gameObject().SetLayer(20);
    Frames(1);
    const Renderer::Stats& s = renderer->stats();
    EXPECT_EQ(s.drawCalls, 6);
    // Six boxes of six faces, two triangles a face.
    EXPECT_EQ(s.triangles, 6 * 12);
    EXPECT_EQ(s.drawsByPass[size_t(Renderer::Pass::Opaque)], 3);
    EXPECT_EQ(s.drawsByPass[size_t(Renderer::Pass::Water)], 1);
    EXPECT_EQ(s.drawsByPass[size_t(Renderer::Pass::Land)], 1);
    EXPECT_EQ(s.drawsByPass[size_t(Renderer::Pass::Transparent)], 1);
    // Lit (3 boxes, 2 sharing one material), unlit, water, transparent unlit: the two shared draw
    // back to back, so 5 material switches; shaders switch lit -> unlit -> water -> transparent.
    EXPECT_EQ(s.materialChanges, 5);
    EXPECT_EQ(s.shaderChanges, 4);
    // The name was set through a static call, not on an object of this test, so it is taken back
    // here. The EXPECTs above do not return on failure, so this line is still reached; an ASSERT
    // could skip it.
    Physics::SetLayerName(20, "");
}

TEST_F(RendererTest, OutsideTheViewIsNotDrawn) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* ahead = MakeBox("ahead", {0, 0, 10});
    MeshRenderer* behind = MakeBox("behind", {0, 0, -10});
    // At 50 across and 10 ahead the box lies about 79 degrees off the viewing axis.
    MeshRenderer* aside = MakeBox("aside", {50, 0, 10});
    Frames(1);
    EXPECT_TRUE(Drawn(ahead));
    EXPECT_FALSE(Drawn(behind));
    EXPECT_FALSE(Drawn(aside));
    EXPECT_EQ(renderer->stats().culledByFrustum, 2);
}

TEST_F(RendererTest, OpaqueFirstThenTransparentBackToFront) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* glassNear = MakeBox("glass near", {0, 0, 5}, "Portolan/Unlit Transparent");
    // The farthest box of all, so its first place comes from being opaque and not from distance.
    MeshRenderer* solid = MakeBox("solid", {0, 0, 30});
    // The three see-through boxes use three different shaders, which shows that distance alone
    // orders them and that they are not grouped by shader.
    MeshRenderer* glassFar = MakeBox("glass far", {0.5f, 0, 20}, "Particles/Additive");
    MeshRenderer* glassMid = MakeBox("glass mid", {-0.5f, 0, 10}, "Portolan/Lit Transparent");
    Frames(1);
    std::vector<const Renderable*> expected = {solid, glassFar, glassMid, glassNear};
    EXPECT_EQ(Order(), expected);

    // Moving the camera past them reverses the transparent order.
    Camera::main()->transform().SetPosition({0, 0, 40});
    // From z = 40 the see-through boxes are about 35, 30 and 20 away, so the one made as near is
    // now the farthest and draws first. The solid one, now the closest at 10, still leads.
    Camera::main()->transform().LookAt({0, 0, 0});
    Frames(1);
    expected = {solid, glassNear, glassMid, glassFar};
    EXPECT_EQ(Order(), expected);
}

// Within a shader the nearest opaque draws first, so the depth test spares what lies behind; the
// sea, opaque but large and costly, goes after everything else opaque whatever its distance.
TEST_F(RendererTest, OpaqueNearestFirstWithinAShaderAndTheSeaLast) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    // Nearest to the camera at first, so sorting by distance alone would put it at the front.
    MeshRenderer* sea = MakeBox("sea", {0, -1, 3}, "Portolan/Water");
    MeshRenderer* far = MakeBox("far", {0, 0, 40});
    MeshRenderer* near = MakeBox("near", {0, 0, 5});
    MeshRenderer* mid = MakeBox("mid", {1, 0, 20});
    MeshRenderer* unlitFar = MakeBox("unlit far", {-1, 0, 30}, "Portolan/Unlit");
    MeshRenderer* unlitNear = MakeBox("unlit near", {-1, 0, 8}, "Portolan/Unlit");
    Frames(1);
    // A copy, since Order() returns a reference to the renderer's own list.
    std::vector<const Renderable*> order = Order();
    // Needed by the lambda below: a box missing from the list would be found at end() and pass as
    // drawn last.
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.back(), sea);
    // Compares places instead of the whole list, because which of the two shaders goes first is
    // left open. It captures order by reference, so after the reassignment further down it judges
    // the new frame.
    auto before = [&](const Renderable* a, const Renderable* b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    };
    EXPECT_TRUE(before(near, mid) && before(mid, far));
    EXPECT_TRUE(before(unlitNear, unlitFar));
    // One switch between the two shaders: each shader's draws stay together.
    EXPECT_EQ(renderer->stats().shaderChanges, 3);

    // Turned round, the far ones are the near ones.
    Camera::main()->transform().SetPosition({0, 0, 60});
    Camera::main()->transform().LookAt({0, 0, 0});
    // From z = 60 the lit boxes are about 20, 40 and 55 away and the unlit ones 30 and 52, which
    // reverses both groups.
    Frames(1);
    order = Order();
    EXPECT_TRUE(before(far, mid) && before(mid, near));
    EXPECT_TRUE(before(unlitFar, unlitNear));
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndDisabledOnesNot) {
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 1}, "A");
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 1}, "B");
    MeshRenderer* box = MakeBox("box", {0, 0, 10});
    // Depth and not creation order decides: a was made first but draws after b.
    a->depth = 2;
    b->depth = -1;
    b->cullingMask = 0; // the last camera (a, depth 2) sees the box
    Frames(1);
    EXPECT_EQ(renderer->stats().cameras, 2);
    EXPECT_TRUE(Drawn(box));
    // With a off only b is left, and its empty mask shows it nothing, so the box leaves the list
    // while one camera still counts.
    a->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(renderer->stats().cameras, 1);
    EXPECT_FALSE(Drawn(box));
}

TEST_F(RendererTest, EachSubmeshDrawsWithItsMaterialAndExtraSubmeshesReuseTheLast) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* r = MakeBox("box", {0, 0, 10});
    auto mesh = Mesh::CreateBox();
    // Each pair is a first index and a count: the box's 36 indices are cut into three runs of four
    // triangles.
    mesh->subMeshes = {{0, 12}, {12, 12}, {24, 12}};
    r->gameObject().GetComponent<MeshFilter>()->SetMesh(mesh);
    // Two materials for three submeshes, so the third is drawn with the second material again,
    // giving three draws.
    r->SetSharedMaterials({Material::Create("Portolan/Lit"), Material::Create("Portolan/Unlit Transparent")});
    Frames(1);
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_EQ(Order().size(), 1u) << "consecutive draws of one renderer count once";
}

TEST_F(RendererTest, OverlaySourcesBuildEveryFrameAtScreenSize) {
    struct Source : OverlaySource {
        int calls = 0, w = 0, h = 0;
        void BuildOverlay(DrawList2D& out, int width, int height) override {
            ++calls;
            w = width;
            h = height;
            // Each call leaves a vertex and a command behind, so from the second frame on this
            // would fail if the lists were not emptied.
            EXPECT_TRUE(out.vertices.empty()) << "lists arrive cleared";
            out.vertices.push_back({});
            out.commands.push_back({});
        }
    } source;
    Renderer::AddOverlaySource(&source);
    // Adding the same source twice must register it once: three frames give three calls, not six.
    Renderer::AddOverlaySource(&source);
    Frames(3);
    // The source lives on this function's stack, so it has to be unregistered before the test
    // returns. The extra frame then shows that no fourth call comes.
    Renderer::RemoveOverlaySource(&source);
    Frames(1);
    EXPECT_EQ(source.calls, 3);
    EXPECT_EQ(source.w, 1280);
    EXPECT_EQ(source.h, 720);
}

// A paused game behind a popup: the scene is drawn once and kept (again only when a camera moved);
// frames draw only when the popup's picture changes.
TEST_F(RendererTest, HeldSceneIsKeptAndFramesDrawOnlyWhenTheOverlaysOrTheCamerasChange) {
    struct Popup : OverlaySource {
        float x = 10;
        std::shared_ptr<Texture> picture = Texture::SolidColor(Color(1, 1, 1, 1));
        // Writes the same values anew each frame, so a frame can only count as unchanged if the
        // contents are compared. The three equal indices make a triangle without area, enough for
        // one draw command.
        void BuildOverlay(DrawList2D& out, int, int) override {
            out.vertices.push_back({{x, 20}, {0, 0}, Color(1, 1, 1, 1)});
            out.indices.assign({0, 0, 0});
            DrawCommand2D command;
            command.texture = picture;
            command.indexCount = 3;
            out.commands.push_back(command);
        }
    } popup;
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeBox("Ship", {0, 0, 10});
    Renderer::AddOverlaySource(&popup);
    // Runs one frame and returns true if it was drawn, the reverse of what the renderer reports.
    auto frame = [&] {
        Frames(1);
        return !renderer->lastFrameUnchanged();
    };
    ASSERT_TRUE(frame());
    EXPECT_TRUE(frame()) << "a scene that is not held draws every frame";
    EXPECT_EQ(renderer->stats().cameras, 1);

    Renderer::SetSceneHeld(true);
    EXPECT_TRUE(frame()) << "the first held frame draws the scene it keeps";
    EXPECT_EQ(renderer->stats().cameras, 1);
    EXPECT_FALSE(frame()) << "nothing changed";
    EXPECT_EQ(renderer->stats().drawCalls, 0);

    // The steps build on each other, each starting from the state the last one left. The "nothing"
    // steps check that a change causes a single redraw and not one in every later frame.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn, sceneDrawn;
    };
    const Step steps[] = {
        {"the popup moved", [&] { popup.x = 12; }, true, false},
        {"and stands still again", [] {}, false, false},
        {"its picture was written", [&] { popup.picture->Apply(); }, true, false},
        {"a new picture", [&] { popup.picture = Texture::SolidColor(Color(1, 0, 0, 1)); }, true, false},
        {"the window was uncovered", [] { Renderer::RedrawNextFrame(); }, true, false},
        {"nothing", [] {}, false, false},
        {"the camera was put elsewhere",
         [&] {
             // Only the position changes; the camera keeps its direction, and that is enough to
             // have the held scene drawn again.
             camera->transform().SetPosition({0, 5, 0});
         },
         true, true},
        {"its zoom changed", [&] { camera->fieldOfView = 40; }, true, true},
        {"nothing again", [] {}, false, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(frame(), step.drawn) << step.what;
        // No camera counts when the frame is skipped or when only the overlay is drawn over the
        // kept scene.
        EXPECT_EQ(renderer->stats().cameras, step.sceneDrawn ? 1 : 0) << step.what;
        EXPECT_EQ(renderer->stats().overlayCommands, step.drawn ? 1 : 0) << step.what;
    }

    Renderer::SetSceneHeld(false);
    EXPECT_TRUE(frame());
    EXPECT_EQ(renderer->stats().cameras, 1) << "let go, the scene is drawn again";
    // Nothing moved since the last hold, yet the scene is drawn once more: the picture kept by the
    // earlier hold is not used again.
    Renderer::SetSceneHeld(true);
    EXPECT_TRUE(frame()) << "a new hold keeps a new picture";
    EXPECT_EQ(renderer->stats().cameras, 1);
    Renderer::RemoveOverlaySource(&popup);
}

TEST_F(RendererTest, HeadlessScreenshotSaysNoPicture) {
    // Made before the screenshot call so that its message is captured.
    LogCapture log;
    Frames(1);
    EXPECT_FALSE(Renderer::CaptureScreenshot(std::string(PORTOLAN_BINARY_DIR) + "/headless.png"));
    EXPECT_TRUE(log.Contains("headless run draws no picture"));
}

TEST_F(RendererTest, DestroyedRenderersLeaveTheDrawList) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* box = MakeBox("box", {0, 0, 10});
    Frames(1);
    ASSERT_EQ(Order().size(), 1u);
    Destroy(&box->gameObject());
    // Destroy gets two frames, and the test leaves open in which of them the box goes.
    Frames(2);
    EXPECT_TRUE(Order().empty());
}

TEST_F(RendererTest, RegistryKeepsEnableOrderAcrossRemovals) {
    MeshRenderer* a = MakeBox("a", {});
    MeshRenderer* b = MakeBox("b", {});
    MeshRenderer* c = MakeBox("c", {});
    b->SetEnabled(false);
    // No frame runs in this test, so the registry must follow enabling, disabling and
    // DestroyImmediate at once.
    std::vector<Renderable*> expected = {a, c};
    EXPECT_EQ(Renderable::All(), expected);
    b->SetEnabled(true);
    DestroyImmediate(&a->gameObject());
    // Enabled again, b joins at the end, giving a, c, b. Taking a out must close the gap in order;
    // filling it with the last entry would give b, c.
    expected = {c, b};
    EXPECT_EQ(Renderable::All(), expected);
}

TEST_F(RendererTest, TextMeshLaysOutAroundItsAnchor) {
    GameObject* go = GameObject::Create("Text");
    TextMesh* text = go->AddComponent<TextMesh>();
    text->text = "Ab\nCdef";
    text->fontSize = 10;
    text->characterSize = 1;
    text->anchor = TextAnchor::MiddleCenter;
    Frames(1);
    const Mesh* mesh = text->GetRenderMesh();
    ASSERT_NE(mesh, nullptr);
    // Six letters with four corners each; the line break adds no quad.
    EXPECT_EQ(mesh->vertexCount(), 6 * 4);
    const BoundingBox& b = mesh->bounds();
    EXPECT_NEAR(b.center.x, 0.0f, 0.15f);
    EXPECT_NEAR(b.center.y, 0.0f, 0.3f);
    EXPECT_GT(text->size().y, 1.8f) << "two lines of about one unit";
    EXPECT_LT(text->size().y, 3.0f);
    // rfind with start position 0 tests whether the name begins with this text.
    EXPECT_EQ(text->material().mainTexture()->name().rfind("font atlas", 0), 0u);

    text->anchor = TextAnchor::LowerLeft;
    // The anchor is a plain field, so the new layout is read only after another frame, and the
    // mesh is fetched again.
    Frames(1);
    EXPECT_NEAR(text->GetRenderMesh()->bounds().min().x, 0.0f, 0.15f);
    // Leaves a little room below the anchor instead of asking for exactly zero.
    EXPECT_GT(text->GetRenderMesh()->bounds().min().y, -0.35f);
}

TEST_F(RendererTest, LineRendererBuildsTwoVerticesPerPoint) {
    GameObject* go = GameObject::Create("Line");
    LineRenderer* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    line->SetWidth(1, 3);
    Frames(1);
    const Mesh* mesh = line->GetRenderMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 6);
    // Three points make two segments, each of two triangles with three indices.
    EXPECT_EQ(mesh->indices.size(), 12u);
    // The normals are not unit vectors here: their length carries half the line's width at that
    // point, so normalizing them would lose the width.
    EXPECT_NEAR(mesh->normals[0].Magnitude(), 0.5f, 1e-5f) << "half the start width";
    EXPECT_NEAR(mesh->normals[5].Magnitude(), 1.5f, 1e-5f) << "half the end width";
    line->SetPositionCount(1);
    Frames(1);
    // A single point has no segment, so there is no mesh at all and callers must expect null.
    EXPECT_EQ(line->GetRenderMesh(), nullptr);
}

} // namespace
} // namespace portolan
