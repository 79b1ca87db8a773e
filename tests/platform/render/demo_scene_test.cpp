// The demo scene in a real window (Xvfb in CI): every piece must show up where the camera puts it.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "demo/demo_scene.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "render_fixture.h"

namespace portolan {
namespace {

struct Picture {
    std::vector<uint8_t> rgba; // top row first
    int width = 0, height = 0;
    // Screen coordinates: origin bottom-left.
    Color At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(height - 1 - y, 0, height - 1);
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return Color::FromBytes(p[0], p[1], p[2]);
    }
    Color Average(int cx, int cy, int radius) const {
        Color sum(0, 0, 0, 0);
        int n = 0;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x, ++n)
                sum = sum + At(x, y);
        return sum * (1.0f / float(n));
    }
    template <class Pred> int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

bool IsYellow(const Color& c) {
    return c.r > 0.75f && c.g > 0.55f && c.b < 0.4f;
}

std::string Describe(const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
    return buf;
}

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
        WindowOptions wo;
        wo.width = 1280;
        wo.height = 720;
        wo.vsync = false;
        std::string error;
        window = Window::Create(wo, &error);
        if (!window) GTEST_SKIP() << "no display: " << error;
        renderer = Renderer::CreateForWindow(*window);
        ASSERT_NE(renderer, nullptr);
        ui.SetReadInput(false);
        Engine::AddSystem(&ui);
        Engine::AddSystem(renderer.get());
        Renderer::AddOverlaySource(&ui);
        BuildDemoScene();
    }
    void TearDown() override {
        Renderer::RemoveOverlaySource(&ui);
        Engine::Reset();
        Engine::RemoveSystem(&ui);
        if (renderer) Engine::RemoveSystem(renderer.get());
        renderer.reset();
        window.reset();
        Log::SetConsoleEnabled(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PollEvents();
            Engine::RunFrame(1.0f / 60.0f);
        }
    }
    Picture Read() {
        Picture p;
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
    Vector3 Screen(const Vector3& world) { return Camera::main()->WorldToScreenPoint(world); }

    UiSystem ui;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(DemoSceneTest, EveryPieceIsVisibleWhereTheCameraPutsIt) {
    Frames(120);
    Picture pic = Read();
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);

    Color sky = pic.Average(900, 700, 3);
    EXPECT_TRUE(sky.b > 0.6f && sky.b > sky.r + 0.2f) << "sky " << Describe(sky);

    Color sea = pic.Average(120, 60, 3);
    EXPECT_TRUE(sea.b > 0.3f && sea.b > sea.g && sea.g > sea.r) << "sea " << Describe(sea);

    Transform& ship = GameObject::Find("Ship")->transform();
    Vector3 hull = Screen(ship.TransformPoint({-3, 0, 4}));
    Color red = pic.Average(int(hull.x), int(hull.y), 2);
    EXPECT_TRUE(red.r > 0.45f && red.g < 0.25f && red.b < 0.25f) << "hull " << Describe(red);

    Vector3 bridgeAt = Screen(GameObject::Find("Bridge")->transform().TransformPoint({-2.5f, 0, 0}));
    Color bridge = pic.Average(int(bridgeAt.x), int(bridgeAt.y), 2);
    EXPECT_TRUE(bridge.r > 0.6f && bridge.g > 0.6f && bridge.b > 0.6f) << "bridge " << Describe(bridge);

    // The wake: white where its particles gather.
    ParticleSystem* wake = GameObject::Find("Wake")->GetComponent<ParticleSystem>();
    ASSERT_GT(wake->particleCount(), 100);
    Vector3 mean;
    for (const auto& p : wake->particles())
        mean += p.position;
    mean /= float(wake->particleCount());
    Vector3 wakeAt = Screen(mean);
    Color foam = pic.Average(int(wakeAt.x), int(wakeAt.y), 4);
    EXPECT_TRUE(foam.r > 0.75f && foam.g > 0.75f && foam.b > 0.75f) << "wake " << Describe(foam);

    Vector3 titleAt = Screen(GameObject::Find("Title")->transform().position());
    int yellowText =
        pic.Count(int(titleAt.x) - 200, int(titleAt.y) - 40, int(titleAt.x) + 200, int(titleAt.y) + 40, IsYellow);
    EXPECT_GT(yellowText, 2000) << "3D title around " << titleAt.x << ", " << titleAt.y;

    Vector3 routeAt = Screen({3, 1.2f, 30});
    EXPECT_GT(pic.Count(int(routeAt.x) - 8, int(routeAt.y) - 8, int(routeAt.x) + 8, int(routeAt.y) + 8, IsYellow), 10)
        << "route line near " << routeAt.x << ", " << routeAt.y;

    int r[4];
    DemoPanelRect(pic.width, pic.height, r);
    Color bar = pic.Average(r[0] + r[2] - 12, r[1] + r[3] - 10, 2);
    EXPECT_TRUE(bar.r > 0.8f && bar.g > 0.4f && bar.g < 0.7f && bar.b < 0.25f) << "panel title bar " << Describe(bar);
    Color button = pic.Average(r[0] + 22, r[1] + 64, 2);
    EXPECT_TRUE(button.g > 0.5f && button.r < 0.3f) << "panel button " << Describe(button);
    int captionPixels = pic.Count(r[0] + 14, r[1] + r[3] - 80, r[0] + 300, r[1] + r[3] - 60,
                                  [](const Color& c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; });
    EXPECT_GT(captionPixels, 100) << "panel caption text";
}

TEST_F(DemoSceneTest, TheSeaMovesBetweenFrames) {
    Frames(30);
    Picture a = Read();
    Frames(30);
    Picture b = Read();
    int changed = 0, total = 0;
    for (int y = 20; y < 200; y += 4)
        for (int x = 20; x < 400; x += 4, ++total) {
            Color ca = a.At(x, y), cb = b.At(x, y);
            changed += std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b) > 0.03f ? 1 : 0;
        }
    EXPECT_GT(changed, total / 4);
}

TEST_F(DemoSceneTest, FogTakesOverTheFarSea) {
    // With the fog ending just beyond the camera, the whole sea is fog colour.
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 1;
    RenderSettings::fogColor = Color(0.9f, 0.1f, 0.6f);
    Frames(2);
    Color sea = Read().Average(120, 60, 3);
    EXPECT_NEAR(sea.r, 0.9f, 0.03f);
    EXPECT_NEAR(sea.g, 0.1f, 0.03f);
}

TEST_F(DemoSceneTest, MissingTextureAndShaderDrawVisibleMagenta) {
    LogCapture log;
    auto broken = Material::Create("No/Such Shader");
    GameObject::Find("Ship")->GetComponent<MeshRenderer>()->SetSharedMaterial(broken);
    auto textured = Material::Create("Portolan/Lit");
    textured->SetMainTexture(Texture::Load("/nonexistent/bridge.png"));
    GameObject::Find("Bridge")->GetComponent<MeshRenderer>()->SetSharedMaterial(textured);
    Frames(2);
    EXPECT_TRUE(log.Contains("Shader not found"));
    EXPECT_TRUE(log.Contains("Texture not loaded: /nonexistent/bridge.png"));
    Picture pic = Read();
    Vector3 hull = Screen(GameObject::Find("Ship")->transform().TransformPoint({-3, 0, 4}));
    Color c = pic.Average(int(hull.x), int(hull.y), 1);
    EXPECT_TRUE(c.r > 0.9f && c.g < 0.1f && c.b > 0.9f) << "error shader " << Describe(c);
    // The checkerboard: some pixels on the bridge are magenta-ish.
    Vector3 bridge = Screen(GameObject::Find("Bridge")->transform().TransformPoint({-2.5f, 0, 0}));
    int magenta = pic.Count(int(bridge.x) - 20, int(bridge.y) - 20, int(bridge.x) + 20, int(bridge.y) + 20,
                            [](const Color& p) { return p.r > 0.4f && p.b > 0.4f && p.g < 0.25f; });
    EXPECT_GT(magenta, 50);
}

TEST(DemoSceneRun, WritesThePngOfTheLastFrame) {
    std::string error;
    if (!Window::Create(WindowOptions{}, &error)) GTEST_SKIP() << "no display: " << error;
    Log::SetConsoleEnabled(false);
    const std::string path = std::string(PORTOLAN_BINARY_DIR) + "/demo_scene_run.png";
    std::remove(path.c_str());
    DemoSceneOptions o;
    o.frames = 120;
    o.windowWidth = 960;
    o.windowHeight = 540;
    o.screenshotPath = path;
    EXPECT_EQ(RunDemoScene(o), 0);
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0); // the flag is global and texture loading sets it
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    // Rows are top first: the top is sky, the bottom is sea.
    const unsigned char* top = data + (size_t(5) * size_t(w) + 600) * 3;
    const unsigned char* bottom = data + (size_t(h - 5) * size_t(w) + 600) * 3;
    EXPECT_GT(top[2], 150);
    EXPECT_GT(top[1], bottom[1]);
    stbi_image_free(data);

    o.screenshotPath = "/nonexistent-dir/shot.png";
    EXPECT_EQ(RunDemoScene(o), 1) << "an unwritable screenshot is a failure";
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

TEST(DemoSceneRun, WithoutADisplaySaysSoAndPointsToHeadless) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Log::SetConsoleEnabled(false);
    ::testing::internal::CaptureStderr();
    DemoSceneOptions o;
    o.frames = 1;
    int rc = RunDemoScene(o);
    std::string err = ::testing::internal::GetCapturedStderr();
    Log::SetConsoleEnabled(true);
    unsetenv("SDL_VIDEODRIVER");
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

class DemoPanelTest : public testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ui.SetReadInput(false);
        ui.SetScreenSize(1280, 720);
        Engine::AddSystem(&ui);
        BuildDemoScene();
        Frames(2);
    }
    void TearDown() override {
        Engine::Reset();
        Engine::RemoveSystem(&ui);
        RenderTest::TearDown();
    }
    UiSystem ui;
};

TEST_F(DemoPanelTest, ButtonTogglesTheWakeAndSliderSetsItsStrength) {
    ParticleSystem* wake = GameObject::Find("Wake")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(wake->isEmitting());
    UiRect button = RectTransform::Of(*GameObject::Find("SetSailButton")).screenRect();
    int r[4];
    DemoPanelRect(1280, 720, r);
    EXPECT_GE(button.x, float(r[0]));
    EXPECT_LE(button.yMax(), float(r[1] + r[3])) << "the button lies inside the panel";

    Vector2 centre{button.x + button.width * 0.5f, button.y + button.height * 0.5f};
    ui.PointerDown(-1, centre);
    ui.PointerUp(-1, centre);
    EXPECT_FALSE(wake->isEmitting());
    Text* label = GameObject::Find("SetSailButton")->GetComponentInChildren<Text>();
    EXPECT_EQ(label->text(), "Set sail");
    ui.PointerDown(-1, centre);
    ui.PointerUp(-1, centre);
    EXPECT_TRUE(wake->isEmitting());

    Slider* slider = GameObject::Find("WakeSlider")->GetComponent<Slider>();
    slider->SetValue(1.0f);
    EXPECT_FLOAT_EQ(wake->emission.rateOverTime, 100.0f);
    EXPECT_EQ(GameObject::Find("CaptionText")->GetComponent<Text>()->text(), "Wake strength 100%");
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

TEST_F(DemoSceneTest, SolidColourCameraAndResize) {
    Camera* cam = Camera::main();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.8f, 0.3f);
    Frames(2);
    Color top = Read().Average(900, 700, 2);
    EXPECT_NEAR(top.g, 0.8f, 0.02f) << Describe(top);
    EXPECT_NEAR(top.r, 0.2f, 0.02f);

    // A larger window: the picture, drawn straight into the window, follows the drawable at full
    // size and at a reduced scene scale. (Full screen needs a window manager, which Xvfb lacks.)
    window->SetSize(1600, 900);
    for (int i = 0; i < 30 && window->drawableWidth() == 1280; ++i)
        Frames(1);
    if (window->drawableWidth() == 1280) GTEST_SKIP() << "the display did not resize the window";
    for (float scale : {1.0f, 0.8f}) {
        Renderer::SetRenderScale(scale);
        Frames(2);
        Picture pic = Read();
        EXPECT_EQ(pic.width, window->drawableWidth());
        EXPECT_EQ(pic.height, window->drawableHeight());
        EXPECT_EQ(Camera::ScreenWidth(), pic.width);
        Color after = pic.Average(pic.width - 100, pic.height - 20, 2);
        EXPECT_NEAR(after.g, 0.8f, 0.02f) << "scale " << scale << " " << Describe(after);
    }
    Renderer::SetRenderScale(1.0f);
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

// The same renderer on an OpenGL ES 3.0 context, as phones would run it.
TEST(DemoSceneEs, DrawsTheSceneOnOpenGlEs) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    WindowOptions wo;
    wo.openGlEs = true;
    wo.vsync = false;
    std::string error;
    auto window = Window::Create(wo, &error);
    if (!window) GTEST_SKIP() << "no OpenGL ES display: " << error;
    EXPECT_NE(window->glDescription().find("OpenGL ES"), std::string::npos) << window->glDescription();
    LogCapture log;
    auto renderer = Renderer::CreateForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    Engine::AddSystem(renderer.get());
    BuildDemoScene();
    for (int i = 0; i < 30; ++i)
        Engine::RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(log.Contains("did not compile")) << "every shader compiles as GLSL ES";
    Picture pic;
    ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
    Color sky = pic.Average(900, 700, 3);
    EXPECT_TRUE(sky.b > 0.6f && sky.b > sky.r + 0.2f) << "sky " << Describe(sky);
    Vector3 hull = Camera::main()->WorldToScreenPoint(GameObject::Find("Ship")->transform().TransformPoint({-3, 0, 4}));
    Color red = pic.Average(int(hull.x), int(hull.y), 2);
    EXPECT_TRUE(red.r > 0.45f && red.g < 0.25f) << "hull " << Describe(red);
    Engine::Reset();
    Engine::RemoveSystem(renderer.get());
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

// An empty scene in a real window with the renderer registered, for tests that read its pixels.
class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
        WindowOptions wo;
        wo.vsync = false;
        std::string error;
        window = Window::Create(wo, &error);
        if (!window) GTEST_SKIP() << "no display: " << error;
        renderer = Renderer::CreateForWindow(*window);
        ASSERT_NE(renderer, nullptr);
        Engine::AddSystem(renderer.get());
    }
    void TearDown() override {
        Engine::Reset();
        if (renderer) Engine::RemoveSystem(renderer.get());
        renderer.reset();
        window.reset();
        Log::SetConsoleEnabled(true);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

class GlStateTest : public GlWindowTest {};
class WaterDetailTest : public GlWindowTest {};

// Draws that share a program, a material or a mesh do not send them again, yet every draw still
// shows its own material, and a material changed between frames shows the change.
TEST_F(GlStateTest, RepeatedProgramMaterialAndMeshAreBoundOnce) {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform().SetPosition({0, 0, -10});
    Camera* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();

    auto box = Mesh::CreateBox();
    auto red = Material::Create("Portolan/Unlit"), green = Material::Create("Portolan/Unlit");
    red->SetColor(Color(1, 0, 0));
    green->SetColor(Color(0, 1, 0));
    // Textured, so that each material binds its texture once (untextured unlit draws bind none).
    const auto white = Texture::SolidColor(Color::White());
    red->SetMainTexture(white);
    green->SetMainTexture(white);
    // Nearest first puts the two red boxes (nearer) before the two green ones.
    struct Placed {
        float x, z;
        std::shared_ptr<Material> material;
    };
    const Placed boxes[] = {{-1.5f, 0, red}, {1.5f, 0, red}, {-4.5f, 6, green}, {4.5f, 6, green}};
    for (const Placed& b : boxes) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition({b.x, 0, b.z});
        go->AddComponent<MeshFilter>()->SetMesh(box);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(b.material);
    }
    auto look = [&](const Placed& b) {
        Picture pic;
        EXPECT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
        const Vector3 at = cam->WorldToScreenPoint({b.x, 0, b.z - 0.5f});
        return pic.Average(int(at.x), int(at.y), 1);
    };
    for (int frame = 0; frame < 2; ++frame) {
        Engine::RunFrame(1.0f / 60.0f);
        const BackendCounts& gl = renderer->stats().gl;
        EXPECT_EQ(renderer->stats().drawCalls, 4);
        EXPECT_EQ(gl.programBinds, 1) << "frame " << frame;
        EXPECT_EQ(gl.materialBinds, 2) << "frame " << frame;
        EXPECT_EQ(gl.textureBinds, 2) << "frame " << frame;
        EXPECT_EQ(gl.vertexArrayBinds, 1) << "frame " << frame;
        for (const Placed& b : boxes) {
            const Color c = look(b);
            const Color want = b.material->color();
            EXPECT_NEAR(c.r, want.r, 0.02f) << "box at " << b.x << " frame " << frame << " " << Describe(c);
            EXPECT_NEAR(c.g, want.g, 0.02f) << "box at " << b.x << " frame " << frame << " " << Describe(c);
            EXPECT_NEAR(c.b, want.b, 0.02f) << "box at " << b.x << " frame " << frame << " " << Describe(c);
        }
        green->SetColor(Color(0, 0, 1)); // seen in the second frame
    }
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

// The quality preset's water detail reaches the sea's pixels: at Low the sea away from the sun is
// one even colour where its grid is too coarse for waves, at Medium and High the swell the grid
// cannot carry shows in every pixel, and High's ripples change the picture again.
TEST_F(WaterDetailTest, PresetsShadeTheSeaWithAndWithoutPerPixelWaves) {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform().SetPosition({0, 12, 0});
    eye->transform().LookAt({0, 0, 80});
    Camera* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->farClipPlane = 2000;
    // The sun behind the eye, so no glint falls where the picture is read.
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().LookAt({0, -1, 1});
    sun->AddComponent<Light>();
    // Cells of 10 m, which the sea's own mesh says in uv.x: too coarse for any wave of the grid.
    auto grid = Mesh::CreateGrid(600, 600, 60, 60);
    for (Vector2& uv : grid->uv)
        uv = {10, 0};
    grid->MarkChanged();
    GameObject* sea = GameObject::Create("Sea");
    sea->AddComponent<MeshFilter>()->SetMesh(grid);
    sea->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Portolan/Water"));

    struct Case {
        int preset;
        bool waves;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    Picture medium;
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.preset);
        Engine::RunFrame(1.0f / 60.0f);
        Picture pic;
        ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
        // A patch of sea some 50 to 75 m out: how much neighbours a few pixels apart along a row
        // (at one distance from the eye) differ.
        float brightness = 0, change = 0;
        int n = 0;
        auto luma = [](const Color& p) { return 0.3f * p.r + 0.6f * p.g + 0.1f * p.b; };
        for (int y = 220; y < 320; y += 3)
            for (int x = 440; x < 840; x += 3, ++n) {
                brightness += luma(pic.At(x, y));
                change += std::fabs(luma(pic.At(x + 6, y)) - luma(pic.At(x, y)));
            }
        brightness /= float(n);
        change /= float(n);
        EXPECT_GT(brightness, 0.02f) << "preset " << c.preset << ": the sea is drawn";
        if (c.waves)
            EXPECT_GT(change, 0.002f) << "preset " << c.preset << " shows its waves";
        else
            EXPECT_LT(change, 0.001f) << "preset " << c.preset << " is even";
        if (c.preset == 1) medium = pic;
        if (c.preset == 2) {
            float apart = 0;
            for (int y = 220; y < 320; y += 3)
                for (int x = 440; x < 840; x += 3)
                    apart += std::fabs(luma(pic.At(x, y)) - luma(medium.At(x, y)));
            EXPECT_GT(apart / float(n), 0.002f) << "High adds ripples";
        }
    }
    QualitySettings::SetQualityLevel(2);
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

// The sky fills every pixel nothing else covers, in one piece: looking down past the dome's lowest
// ring it has the colour the dome ends on, with no seam where the dome leaves off, in clear weather
// and under an overcast; the sun's disk and glow show round the sun and not under a full overcast.
TEST(SkyTest, FillsTheViewWithoutASeamAndShowsTheSun) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    WindowOptions wo;
    wo.vsync = false;
    std::string error;
    auto window = Window::Create(wo, &error);
    if (!window) GTEST_SKIP() << "no display: " << error;
    auto renderer = Renderer::CreateForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    Engine::AddSystem(renderer.get());
    GameObject* eye = GameObject::Create("Camera");
    Camera* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Skybox;
    const Vector3 toSun = Vector3(0, std::sin(15 * Mathf::Deg2Rad), std::cos(15 * Mathf::Deg2Rad));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().LookAt(-toSun);
    sun->AddComponent<Light>();
    auto sky = Material::Create("Skybox/Procedural");
    sky->SetColor("_GroundColor", Color(0.6f, 0.25f, 0.1f));
    sky->SetColor("_HazeColor", Color(0.1f, 0.3f, 0.9f, 0.6f));
    sky->SetColor("_SunTint", Color(0.5f, 0.45f, 0.3f));
    RenderSettings::skybox = sky;

    auto luma = [](const Color& c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; };
    for (float storm : {0.0f, 0.5f, 1.0f}) {
        sky->SetFloat("_StormBlend", storm);
        const Color g = sky->GetColor("_GroundColor"), h = sky->GetColor("_HazeColor");
        const Color underfoot = Color::Lerp(g, h, storm * 0.9f);
        for (float pitch : {60.0f, 20.0f, 0.0f, -45.0f}) { // down, toward the horizon, level, up
            eye->transform().SetEulerAngles({pitch, 0, 0});
            Engine::RunFrame(1.0f / 60.0f);
            Picture pic;
            ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
            // Down a column away from the sun, neighbouring rows differ only by the gradient.
            const int x = pic.width / 8;
            float worst = 0;
            for (int y = 1; y < pic.height; ++y) {
                const Color a = pic.At(x, y), b = pic.At(x, y - 1);
                worst = std::max({worst, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            }
            EXPECT_LT(worst, 0.03f) << "storm " << storm << " pitch " << pitch;
            if (pitch == 60.0f) {
                const Color c = pic.Average(pic.width / 2, pic.height / 2, 2);
                EXPECT_NEAR(c.r, underfoot.r, 0.02f) << "storm " << storm << " " << Describe(c);
                EXPECT_NEAR(c.g, underfoot.g, 0.02f) << "storm " << storm << " " << Describe(c);
                EXPECT_NEAR(c.b, underfoot.b, 0.02f) << "storm " << storm << " " << Describe(c);
            }
            if (pitch != 0.0f) continue;
            // The disk at the sun, the glow 8 degrees beside it, nothing of either 30 degrees away
            // at the same height.
            auto seen = [&](float bearing) {
                const Vector3 d = Quaternion::Euler(0, bearing, 0) * toSun;
                const Vector3 at = cam->WorldToScreenPoint(d * 500.0f);
                return luma(pic.Average(int(at.x), int(at.y), 1));
            };
            const float disk = seen(0), glow = seen(8), plain = seen(30);
            if (storm < 1) {
                EXPECT_GT(disk - plain, 0.25f * (1 - storm)) << "storm " << storm;
                EXPECT_GT(glow - plain, 0.05f * (1 - storm)) << "storm " << storm;
            } else {
                EXPECT_NEAR(disk, plain, 0.02f);
                EXPECT_NEAR(glow, plain, 0.02f);
            }
        }
    }
    RenderSettings::skybox.reset();
    Engine::Reset();
    Engine::RemoveSystem(renderer.get());
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan

namespace portolan {
namespace {

class ParticleLookTest : public GlWindowTest {};

// The soft dot of a big billboard is full at its centre, half way out at half its radius and gone
// at its rim; a rain streak about a pixel and a half wide is spread out and dimmed to match, so it
// shows as an even faint line down its length rather than a full-strength one.
TEST_F(ParticleLookTest, BigDotsAreSoftAndThinStreaksFaintButUnbroken) {
    GameObject* eye = GameObject::Create("Camera");
    Camera* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    auto place = [](const char* name, const Vector3& at, float size, float stretch) {
        GameObject* go = GameObject::Create(name);
        auto* system = go->AddComponent<ParticleSystem>();
        system->main.simulationSpace = ParticleSystemSimulationSpace::World;
        system->main.maxParticles = 1;
        system->emission.enabled = false;
        system->renderer.verticalStretch = stretch;
        system->SetSharedMaterial(Material::Create("Particles/Additive"));
        ParticleSystem::Particle p;
        p.position = at;
        p.size = size;
        p.lifetime = 1e6f;
        p.color = Color::White();
        system->SetParticles({p});
    };
    const Vector3 dot{-5, 0, 20}, streak{4, 0, 40};
    const float dotSize = 10, streakSize = 0.1f, stretch = 20;
    place("Dot", dot, dotSize, 0);
    place("Streak", streak, streakSize, stretch);
    Engine::RunFrame(1.0f / 60.0f);
    Picture pic;
    ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
    auto luma = [](const Color& c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; };

    const Vector3 centre = cam->WorldToScreenPoint(dot);
    const float radius = cam->WorldToScreenPoint(dot + Vector3(dotSize * 0.5f, 0, 0)).x - centre.x;
    auto ring = [&](float r) { return luma(pic.Average(int(centre.x + r * radius), int(centre.y), 1)); };
    EXPECT_GT(ring(0), 0.9f);
    EXPECT_NEAR(ring(0.5f), 0.5f, 0.1f);
    EXPECT_LT(ring(0.97f), 0.03f);

    // Down the middle of the streak, the brightest pixel of each row.
    const Vector3 top = cam->WorldToScreenPoint(streak + Vector3(0, streakSize * stretch * 0.3f, 0));
    const Vector3 bottom = cam->WorldToScreenPoint(streak - Vector3(0, streakSize * stretch * 0.3f, 0));
    ASSERT_GT(top.y - bottom.y, 10.0f);
    float faintest = 1, brightest = 0;
    for (int y = int(bottom.y); y <= int(top.y); ++y) {
        float row = 0;
        for (int x = int(top.x) - 3; x <= int(top.x) + 3; ++x)
            row = std::max(row, luma(pic.At(x, y)));
        faintest = std::min(faintest, row);
        brightest = std::max(brightest, row);
    }
    EXPECT_GT(faintest, 0.1f);
    EXPECT_LT(brightest, 0.7f);
    EXPECT_LT(brightest - faintest, 0.15f);
}

} // namespace
} // namespace portolan
