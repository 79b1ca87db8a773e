/*
 * Checks how canvas scaling, anchors, pivots, transforms and grids turn into screen rectangles,
 * and how widgets are looked up by name. Most tests build a small tree, run UpdateLayout and
 * compare screenRect with numbers worked out by hand; after a change the layout has to run again
 * before the rectangles are read. Screen coordinates start at the lower left with y pointing up.
 * The last test feeds in zero, negative and non-finite values and expects finite vertices and a
 * single log message.
 */
#include <gtest/gtest.h>

#include "platform/ui/find_widget.h"
#include "platform/ui/grid_layout_group.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

// Compares to a hundredth of a pixel, since scaled and rotated rectangles carry rounding error.
// The label tells which box failed, as several are checked in a row.
void ExpectRect(const UiRect& actual, const UiRect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

} // namespace

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, ScalerFollowsWidthHeightOrABlendOfBoth) {
    CanvasScaler scaler;
    scaler.referenceResolution = {1280, 720};
    // A match of 0 follows the width and 1 the height. In between, the two ratios are blended by
    // powers and not by their average: 2560 x 720 has ratios 2 and 1, so a match of 0.5 gives the
    // square root of 2, where an average would give 1.5.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1280, 720, 0.0f, 1.0f}, {1920, 1080, 0.5f, 1.5f},    {2560, 720, 0.0f, 2.0f},
        {2560, 720, 1.0f, 1.0f}, {2560, 720, 0.5f, 1.41421f}, {640, 720, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    // In this mode the screen size plays no part, so an odd size still yields the fixed factor.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(999, 333), 2.0f);
}

TEST_F(LayoutTest, AnchorsAndPivotsPlaceBoxesAtBothWindowSizes) {
    // The canvas matches the height, which gives the second case its scale of 1080 / 720 = 1.5.
    Canvas* canvas = MakeCanvas("Canvas", 0, 1.0f);
    // Top-right corner badge: anchored to the corner, pivot on its own top-right corner.
    GameObject* badge = CreateUiObject("Badge", *canvas);
    // At 1280 x 720 the right edge is at 1280 - 10 = 1270 and the top at 720 - 20 = 700, so the
    // lower-left corner is {1170, 650}.
    RectTransform::Of(*badge).SetFixed({1, 1}, {-10, -20}, {100, 50}, {1, 1});
    // Panel stretched over the canvas with insets.
    GameObject* panel = CreateUiObject("Panel", *canvas);
    // The insets run left, bottom, right, top: 1280 - 40 - 20 = 1220 wide and 720 - 30 - 10 = 680
    // high.
    RectTransform::Of(*panel).SetStretch(40, 30, 20, 10);
    // Centred in the panel, pivot at its lower-left corner.
    GameObject* inner = CreateUiObject("Inner", *panel);
    // The panel's centre is {40 + 610, 30 + 340} = {650, 370}. The offset of 5 then puts the
    // lower-left corner at {655, 375}.
    RectTransform::Of(*inner).SetFixed({0.5f, 0.5f}, {5, 5}, {200, 100}, {0, 0});
    // Spans the panel's right half horizontally, fixed height at the bottom.
    GameObject* bar = CreateUiObject("Bar", *panel);
    RectTransform& barRt = RectTransform::Of(*bar);
    barRt.SetAnchors({0.5f, 0}, {1, 0});
    barRt.SetPivot({0.5f, 0});
    // The size delta is added to the span between the anchors. Across, that span is half the
    // panel, 610, plus 0; upwards the anchors coincide, so 40 is the whole height.
    barRt.SetSizeDelta({0, 40});

    struct Case {
        int w, h;
        float scale; // match = 1: follows the height
        UiRect badge, panel, inner, bar;
    } cases[] = {
        {1280, 720, 1.0f, {1170, 650, 100, 50}, {40, 30, 1220, 680}, {655, 375, 200, 100}, {650, 30, 610, 40}},
        // 2160 x 1080 is 1440 x 720 canvas units at scale 1.5.
        {2160,
         1080,
         1.5f,
         {(1440 - 110) * 1.5f, (720 - 70) * 1.5f, 150, 75},
         {60, 45, 1380 * 1.5f, 680 * 1.5f},
         {(40 + 690 + 5) * 1.5f, (30 + 340 + 5) * 1.5f, 300, 150},
         {(40 + 690) * 1.5f, 45, 690 * 1.5f, 60}},
    };
    for (const Case& c : cases) {
        // The same tree is laid out again at each size, so nothing may be left over from the
        // previous one.
        ui.SetScreenSize(c.w, c.h);
        ui.UpdateLayout();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ExpectRect(RectTransform::Of(*badge).screenRect(), c.badge, "badge");
        ExpectRect(RectTransform::Of(*panel).screenRect(), c.panel, "panel");
        ExpectRect(RectTransform::Of(*inner).screenRect(), c.inner, "inner");
        ExpectRect(RectTransform::Of(*bar).screenRect(), c.bar, "bar");
        // The on-demand rectangle agrees with the laid-out one (in canvas units).
        EXPECT_NEAR(RectTransform::Of(*bar).rect().width * c.scale, c.bar.width, 0.01f);
    }
}

TEST_F(LayoutTest, OffsetsAndSizeSettersKeepTheOtherEdgesInPlace) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = CreateUiObject("Box", *canvas);
    RectTransform& rt = RectTransform::Of(*go);
    rt.SetAnchors({0, 0}, {1, 1});
    // An off-centre pivot makes each offset depend on both position and size, so a setter that
    // adjusted only one of them would disturb the opposite edge.
    rt.SetPivot({0.25f, 0.75f});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_NEAR(rt.offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt.offsetMin().y, 20, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().y, -40, 1e-4f);
    ui.UpdateLayout();
    ExpectRect(rt.screenRect(), {10, 20, 1280 - 40, 720 - 60}, "stretched");
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    ui.UpdateLayout();
    // The pivot stays put: a quarter of the way along the new width.
    float pivotX = 10 + (1280 - 40) * 0.25f;
    // The pivot is at 10 + 310 = 320, and a quarter of 400 lies to its left, so the left edge
    // moves to 220. The vertical extent is untouched.
    ExpectRect(rt.screenRect(), {pivotX - 100, 20, 400, 720 - 60}, "resized");
}

TEST_F(LayoutTest, ScaleAndRotationActAroundThePivotAndReachChildren) {
    Canvas* canvas = MakeCanvas();
    // Unscaled, the wheel covers x 300..500 and y 250..350 around its centre.
    GameObject* wheel = Box("Wheel", *canvas, {400, 300}, {200, 100});
    wheel->transform().SetLocalScale({2, 2, 1});
    // Positions given to Box count from the parent's lower-left corner.
    GameObject* spoke = Box("Spoke", *wheel, {150, 50}, {20, 20}); // 50 right of the wheel's centre
    ui.UpdateLayout();
    ExpectRect(RectTransform::Of(*wheel).screenRect(), {200, 200, 400, 200}, "scaled wheel");
    // The 50 units to the centre double to 100, so the child's centre moves to x 500 and its side
    // grows from 20 to 40.
    ExpectRect(RectTransform::Of(*spoke).screenRect(), {480, 280, 40, 40}, "child of scaled wheel");

    wheel->transform().SetLocalScale({1, 1, 1});
    wheel->transform().SetLocalEulerAngles({0, 0, 90}); // counter-clockwise: right becomes up
    ui.UpdateLayout();
    // A quarter turn carries the child's centre from {450, 300} to {400, 350}. The child is
    // square, so its size stays 20 by 20.
    ExpectRect(RectTransform::Of(*spoke).screenRect(), {390, 340, 20, 20}, "child of rotated wheel");
    // Pointer positions map back into the rotated frame.
    Vector2 local = RectTransform::Of(*wheel).ScreenToLocal({400, 350});
    // The point is 50 above the centre on screen, which is 50 along the turned wheel's own x axis.
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST_F(LayoutTest, GridPlacesCellsRowByRowFromTheStartCorner) {
    Canvas* canvas = MakeCanvas();
    GameObject* holder = Box("Grid", *canvas, {400, 400}, {400, 300}); // spans x 200..600, y 250..550
    auto* grid = holder->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    // The 20 moves the cells in from the left edge and the 10 moves them down from the top.
    grid->padding = {20, 0, 10, 0};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Box("Cell" + std::to_string(i), *holder, {0, 0}, {1, 1}));
    // Placed before the last child on purpose: if it took a cell, "Last" would move from column 2
    // of the second row to the start of a third row.
    GameObject* hidden = Box("Hidden", *holder, {0, 0}, {1, 1});
    hidden->SetActive(false);
    GameObject* last = Box("Last", *holder, {0, 0}, {1, 1});
    cells.push_back(last);

    ui.UpdateLayout();
    // Steps are cell plus spacing, 110 across and 55 down. Since y points up, lower rows have
    // smaller y: the first row's bottom edge is 550 - 10 - 50 = 490, the second's is 435.
    auto cellAt = [](int col, int row) {
        return UiRect{200 + 20 + col * 110.0f, 550 - 10 - 50 - row * 55.0f, 100, 50};
    };
    // The inactive child takes no cell.
    int expected[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (size_t i = 0; i < cells.size(); ++i)
        ExpectRect(RectTransform::Of(*cells[i]).screenRect(), cellAt(expected[i][0], expected[i][1]),
                   cells[i]->name().c_str());

    // From the upper-right corner the first cell is the rightmost of the top row.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    ui.UpdateLayout();
    ExpectRect(RectTransform::Of(*cells[0]).screenRect(), cellAt(2, 0), "upper-right start");
    // The fourth cell wraps to the right end of the second row, so the start corner reverses each
    // row and not just the first.
    ExpectRect(RectTransform::Of(*cells[3]).screenRect(), cellAt(2, 1), "upper-right second row");
}

TEST_F(LayoutTest, GridAlignsAShortBlockInsideTheRectangle) {
    Canvas* canvas = MakeCanvas();
    GameObject* holder = Box("Row", *canvas, {400, 400}, {400, 300});
    auto* grid = holder->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 0};
    grid->childAlignment = TextAnchor::MiddleCenter;
    GameObject* a = Box("A", *holder, {0, 0}, {1, 1});
    GameObject* b = Box("B", *holder, {0, 0}, {1, 1});
    ui.UpdateLayout();
    // Two 100-unit cells and one gap make 210 units, centred in 400 (x 200..600) and 300 (y 250..550).
    ExpectRect(RectTransform::Of(*a).screenRect(), {295, 375, 100, 50}, "A");
    ExpectRect(RectTransform::Of(*b).screenRect(), {405, 375, 100, 50}, "B");
    // Three cells would need 320 units and fit the width of 400, but the count covers only the two
    // children present. Otherwise the block would not be centred.
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->rows(), 1);
}

TEST_F(LayoutTest, FindWidgetIsTypedAndLogsWhatIsMissing) {
    Canvas* canvas = MakeCanvas("PopupCanvas");
    GameObject* popup = CreateUiObject("SettingsPopup", *canvas);
    GameObject* panel = CreateUiObject("Panel", *popup);
    panel->SetActive(false); // lookups reach inactive parts of a screen too
    MakeButton("CloseButton", *panel, {10, 10});
    Box("Title", *popup, {0, 0}, {10, 10});

    LogCapture log;
    // The button is two levels below the popup, so the search goes deeper than direct children.
    Ref<Button> close = FindWidget<Button>(*popup, "CloseButton");
    // An assert and not an expect, because the next check goes through the reference.
    ASSERT_TRUE(close);
    EXPECT_EQ(close->gameObject().name(), "CloseButton");
    EXPECT_TRUE(log.Lines().empty());

    // The two failures get different messages: here no object has the name, while "Title" exists
    // but lacks the component.
    EXPECT_FALSE(FindWidget<Button>(*popup, "PlayButton"));
    EXPECT_TRUE(log.Contains("no Button named \"PlayButton\" under \"SettingsPopup\""));
    EXPECT_FALSE(FindWidget<Button>(*popup, "Title"));
    EXPECT_TRUE(log.Contains("\"Title\" under \"SettingsPopup\" has no Button"));
}

TEST_F(LayoutTest, DegenerateValuesGiveSafeResults) {
    // Captures before the canvas exists, so that the message about its resolution cannot be
    // missed.
    LogCapture log;
    Canvas* canvas = MakeCanvas();
    // A zero resolution would make the scale a division by zero.
    canvas->gameObject().GetComponent<CanvasScaler>()->referenceResolution = {0, 0};
    GameObject* box = Box("Box", *canvas, {100, 100}, {-50, 40}); // negative width
    box->AddComponent<Image>();
    GameObject* squashed = Box("Squashed", *canvas, {300, 300}, {100, 100});
    squashed->transform().SetLocalScale({0, 1, 1}); // zero scale cannot be inverted
    squashed->AddComponent<Button>();
    squashed->AddComponent<Image>();
    auto* grid = Box("Grid", *canvas, {600, 300}, {0, 0})->AddComponent<GridLayoutGroup>();
    // Zero cell size and zero rows are both values that a column or row count might be divided by.
    grid->cellSize = {0, 0};
    grid->constraintCount = 0;
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    Box("Cell", grid->gameObject(), {0, 0}, {1, 1});

    for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{100000, 10}}) {
        ui.SetScreenSize(w, h);
        ui.UpdateLayout();
        DrawList2D list;
        ui.BuildOverlay(list, w, h);
        // One NaN or infinity from the scale, the inverse transform or the grid would reach the
        // vertices and be found here.
        for (const auto& v : list.vertices) {
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        }
    }
    ui.SetScreenSize(1280, 720);
    // Each point goes through a full press, move and release, so no pointer stays held when the
    // next one starts. The loop has no checks of its own; the calls just have to return.
    for (Vector2 p : {Vector2{NAN, NAN}, Vector2{1e30f, -1e30f}, Vector2{300, 300}}) {
        ui.PointerDown(-1, p);
        ui.PointerMove(-1, p);
        ui.PointerUp(-1, p);
    }
    EXPECT_EQ(ui.Raycast({300, 300}), nullptr) << "a zero-scale box covers nothing";
    EXPECT_GE(grid->rows(), 1);
    EXPECT_EQ(log.Count("the reference resolution must be positive"), 1) << "said once, not every frame";
}
