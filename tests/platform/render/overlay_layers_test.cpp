// The plan that keeps the UI in layers: what is drawn again after a change, what goes straight, and
// that the order in which the frame is put together is the order the commands draw in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "platform/render/overlay_layers.h"
#include "platform/render/texture.h"

namespace portolan {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Quad {
    float x0, y0, x1, y1;
    Color color = Color::White();
    std::shared_ptr<Texture> texture;
};

DrawList2D MakeList(const std::vector<Quad>& quads) {
    DrawList2D list;
    for (const Quad& q : quads) {
        const uint32_t base = uint32_t(list.vertices.size());
        list.vertices.push_back({{q.x0, q.y0}, {0, 0}, q.color});
        list.vertices.push_back({{q.x1, q.y0}, {1, 0}, q.color});
        list.vertices.push_back({{q.x1, q.y1}, {1, 1}, q.color});
        list.vertices.push_back({{q.x0, q.y1}, {0, 1}, q.color});
        DrawCommand2D cmd;
        cmd.texture = q.texture;
        cmd.firstIndex = uint32_t(list.indices.size());
        cmd.indexCount = 6;
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            list.indices.push_back(base + k);
        list.commands.push_back(cmd);
    }
    return list;
}

void PlanFrame(OverlayLayers& plan, const DrawList2D& list, int width = kWidth, int height = kHeight) {
    plan.Plan(list, width, height);
    plan.Compose();
}

bool Covers(const OverlayLayers::Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

/// Every command that draws shows up once: in a layer whose rectangles cover its pixels, or
/// straight; and each pair that overlaps is put on the screen in list order.
void ExpectFaithful(const OverlayLayers& plan, const DrawList2D& list, const std::vector<Quad>& quads) {
    std::vector<int> slot(list.commands.size(), -1);
    for (size_t s = 0; s < plan.steps().size(); ++s) {
        const OverlayLayers::Step& step = plan.steps()[s];
        if (step.layer < 0) {
            ASSERT_EQ(plan.LayerOf(step.first), -1);
            ASSERT_EQ(slot[step.first], -1) << "command " << step.first << " drawn straight twice";
            slot[step.first] = int(s);
            continue;
        }
        for (size_t i = 0; i < quads.size(); ++i) {
            if (plan.LayerOf(i) != step.layer) continue;
            if (slot[i] < 0) slot[i] = int(s); // a layer's opaque and blended cells go one after the other
            EXPECT_GE(slot[i], int(s) - 1) << "layer " << step.layer << " put back apart";
        }
    }
    // Each kept command lies within what its layer puts back.
    for (size_t i = 0; i < quads.size(); ++i) {
        if (plan.LayerOf(i) < 0) continue;
        // The middle of what lies on the screen.
        const int cx = int(std::max(quads[i].x0, 0.0f) + std::min(quads[i].x1, float(kWidth))) / 2;
        const int cy = int(std::max(quads[i].y0, 0.0f) + std::min(quads[i].y1, float(kHeight))) / 2;
        bool covered = false;
        for (const OverlayLayers::Step& step : plan.steps())
            if (step.layer == plan.LayerOf(i))
                for (uint32_t r = step.first; r < step.first + step.count; ++r)
                    covered = covered || Covers(plan.compositeRects()[r], cx, cy);
        EXPECT_TRUE(covered) << "command " << i << " lies outside what its layer puts back";
    }
    for (size_t i = 0; i < quads.size(); ++i)
        ASSERT_GE(slot[i], 0) << "command " << i << " is neither kept nor drawn straight";
    for (size_t i = 0; i < quads.size(); ++i)
        for (size_t j = i + 1; j < quads.size(); ++j) {
            const Quad &a = quads[i], &b = quads[j];
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            if (!overlap) continue;
            const bool sameLayer = plan.LayerOf(i) >= 0 && plan.LayerOf(i) == plan.LayerOf(j);
            EXPECT_TRUE(sameLayer || slot[i] < slot[j]) << "command " << j << " must come after " << i;
        }
}

int64_t Area(const std::vector<OverlayLayers::Rect>& rects) {
    int64_t n = 0;
    for (const auto& r : rects)
        n += int64_t(r.width) * r.height;
    return n;
}

TEST(OverlayLayersTest, AnUnchangedListIsDrawnOnceAndThenOnlyPutBack) {
    const std::vector<Quad> quads = {{10, 10, 200, 100}, {50, 50, 120, 80, Color::Red()}, {900, 600, 1270, 710}};
    const DrawList2D list = MakeList(quads);
    OverlayLayers plan;
    PlanFrame(plan, list);
    EXPECT_GE(plan.RedrawnPixels(), int64_t(kWidth) * kHeight) << "a new layer is drawn whole";
    ExpectFaithful(plan, list, quads);
    PlanFrame(plan, list);
    EXPECT_TRUE(plan.redraws().empty());
    ASSERT_EQ(plan.steps().size(), 1u);
    EXPECT_EQ(plan.steps()[0].layer, 0);
    // Put back only around the commands, not over the whole window.
    const int64_t composite = Area(plan.compositeRects());
    EXPECT_GE(composite, int64_t(190 * 90 + 370 * 110));
    EXPECT_LT(composite, int64_t(240 * 128 + 400 * 144));
}

TEST(OverlayLayersTest, AChangeIsDrawnAgainInTheNextPlanOnlyWhereItLies) {
    std::vector<Quad> quads = {{0, 0, 640, 360}, {100, 100, 140, 120, Color::Red()}, {900, 600, 1270, 710}};
    OverlayLayers plan;
    PlanFrame(plan, MakeList(quads));
    PlanFrame(plan, MakeList(quads));

    struct Case {
        const char* what;
        void (*change)(std::vector<Quad>&);
    };
    const Case cases[] = {
        {"colour", [](std::vector<Quad>& q) { q[1].color = Color::Green(); }},
        {"moved", [](std::vector<Quad>& q) { q[1].x0 += 3, q[1].x1 += 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(quads);
        const DrawList2D list = MakeList(quads);
        PlanFrame(plan, list);
        ASSERT_FALSE(plan.redraws().empty());
        for (const auto& redraw : plan.redraws()) {
            EXPECT_TRUE(Covers(redraw.rect, 120, 110));
            EXPECT_LE(redraw.rect.width * redraw.rect.height, 96 * 64) << "only the cells round the change";
            // The big panel beneath is drawn again there too, before the change.
            ASSERT_EQ(redraw.count, 2u);
            EXPECT_EQ(plan.redrawCommands()[redraw.first], 0u);
            EXPECT_EQ(plan.redrawCommands()[redraw.first + 1], 1u);
        }
        ExpectFaithful(plan, list, quads);
        PlanFrame(plan, list);
        EXPECT_TRUE(plan.redraws().empty()) << "settled after one frame";
    }
}

TEST(OverlayLayersTest, NewTexturePixelsSizeAndLostLayersAreDrawnAgain) {
    auto texture = std::make_shared<Texture>(4, 4);
    const std::vector<Quad> quads = {{100, 100, 300, 300, Color::White(), texture}};
    const DrawList2D list = MakeList(quads);
    OverlayLayers plan;
    PlanFrame(plan, list);
    PlanFrame(plan, list);
    texture->Apply();
    PlanFrame(plan, list);
    EXPECT_FALSE(plan.redraws().empty()) << "the texture's pixels changed";

    PlanFrame(plan, list);
    plan.Invalidate();
    PlanFrame(plan, list);
    EXPECT_GE(plan.RedrawnPixels(), int64_t(kWidth) * kHeight) << "lost layers";

    PlanFrame(plan, list, 1600, 900);
    EXPECT_GE(plan.RedrawnPixels(), int64_t(1600) * 900) << "a new window size";
    PlanFrame(plan, list, 1600, 900);
    EXPECT_TRUE(plan.redraws().empty());
}

TEST(OverlayLayersTest, WhatChangesEveryFrameGoesStraightAndWhatCoversItIntoALaterLayer) {
    // A panel, a turning sweep on it, a bezel over the sweep, a button elsewhere after it, and a
    // blinking light on the bezel.
    std::vector<Quad> quads = {{900, 400, 1200, 700},
                               {1000, 500, 1100, 600},
                               {890, 390, 1210, 710},
                               {100, 100, 200, 200},
                               {1150, 650, 1250, 700}};
    OverlayLayers plan;
    for (int frame = 0; frame < 4; ++frame) {
        quads[1].color = Color(1, 1, 1, 0.5f + 0.1f * float(frame));
        quads[4].color = Color(1, 0, 0, 0.2f * float(frame));
        const DrawList2D list = MakeList(quads);
        PlanFrame(plan, list);
        ExpectFaithful(plan, list, quads);
    }
    EXPECT_EQ(plan.LayerOf(1), -1);
    EXPECT_EQ(plan.LayerOf(0), 0);
    EXPECT_EQ(plan.LayerOf(2), 1);
    EXPECT_EQ(plan.LayerOf(3), 0);
    EXPECT_EQ(plan.LayerOf(4), -1);
    EXPECT_EQ(plan.layersUsed(), 2) << "the bezel goes above the sweep; the button stays below";
    EXPECT_TRUE(plan.redraws().empty()) << "the layers stay as they are while only the sweep turns";
    ASSERT_EQ(plan.steps().size(), 4u);
    EXPECT_EQ(plan.steps()[0].layer, 0);
    EXPECT_EQ(plan.steps()[1].layer, -1);
    EXPECT_EQ(plan.steps()[1].first, 1u);
    EXPECT_EQ(plan.steps()[2].layer, 1);
    EXPECT_EQ(plan.steps()[3].first, 4u) << "the light after the bezel it lies on";

    // Once still for a while, the sweep is kept in a layer again.
    const DrawList2D still = MakeList(quads);
    for (int frame = 0; frame <= OverlayLayers::kSettleFrames; ++frame)
        PlanFrame(plan, still);
    EXPECT_EQ(plan.LayerOf(1), 0);
    EXPECT_EQ(plan.layersUsed(), 1);
    ExpectFaithful(plan, still, quads);
}

TEST(OverlayLayersTest, AnyMixOfChangingAndStillCommandsKeepsTheirOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, kWidth - 50), y(0, kHeight - 50), size(10, 400);
    std::vector<Quad> quads;
    for (int i = 0; i < 40; ++i) {
        const float x0 = x(random), y0 = y(random);
        quads.push_back({x0, y0, x0 + size(random), y0 + size(random)});
    }
    OverlayLayers plan;
    for (int frame = 0; frame < 12; ++frame) {
        // A few commands change every frame, some now and then; more than the layers can separate.
        for (size_t i = 0; i < quads.size(); ++i)
            if (i % 5 == 0 || (i % 7 == 0 && frame % 3 == 0)) quads[i].color = Color(1, 1, 1, float(frame % 4) / 4);
        const DrawList2D list = MakeList(quads);
        PlanFrame(plan, list);
        SCOPED_TRACE(frame);
        ExpectFaithful(plan, list, quads);
        EXPECT_LE(plan.layersUsed(), OverlayLayers::kMaxLayers);
    }
}

TEST(OverlayLayersTest, ClearCellsAreNotPutBackAndOpaqueOnesWithoutBlending) {
    // One command over three cells of a row (the top row of the window): what the layer holds
    // there is read back as opaque, partly covered and clear.
    const int y0 = kHeight - OverlayLayers::kCell, cell = OverlayLayers::kCell;
    const std::vector<Quad> quads = {{0, float(y0), float(3 * cell), float(kHeight)}};
    const DrawList2D list = MakeList(quads);
    OverlayLayers plan;
    plan.Plan(list, kWidth, kHeight);
    std::vector<uint8_t> rgba(size_t(kWidth) * size_t(kHeight) * 4, 0);
    for (int y = y0; y < kHeight; ++y)
        for (int x = 0; x < 2 * cell; ++x)
            rgba[(size_t(y) * kWidth + size_t(x)) * 4 + 3] = x < cell || (x == cell + 3 && y == y0 + 5) ? 255 : 0;
    ASSERT_EQ(plan.redraws().size(), 1u);
    EXPECT_EQ(plan.redraws()[0].rect, (OverlayLayers::Rect{0, 0, kWidth, kHeight}));
    plan.NoteCoverage(0, plan.redraws()[0].rect, rgba.data(), size_t(kWidth) * 4);
    plan.Compose();
    ASSERT_EQ(plan.steps().size(), 2u);
    EXPECT_TRUE(plan.steps()[0].opaque);
    ASSERT_EQ(plan.steps()[0].count, 1u);
    EXPECT_EQ(plan.compositeRects()[plan.steps()[0].first], (OverlayLayers::Rect{0, y0, cell, cell}));
    EXPECT_FALSE(plan.steps()[1].opaque);
    ASSERT_EQ(plan.steps()[1].count, 1u);
    EXPECT_EQ(plan.compositeRects()[plan.steps()[1].first], (OverlayLayers::Rect{cell, y0, cell, cell}));

    // The next frame redraws nothing and keeps what it knew; a change makes its cells blended
    // again until they are read back.
    PlanFrame(plan, list);
    EXPECT_EQ(plan.steps().size(), 2u);
    const DrawList2D moved = MakeList({{0, float(y0), float(3 * cell), float(kHeight), Color::Red()}});
    PlanFrame(plan, moved);
    ASSERT_EQ(plan.steps().size(), 1u);
    EXPECT_FALSE(plan.steps()[0].opaque) << "a redrawn cell not read back is blended";
    EXPECT_EQ(plan.compositeRects()[plan.steps()[0].first], (OverlayLayers::Rect{0, y0, 3 * cell, cell}));
}

TEST(OverlayLayersTest, CommandsThatDrawNothingAreLeftOut) {
    DrawList2D list = MakeList({{-300, -300, -10, -10}, {100, 100, 200, 200}, {100, 100, 200, 200}});
    list.commands[1].clip = true; // clipped away entirely
    list.commands[1].clipRect[2] = 0;
    list.commands[2].indexCount = 0;
    list.commands.push_back(DrawCommand2D{nullptr, 0, 600}); // beyond the indices
    OverlayLayers plan;
    PlanFrame(plan, list);
    PlanFrame(plan, list);
    EXPECT_TRUE(plan.steps().empty());
    EXPECT_TRUE(plan.redraws().empty());
}

} // namespace
} // namespace portolan
