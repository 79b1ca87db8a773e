/*
 * Checks the vertices, indices and commands that the UI builds for trees of canvases, images,
 * groups and masks. Each test sets up a small hierarchy with the UiTest helpers, refills the
 * fixture's draw list through Draw, and then measures it with CommandBounds and CommandArea or
 * reads its entries directly. Order, opacity, slicing, clipping and culling are thus judged by
 * geometry alone, without rendering a picture. The last test checks that a settled frame makes no
 * heap allocations.
 */
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

/// Bounds of the vertices a command draws.
UiRect CommandBounds(const DrawList2D& list, const DrawCommand2D& cmd) {
    // The box starts inside out, so the first vertex sets both corners. A command without indices
    // would leave it inverted, so callers pass one that draws something.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
        Vector2 p = list.vertices[list.indices[i]].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return UiRect::MinMax(lo, hi);
}

/// Area covered by the triangles of a command.
float CommandArea(const DrawList2D& list, const DrawCommand2D& cmd) {
    float area = 0;
    // Three indices form a triangle. The i + 2 bound leaves out an incomplete triple at the end.
    for (uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount; i += 3) {
        Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                c = list.vertices[list.indices[i + 2]].position;
        // Half the cross product of two edges. Taking the absolute value makes winding irrelevant,
        // but it also means overlapping triangles count twice, so an overlap shows up as too large
        // an area.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace

class DrawingTest : public UiTest {
protected:
    void Draw(int w = 1280, int h = 720) {
        // BuildOverlay appends to the list, so without clearing it a second Draw would still
        // contain the first.
        list.Clear();
        ui.BuildOverlay(list, w, h);
    }
    DrawList2D list;
};

TEST_F(DrawingTest, CanvasesDrawInSortingOrderAndChildrenInHierarchyOrder) {
    // The canvas with the higher order is created first, so creation order alone would give the
    // wrong result.
    Canvas* top = MakeCanvas("Top", 3);
    Canvas* bottom = MakeCanvas("Bottom", 1);
    auto tex = Texture::SolidColor(Color::White());
    auto image = [&](const char* name, Component& parent, float x, std::shared_ptr<Texture> t) {
        auto* img = Box(name, parent, {x, 100}, {10, 10})->AddComponent<Image>();
        img->sprite.texture = t;
        return img;
    };
    image("T1", *top, 500, nullptr);
    image("B1", *bottom, 100, tex);
    image("B2", *bottom, 200, tex); // same texture as B1: joins its command
    image("B3", *bottom, 300, nullptr);
    Draw();
    // B1 and B2 share a texture; B3 and the top canvas' T1 are both plain colour and follow in one command.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture, tex);
    // Two quads of six indices each.
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_EQ(list.commands[1].indexCount, 12u);
    const auto& plain = list.commands[1];
    // The boxes are 10 wide, so B3 at 300 starts at x 295. Six indices further on comes T1, which
    // starts at 495: the lower canvas is drawn first even inside a shared command.
    EXPECT_NEAR(list.vertices[list.indices[plain.firstIndex]].position.x, 295, 1e-3f);
    EXPECT_NEAR(list.vertices[list.indices[plain.firstIndex + 6]].position.x, 495, 1e-3f);
    EXPECT_NEAR(CommandBounds(list, plain).xMax(), 505, 1e-3f);
    // The draw list is appended to, as the renderer collects several sources.
    size_t before = list.vertices.size();
    ui.BuildOverlay(list, 1280, 720);
    EXPECT_EQ(list.vertices.size(), before * 2);
}

TEST_F(DrawingTest, NestedGroupsMultiplyOpacityIntoTheVertices) {
    Canvas* canvas = MakeCanvas();
    GameObject* outer = CreateUiObject("Outer", *canvas);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = CreateUiObject("Inner", *outer);
    inner->AddComponent<CanvasGroup>()->alpha = 0.4f;
    auto* img = Box("Dot", *inner, {50, 50}, {10, 10})->AddComponent<Image>();
    img->color = {1, 0, 0, 0.5f};
    Draw();
    ASSERT_EQ(list.vertices.size(), 4u);
    // Both groups and the image's own alpha multiply: 0.5 * 0.4 * 0.5 = 0.1. Only alpha is scaled,
    // and red stays 1.
    EXPECT_NEAR(list.vertices[0].color.a, 0.5f * 0.4f * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(list.vertices[0].color.r, 1);
    // Resolve covers the groups alone, 0.5 * 0.4, without the image's colour.
    EXPECT_NEAR(CanvasGroup::Resolve(img->gameObject()).alpha, 0.2f, 1e-6f);
}

TEST_F(DrawingTest, SlicedImagesKeepTheirBordersAndFilledImagesCoverTheirShare) {
    Canvas* canvas = MakeCanvas();
    auto tex = std::make_shared<Texture>(32, 32);
    auto* panel = Box("Panel", *canvas, {300, 300}, {200, 100})->AddComponent<Image>(); // x 200..400, y 250..350
    panel->sprite = Sprite::Of(tex, {8, 4, 8, 4});
    panel->type = Image::Type::Sliced;
    Draw();
    // Three by three cells with four vertices each; they are not shared between cells.
    ASSERT_EQ(list.vertices.size(), 36u);
    // Corner cell: 8 x 4 units with the texture's corner uvs.
    EXPECT_EQ(list.vertices[0].position, (Vector2{200, 250}));
    EXPECT_EQ(list.vertices[2].position, (Vector2{208, 254}));
    EXPECT_EQ(list.vertices[2].uv, (Vector2{8 / 32.0f, 4 / 32.0f}));
    // Middle cell stretches.
    EXPECT_EQ(list.vertices[16 + 2].position, (Vector2{392, 346}));

    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    } cases[] = {{Image::FillMethod::Horizontal, 0, 0.3f},
                 {Image::FillMethod::Vertical, 1, 0.6f},
                 {Image::FillMethod::Radial360, 2, 0.125f},
                 {Image::FillMethod::Radial360, 0, 0.625f},
                 {Image::FillMethod::Radial360, 3, 1.0f}};
    panel->type = Image::Type::Filled;
    for (const Case& c : cases) {
        panel->fillMethod = c.method;
        panel->fillOrigin = c.origin;
        panel->SetFillAmount(c.amount);
        Draw();
        ASSERT_EQ(list.commands.size(), 1u);
        // The panel covers 20000 square units, so a radial fill of 0.125 must draw 2500 whichever
        // side it starts from. Comparing areas leaves the triangulation free.
        EXPECT_NEAR(CommandArea(list, list.commands[0]), 200 * 100 * c.amount, 1.0f)
            << int(c.method) << " " << c.amount;
    }
    // An amount of zero must drop the image entirely and not leave triangles without area.
    panel->SetFillAmount(0);
    Draw();
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(DrawingTest, MasksScissorTheirChildren) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = Box("View", *canvas, {300, 300}, {200, 100});
    view->AddComponent<RectMask>();
    // Child positions count from the parent's lower left corner at (200, 250). The row is
    // therefore centred on (300, 350) and reaches y 375, past the mask's top at 350.
    Box("Row", *view, {100, 100}, {50, 50})->AddComponent<Image>(); // overhangs the top edge
    Box("Free", *canvas, {10, 10}, {5, 5})->AddComponent<Image>();
    Draw();
    // Both images are plain colour and could share a command, but their different clipping keeps
    // them apart.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_TRUE(list.commands[0].clip);
    // Left, bottom, width and height of the mask in pixels.
    int expected[4] = {200, 250, 200, 100};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.commands[0].clipRect[i], expected[i]);
    EXPECT_FALSE(list.commands[1].clip);
}

TEST_F(DrawingTest, GraphicsThatCannotShowAddNoGeometry) {
    Canvas* canvas = MakeCanvas();
    GameObject* view = Box("View", *canvas, {300, 300}, {200, 100}); // x 200..400, y 250..350
    view->AddComponent<RectMask>();
    // A box without size at the origin, so positions inside it equal screen positions.
    GameObject* faded = Box("Faded", *canvas, {0, 0}, {0, 0});
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    struct Case {
        const char* name;
        GameObject* parent;
        Vector2 center;
        float alpha;
        bool shows;
    } cases[] = {
        {"on screen", &canvas->gameObject(), {640, 360}, 1, true},
        {"transparent colour", &canvas->gameObject(), {640, 360}, 0, false},
        {"in a faded group", faded, {640, 360}, 1, false},
        {"left of the window", &canvas->gameObject(), {-30, 360}, 1, false},
        {"above the window", &canvas->gameObject(), {640, 760}, 1, false},
        {"straddling the window's edge", &canvas->gameObject(), {1285, 360}, 1, true},
        {"outside its mask", view, {-50, 50}, 1, false},
        {"inside its mask", view, {100, 50}, 1, true},
    };
    for (const Case& c : cases) {
        GameObject* box = Box(c.name, *c.parent, c.center, {40, 40});
        auto* image = box->AddComponent<Image>();
        image->color.a = c.alpha;
        Draw();
        EXPECT_EQ(list.commands.size(), c.shows ? 1u : 0u) << c.name;
        EXPECT_EQ(list.vertices.size(), c.shows ? 4u : 0u) << c.name;
        // Hidden or not, a target keeps taking the pointer where it lies.
        if (c.parent == faded) {
            // The group's zero alpha hides the image from drawing, yet the ray still finds it.
            EXPECT_EQ(ui.Raycast({640, 360}), image) << c.name;
        }
        // The box has to go before the next round, because the counts above are exact and allow
        // for only one image.
        DestroyImmediate(box);
    }
}

TEST_F(DrawingTest, MostlyEmptyPicturesDrawOnlyTheirVisibleCells) {
    // A texture clear but for a block of texels at (x 40..59, y 200..219).
    auto picture = [](int size, bool blockOnly) {
        auto tex = std::make_shared<Texture>(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                bool inBlock = x >= 40 && x < 60 && y >= 200 && y < 220;
                tex->SetPixel(x, y, inBlock || !blockOnly ? Color::White() : Color(1, 1, 1, 0));
            }
        tex->Apply();
        return tex;
    };
    Canvas* canvas = MakeCanvas();
    // The image covers 128 to 384 on both axes, so a texel at x lies at 128 + x on screen.
    auto* image = Box("Sweep", *canvas, {256, 256}, {256, 256})->AddComponent<Image>(); // one unit a texel
    struct Case {
        const char* name;
        std::shared_ptr<Texture> texture;
        UiRect uv;
        bool trimmed;
    } cases[] = {
        {"mostly empty", picture(256, true), {0, 0, 1, 1}, true},
        {"opaque", picture(256, false), {0, 0, 1, 1}, false},
        {"part of a texture", picture(256, true), {0, 0, 0.5f, 1}, false},
    };
    for (const Case& c : cases) {
        image->sprite = Sprite::Of(c.texture);
        image->sprite.uv = c.uv;
        Draw();
        ASSERT_EQ(list.commands.size(), 1u) << c.name;
        const float area = CommandArea(list, list.commands[0]);
        if (!c.trimmed) {
            EXPECT_NEAR(area, 256 * 256, 1) << c.name;
            continue;
        }
        // The limit is a tenth of the full 65536. The block itself is only 400, so there is room
        // for cells coarser than the block.
        EXPECT_LT(area, 256 * 256 / 10) << c.name;
        // What is drawn still covers the block, at the same place in the picture.
        UiRect bounds = CommandBounds(list, list.commands[0]);
        EXPECT_LE(bounds.x, 128 + 40) << c.name;
        EXPECT_GE(bounds.xMax(), 128 + 60) << c.name;
        EXPECT_LE(bounds.y, 128 + 200) << c.name;
        EXPECT_GE(bounds.yMax(), 128 + 220) << c.name;
        const DrawVertex2D& v = list.vertices[list.indices[list.commands[0].firstIndex]];
        // Position and texture coordinate must still agree as they do for the full quad, or
        // trimming would shift the picture.
        EXPECT_NEAR(v.uv.x, (v.position.x - 128) / 256, 1e-4f) << c.name;
        EXPECT_NEAR(v.uv.y, (v.position.y - 128) / 256, 1e-4f) << c.name;
        // A later change to the pixels is seen.
        c.texture->SetPixel(250, 5, Color::White());
        c.texture->Apply();
        Draw();
        EXPECT_GE(CommandBounds(list, list.commands[0]).xMax(), 128 + 251) << c.name;
    }
}

TEST_F(DrawingTest, ASteadyFrameAllocatesNothing) {
    Canvas* canvas = MakeCanvas();
    for (int i = 0; i < 20; ++i) {
        // Button 0 spans x 15 to 65, so the pointer positions 40 to 42 used below stay on it.
        Button* b = MakeButton("Button" + std::to_string(i), *canvas, {60.0f * i + 40, 300}, {50, 40});
        auto* label = CreateUiObject("Label", *b)->AddComponent<Text>();
        RectTransform::Of(label->gameObject()).SetStretch();
        // Coloured markup with best fit makes the labels a demanding case for a frame without
        // allocations.
        label->SetText("<color=#FFCC00>" + std::to_string(i) + "</color> km");
        label->resizeTextForBestFit = true;
    }
    Engine::AddSystem(&ui);
    // The first frames may allocate while buffers and layouts settle; three of them run before
    // counting begins.
    for (int frame = 0; frame < 3; ++frame) {
        Engine::RunFrame(0.016f);
        Draw();
    }
    ui.PointerMove(-1, {40, 300});
    // Starts after the pointer has entered the first button, so that work is not counted either.
    AllocationCounter counter;
    for (int frame = 0; frame < 3; ++frame) {
        ui.BeginFrame();
        ui.PointerMove(-1, {40.0f + frame, 300});
        list.Clear();
        ui.BuildOverlay(list, 1280, 720);
    }
    EXPECT_EQ(counter.Count(), 0);
    // More than one quad for each of the 20 buttons, so the zero above was not reached by drawing
    // nothing.
    EXPECT_GT(list.vertices.size(), 20u * 4u);
}
