// The UI drawn by the real renderer in a window (Xvfb in CI): colours, texture orientation,
// glyphs and clipping must come out where the layout puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/math/quaternion.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

struct Picture {
    std::vector<uint8_t> rgba; // top row first
    int width = 0, height = 0;
    /// Window pixel with the origin at the bottom-left, as the UI measures.
    Color At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(height - 1 - y, 0, height - 1);
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return Color::FromBytes(p[0], p[1], p[2]);
    }
    template <class Pred> int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f && std::fabs(a.b - b.b) < 0.05f;
}

} // namespace

class UiWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WindowOptions wo;
        wo.width = 1280;
        wo.height = 720;
        wo.vsync = false;
        wo.resizable = false;
        std::string error;
        window = Window::Create(wo, &error);
        if (!window) GTEST_SKIP() << "no display: " << error;
        renderer = Renderer::CreateForWindow(*window);
        ASSERT_NE(renderer, nullptr);
        Engine::AddSystem(&ui);
        Engine::AddSystem(renderer.get());
        Renderer::AddOverlaySource(&ui);
    }
    void TearDown() override {
        Renderer::RemoveOverlaySource(&ui);
        if (renderer) Engine::RemoveSystem(renderer.get());
        Engine::Reset();
        renderer.reset();
        window.reset();
        UiTest::TearDown();
    }
    Picture Draw() {
        for (int i = 0; i < 3; ++i) {
            window->PollEvents();
            Engine::RunFrame(1.0f / 60.0f);
        }
        Picture p;
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(UiWindowTest, ImagesTextAndClipsAppearWhereTheLayoutPutsThem) {
    Canvas* canvas = MakeCanvas();
    GameObject* bg = CreateUiObject("Background", *canvas);
    RectTransform::Of(*bg).SetStretch();
    bg->AddComponent<Image>()->color = Color::Black();

    // A picture whose bottom row is green and top row blue: its bottom must be drawn at the bottom.
    auto tex = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex->SetPixel(x, y, y < 2 ? Color::Green() : Color::Blue());
    tex->Apply();
    tex->filter = Texture::Filter::Nearest;
    auto* picture = Box("Picture", *canvas, {200, 200}, {100, 100})->AddComponent<Image>();
    picture->sprite.texture = tex;

    auto* plain = Box("Plain", *canvas, {500, 200}, {100, 100})->AddComponent<Image>();
    plain->color = Color::Red();

    // Yellow full blocks: glyph ink fills most of each cell.
    auto* label = Box("Label", *canvas, {640, 500}, {600, 120})->AddComponent<Text>();
    label->SetText("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");
    label->fontSize = 80;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {1, 1, 0, 1};

    // A masked panel: its child spills right of it, and only the part inside shows.
    GameObject* view = Box("View", *canvas, {900, 200}, {100, 100}); // x 850..950
    view->AddComponent<RectMask>();
    auto* spill = Box("Spill", *view, {100, 50}, {200, 100})->AddComponent<Image>(); // x 850..1050
    spill->color = Color::White();

    Picture pic = Draw();
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);
    EXPECT_TRUE(Near(pic.At(200, 170), Color::Green())) << "bottom of the picture";
    EXPECT_TRUE(Near(pic.At(200, 230), Color::Blue())) << "top of the picture";
    EXPECT_TRUE(Near(pic.At(500, 200), Color::Red()));
    EXPECT_TRUE(Near(pic.At(500, 260), Color::Black())) << "nothing drawn above the red box";
    int yellow = pic.Count(340, 440, 940, 560, [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.3f; });
    EXPECT_GT(yellow, 4 * 30 * 50) << "four blocks of ink";
    EXPECT_TRUE(Near(pic.At(900, 200), Color::White())) << "inside the mask";
    EXPECT_TRUE(Near(pic.At(1000, 200), Color::Black())) << "outside the mask";
}

namespace {

int MaxDifference(const Picture& a, const Picture& b, int* overOne) {
    int most = 0;
    *overOne = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        most = std::max(most, d);
        *overOne += d > 1;
    }
    return most;
}

} // namespace

// The UI is kept in layers between frames; whatever changes must still show in the frame it changes in.
TEST_F(UiWindowTest, AChangeShowsInTheVeryNextFrameAndKeepsItsPlaceInTheOrder) {
    Canvas* canvas = MakeCanvas();
    auto* panel = Box("Panel", *canvas, {400, 300}, {400, 300})->AddComponent<Image>();
    panel->color = Color(0.1f, 0.1f, 0.4f, 1);
    auto* marker = Box("Marker", *canvas, {300, 300}, {60, 60})->AddComponent<Image>();
    marker->color = Color::Red();
    // Turns every frame, like the radar's sweep, under a cover drawn after it.
    GameObject* sweep = Box("Sweep", *canvas, {500, 300}, {120, 20});
    auto* sweepImage = sweep->AddComponent<Image>();
    sweepImage->color = Color::Green();
    auto* cover = Box("Cover", *canvas, {560, 300}, {40, 40})->AddComponent<Image>();
    cover->color = Color::White();
    Draw();

    marker->color = Color::Yellow();
    Engine::RunFrame(1.0f / 60.0f);
    Picture pic;
    ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
    EXPECT_TRUE(Near(pic.At(300, 300), Color::Yellow())) << "the new colour in the next frame";

    for (int frame = 0; frame < 6; ++frame) {
        sweep->transform().SetLocalRotation(Quaternion::Euler(0, 0, float(frame) * 30));
        Engine::RunFrame(1.0f / 60.0f);
        ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
        SCOPED_TRACE(frame);
        // The far end of the sweep at this angle, away from the cover; the cover stays on top.
        const float a = float(frame) * 30 * Mathf::Deg2Rad;
        EXPECT_TRUE(Near(pic.At(int(500 - 45 * std::cos(a)), int(300 - 45 * std::sin(a))), Color::Green()));
        EXPECT_TRUE(Near(pic.At(560, 300), Color::White())) << "the cover over the turning sweep";
        EXPECT_TRUE(Near(pic.At(300, 300), Color::Yellow()));
    }
    // Taken away, it leaves the panel behind.
    marker->gameObject().SetActive(false);
    Engine::RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
    EXPECT_TRUE(Near(pic.At(300, 300), Color(0.1f, 0.1f, 0.4f))) << "nothing left of the marker";
}

TEST_F(UiWindowTest, LayersGiveThePictureOfDrawingEveryCommandStraight) {
    Canvas* canvas = MakeCanvas();
    GameObject* bg = CreateUiObject("Background", *canvas);
    RectTransform::Of(*bg).SetStretch();
    bg->AddComponent<Image>()->color = Color(0.8f, 0.5f, 0.3f, 1);
    // Translucent panels over each other, with text on them: the blends that rounding can upset.
    for (int i = 0; i < 4; ++i) {
        auto* glass = Box("Glass", *canvas, {300.0f + 60 * float(i), 300}, {300, 200})->AddComponent<Image>();
        glass->color = Color(0.1f * float(i), 0.3f, 0.9f - 0.2f * float(i), 0.3f + 0.15f * float(i));
    }
    auto* label = Box("Label", *canvas, {500, 300}, {500, 100})->AddComponent<Text>();
    label->SetText("DAMAGE 42 KN");
    label->fontSize = 40;
    label->color = Color(1, 1, 1, 0.8f);
    const Picture layered = Draw();

    setenv("PORTOLAN_UI_LAYERS", "0", 1);
    Engine::RemoveSystem(renderer.get());
    renderer.reset();
    renderer = Renderer::CreateForWindow(*window);
    unsetenv("PORTOLAN_UI_LAYERS");
    ASSERT_NE(renderer, nullptr);
    Engine::AddSystem(renderer.get());
    const Picture straight = Draw();
    int overOne = 0;
    EXPECT_LE(MaxDifference(layered, straight, &overOne), 2);
    EXPECT_LE(overOne, 20) << "at most one step of colour but for a few pixels";
}

// A popup fading in over the held game keeps the display under it in the picture, frame by frame,
// and a window of a new size gets layers of its size.
TEST_F(UiWindowTest, APopupAnimatesOverTheHeldSceneAndANewWindowSizeIsFollowed) {
    Canvas* hud = MakeCanvas("Hud");
    GameObject* bg = CreateUiObject("Background", *hud);
    RectTransform::Of(*bg).SetStretch();
    bg->AddComponent<Image>()->color = Color::Green();
    auto* gauge = Box("Gauge", *hud, {200, 200}, {100, 100})->AddComponent<Image>();
    gauge->color = Color::Red();
    Draw();

    Renderer::SetSceneHeld(true);
    Canvas* popupCanvas = MakeCanvas("Popup", 10);
    GameObject* dim = CreateUiObject("Dim", *popupCanvas);
    RectTransform::Of(*dim).SetStretch();
    auto* dimImage = dim->AddComponent<Image>();
    GameObject* panel = Box("Panel", *popupCanvas, {640, 360}, {300, 200});
    panel->AddComponent<Image>()->color = Color::White();
    Picture pic;
    for (int frame = 1; frame <= 8; ++frame) {
        const float alpha = 0.08f * float(frame);
        dimImage->color = Color(0, 0, 0, alpha);
        const float scale = 0.5f + 0.06f * float(frame);
        panel->transform().SetLocalScale(Vector3(scale, scale, 1));
        window->PollEvents();
        Engine::RunFrame(1.0f / 60.0f);
        ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
        SCOPED_TRACE(frame);
        EXPECT_TRUE(Near(pic.At(200, 200), Color(1 - alpha, 0, 0))) << "the gauge under this frame's dim";
        EXPECT_TRUE(Near(pic.At(900, 200), Color(0, 1 - alpha, 0)));
        EXPECT_TRUE(Near(pic.At(640 + int(140 * scale), 360), Color::White())) << "the panel at this frame's size";
    }
    popupCanvas->gameObject().SetActive(false);
    Renderer::SetSceneHeld(false);
    pic = Draw();
    EXPECT_TRUE(Near(pic.At(640, 360), Color::Green())) << "nothing of the popup is left";

    window->SetSize(1600, 900);
    for (int i = 0; i < 30 && window->drawableWidth() == 1280; ++i)
        Draw();
    if (window->drawableWidth() == 1280) GTEST_SKIP() << "the display did not resize the window";
    ui.SetScreenSize(window->drawableWidth(), window->drawableHeight());
    pic = Draw();
    ASSERT_EQ(pic.width, window->drawableWidth());
    EXPECT_TRUE(Near(pic.At(pic.width - 20, pic.height - 20), Color::Green())) << "the layer covers the new size";
    EXPECT_TRUE(Near(pic.At(pic.width / 2, 10), Color::Green()));
    // The canvas scales with the window: the gauge's right part lies where only the new size puts it.
    const float k = float(pic.height) / 720.0f;
    EXPECT_TRUE(Near(pic.At(int(240 * k), int(200 * k)), Color::Red()));
    EXPECT_TRUE(Near(pic.At(int(260 * k), int(200 * k)), Color::Green()));
}
