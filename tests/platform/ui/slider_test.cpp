/*
 * Checks a slider by building one under a canvas, moving it through setters or injected pointer
 * events, and reading back its value, its notifications and the placement of its fill and handle.
 * The canvas is designed for the same 1280 x 720 as the window, so canvas units and pointer
 * positions agree. Anchors are read straight after a setter, but screen rectangles only after
 * UpdateLayout. A drag is a PointerDown, some moves and a PointerUp under one pointer id.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/slider.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

/// A throttle-style slider: track x 100..500 at y 100, a fill area and a 20-unit handle.
struct SliderRig {
    // The rig never deletes the objects it points at; a test that resets the engine builds a new
    // rig afterwards.
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;

    explicit SliderRig(Component& parent, Slider::Direction direction = Slider::Direction::LeftToRight) {
        GameObject* go = UiTest::Box("Throttle", parent, {300, 100}, {400, 40});
        go->AddComponent<Image>();
        slider = go->AddComponent<Slider>();
        GameObject* fillArea = CreateUiObject("Fill Area", *go);
        // Both areas stretch over the whole slider, so an anchor between 0 and 1 inside them is a
        // fraction of the 400 x 40 track.
        RectTransform::Of(*fillArea).SetStretch();
        GameObject* fillGo = CreateUiObject("Fill", *fillArea);
        fill = &RectTransform::Of(*fillGo);
        fill->SetStretch();
        fillGo->AddComponent<Image>();
        GameObject* handleArea = CreateUiObject("Handle Slide Area", *go);
        RectTransform::Of(*handleArea).SetStretch();
        GameObject* handleGo = CreateUiObject("Handle", *handleArea);
        handle = &RectTransform::Of(*handleGo);
        // The anchors meet in x and span the full height, so the size delta sets the width to 20
        // and adds nothing to the height.
        handle->SetAnchors({0, 0}, {0, 1});
        handle->SetSizeDelta({20, 0});
        handleGo->AddComponent<Image>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetDirection(direction);
    }
};

} // namespace

class SliderTest : public UiTest {};

TEST_F(SliderTest, ValuesAreClampedAndRoundedToTheRange) {
    Canvas* canvas = MakeCanvas();
    SliderRig rig(*canvas);
    Slider& s = *rig.slider;
    // Whole numbers round to the nearest step (3.4 to 3, 3.5 to 4) and stay in the range. An empty
    // range such as 5..5 leaves 5 as the one possible value, and NaN must end at 0, the minimum of
    // its row, rather than be stored.
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    } cases[] = {
        {-1, 1, false, 0.19f, 0.19f}, {-1, 1, false, 3, 1},   {-1, 1, false, -7, -1},
        {0, 10, true, 3.4f, 3},       {0, 10, true, 3.5f, 4}, {0, 10, true, 12, 10},
        {5, 5, false, 9, 5},          {0, 1, false, NAN, 0},  {0, 100, true, -0.4f, 0},
    };
    // One slider serves all rows, so each range is applied over the value left by the row before.
    for (const Case& c : cases) {
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetWholeNumbers(c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected)
            << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    }
    // Narrowing the range pulls the value in.
    s.SetWholeNumbers(false);
    s.SetMinValue(0);
    s.SetMaxValue(10);
    s.SetValue(8);
    s.SetMaxValue(4);
    EXPECT_FLOAT_EQ(s.value(), 4);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1);
    EXPECT_FLOAT_EQ(rig.fill->anchorMax().x, 1);
    EXPECT_FLOAT_EQ(rig.handle->anchorMin().x, 1);
}

TEST_F(SliderTest, ValueChangedIsRaisedOnlyForRealChanges) {
    Canvas* canvas = MakeCanvas();
    SliderRig rig(*canvas);
    std::vector<float> seen;
    // Of the four SetValue calls two are heard: the repeated 0.5 changes nothing, 2 is clamped and
    // reported as 1, and the final 1 is then already the value. The silent move to 0.25 must leave
    // no entry.
    rig.slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    rig.slider->SetValue(0.5f);
    rig.slider->SetValue(0.5f);
    rig.slider->SetValueWithoutNotify(0.25f);
    rig.slider->SetValue(2);
    rig.slider->SetValue(1);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(rig.slider->value(), 1.0f);
}

TEST_F(SliderTest, PressingTheTrackJumpsAndDraggingFollowsInEveryDirection) {
    // The track spans x 100..500 and y 80..120. Each case presses a quarter of the way along x (or y),
    // drags to seven eighths, then far past the end.
    struct Case {
        Slider::Direction direction;
        float atQuarter, atSevenEighths, pastEnd;
    } cases[] = {{Slider::Direction::LeftToRight, 0.25f, 0.875f, 1},
                 {Slider::Direction::RightToLeft, 0.75f, 0.125f, 0},
                 {Slider::Direction::BottomToTop, 0.25f, 0.875f, 1},
                 {Slider::Direction::TopToBottom, 0.75f, 0.125f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.direction));
        // Each direction starts from a reset engine, because a new canvas and slider are built at
        // the same place.
        Engine::Reset();
        Canvas* canvas = MakeCanvas();
        SliderRig rig(*canvas, c.direction);
        bool vertical = c.direction == Slider::Direction::BottomToTop || c.direction == Slider::Direction::TopToBottom;
        // Turns a fraction of the track into a pointer position: 0.25 is x 200 or y 90. A fraction
        // of 3 gives x 1300, which is even outside the window.
        auto at = [&](float f) { return vertical ? Vector2{300, 80 + 40 * f} : Vector2{100 + 400 * f, 100}; };
        rig.slider->SetValue(0.5f);
        ui.PointerDown(0, at(0.25f));
        EXPECT_NEAR(rig.slider->value(), c.atQuarter, 1e-4f);
        ui.PointerMove(0, at(0.875f)); // sliders follow at once, without a drag threshold
        EXPECT_NEAR(rig.slider->value(), c.atSevenEighths, 1e-4f);
        ui.PointerMove(0, at(3));
        EXPECT_FLOAT_EQ(rig.slider->value(), c.pastEnd) << "dragging past the end clamps";
        ui.PointerUp(0, at(3));
        ui.UpdateLayout();
        // The fill covers the value's share of the track from the start side.
        UiRect fill = rig.fill->screenRect();
        // The value is 1 or 0 by now, so the fill must span the whole track or have no extent at
        // all.
        float share = vertical ? fill.height / 40 : fill.width / 400;
        EXPECT_NEAR(share, rig.slider->normalizedValue(), 1e-4f);
    }
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotJumpAndWholeNumbersSnap) {
    Canvas* canvas = MakeCanvas();
    SliderRig rig(*canvas);
    rig.slider->SetMinValue(0);
    rig.slider->SetMaxValue(8);
    rig.slider->SetWholeNumbers(true);
    rig.slider->SetValue(4); // handle centred at x 300
    // Puts the handle at x 290..310 before the press, so that 306 falls on it.
    ui.UpdateLayout();
    ui.PointerDown(-1, {306, 100}); // on the handle, a little right of its centre
    EXPECT_FLOAT_EQ(rig.slider->value(), 4);
    // A step is 400 / 8 = 50 units. The grab was 6 units off centre, so the handle's centre goes
    // to 370, which is 5.4 and rounds to 5. Taking the pointer's own 376 would give 5.52 and round
    // to 6.
    ui.PointerMove(-1, {306 + 70, 100}); // 70 units = 1.4 steps
    EXPECT_FLOAT_EQ(rig.slider->value(), 5);
    // The move counts from the grab, not from the snapped 5: 80 units are 1.6 steps, and 4 + 1.6
    // rounds to 6.
    ui.PointerMove(-1, {306 + 80, 100});
    EXPECT_FLOAT_EQ(rig.slider->value(), 6);
    ui.PointerUp(-1, {306 + 80, 100});
    ui.UpdateLayout();
    EXPECT_NEAR(rig.handle->screenRect().center().x, 100 + 400 * 6.0f / 8.0f, 1e-3f);
    EXPECT_NEAR(rig.fill->screenRect().xMax(), 100 + 400 * 6.0f / 8.0f, 1e-3f);
}

TEST_F(SliderTest, PointerUpReportsTheIdAndALockedSliderIgnoresButBlocks) {
    Canvas* canvas = MakeCanvas();
    // Covers x 0..600 and y 0..200, more than the whole track, so a tap on the slider is also over
    // this button.
    Button* behind = MakeButton("Behind", *canvas, {300, 100}, {600, 200});
    behind->transform().SetAsFirstSibling();
    SliderRig rig(*canvas);
    std::vector<int> ups;
    rig.slider->onPointerUp.Subscribe([&](int id) { ups.push_back(id); });
    // The throttle snaps to stop when released inside the dead zone.
    rig.slider->SetMinValue(-1);
    rig.slider->onPointerUp.Subscribe([&](int) {
        if (std::fabs(rig.slider->value()) < 0.2f) rig.slider->SetValue(0);
    });
    // x 320 is 0.55 of the track, which is 0.1 in the range -1..1 and so inside the dead zone of
    // 0.2.
    ui.PointerDown(9, {300 + 0.1f * 200, 100});
    ui.PointerUp(9, {300 + 0.1f * 200, 100});
    EXPECT_EQ(ups, (std::vector<int>{9}));
    EXPECT_FLOAT_EQ(rig.slider->value(), 0);

    int behindClicks = 0;
    behind->onClick.Subscribe([&](int) { ++behindClicks; });
    // Locking stops the pointer but not the code: SetValue still stores 0.5. The tap at x 150
    // would otherwise mean -0.75.
    rig.slider->SetInteractable(false);
    rig.slider->SetValue(0.5f);
    Tap(-1, {150, 100});
    EXPECT_FLOAT_EQ(rig.slider->value(), 0.5f);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(ups.size(), 1u);
}
