/*
 * Checks the colour picker's conversions and its handling of pointers. The fixture places a picker
 * at a known spot, and InSquare and OnHue turn saturation, value and hue into screen points. Tests
 * press and drag at those points through the UI, then read the picked colour, the notifications
 * and the painted square.
 */
#include "platform/ui/color_picker.h"

#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "ui_fixture.h"

namespace portolan::testing {
namespace {

void ExpectColor(const Color& got, const Color& want, float tolerance = 0.01f) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

class ColorPickerTest : public UiTest {
protected:
    // 400 x 300 centred on the screen: the square spans x 452..760, y 222..498; the hue bar x 780..828.
    ColorPicker* MakePicker() {
        Canvas* canvas = MakeCanvas();
        ColorPicker* picker = Box("ColorPicker", *canvas, {640, 360}, {400, 300})->AddComponent<ColorPicker>();
        ui.UpdateLayout();
        return picker;
    }
    // Saturation grows to the right and value upwards, since y rises towards the top of the
    // screen. The factors are the square's 308 by 276 size, so s and v of 0.5 give (606, 360).
    static Vector2 InSquare(float s, float v) { return {452 + 308 * s, 222 + 276 * v}; }
    // 804 is the middle of the bar, which has the square's height; a hue of 1/3 lies at y 314.
    static Vector2 OnHue(float h) { return {804, 222 + 276 * h}; }
};

TEST_F(ColorPickerTest, HsvAndRgbConvertBothWays) {
    struct Case {
        Color rgb;
        Hsv hsv;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 1}},        {{0, 1, 0}, {1 / 3.0f, 1, 1}},
        {{0, 0, 1}, {2 / 3.0f, 1, 1}}, {{1, 1, 0}, {1 / 6.0f, 1, 1}},
        {{1, 0, 1}, {5 / 6.0f, 1, 1}}, {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {{0, 0, 0}, {0, 0, 0}},        {{0.2f, 0.4f, 0.3f}, {0.4167f, 0.5f, 0.4f}},
    };
    // The last case by hand: the largest channel is 0.4 and the spread 0.2, so saturation is 0.5,
    // and the hue is (2 + 0.1 / 0.2) / 6 = 0.4167. Greys have no hue and give 0.
    for (const Case& c : cases) {
        Hsv h = RgbToHsv(c.rgb);
        EXPECT_NEAR(h.h, c.hsv.h, 1e-3f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(h.s, c.hsv.s, 1e-3f);
        EXPECT_NEAR(h.v, c.hsv.v, 1e-3f);
        ExpectColor(HsvToRgb(c.hsv), c.rgb, 1e-3f);
    }
    ExpectColor(HsvToRgb({1, 1, 1}), {1, 0, 0}); // the hue wraps
}

TEST_F(ColorPickerTest, PressAndDragPickFromTheSquareAndTheBarWithTheMouse) {
    ColorPicker* picker = MakePicker();
    std::vector<Color> heard;
    picker->SetListener([&](Color c) { heard.push_back(c); });
    picker->SetColor({1, 0, 0});
    EXPECT_TRUE(heard.empty()) << "setting the colour does not notify";

    ui.PointerDown(-1, InSquare(0.5f, 0.5f));
    ASSERT_EQ(heard.size(), 1u);
    // Hue 0 at half saturation and half value: red is 0.5, the others 0.5 * (1 - 0.5) = 0.25.
    ExpectColor(heard.back(), {0.5f, 0.25f, 0.25f});
    ui.PointerMove(-1, InSquare(1, 1));
    ExpectColor(picker->color(), {1, 0, 0});
    ui.PointerMove(-1, {100, 100}); // far outside: clamped to the square's corner
    ExpectColor(picker->color(), {0, 0, 0});
    EXPECT_NEAR(picker->hsv().h, 0, 1e-6f) << "the drag stays in the square it began in";
    ui.PointerUp(-1, {100, 100});

    // The drag ended on black, where a change of hue would not show in the colour, so full
    // saturation and value are picked first.
    ui.PointerDown(-1, InSquare(1, 1));
    ui.PointerUp(-1, InSquare(1, 1));
    ui.PointerDown(-1, OnHue(1 / 3.0f));
    ExpectColor(picker->color(), {0, 1, 0}, 0.02f);
    ui.PointerUp(-1, OnHue(1 / 3.0f));
    // The square is painted for the new hue: full saturation and value at its top right.
    const Texture& square = *picker->squareTexture();
    ExpectColor(square.GetPixel(ColorPicker::kSquareTexels - 1, ColorPicker::kSquareTexels - 1), {0, 1, 0}, 0.03f);
    ExpectColor(square.GetPixel(0, ColorPicker::kSquareTexels - 1), {1, 1, 1}, 0.01f);
    // Three from the first press and its two moves, one from the second press, one from the hue
    // bar. Releases at an unchanged position add none.
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(ColorPickerTest, OneFingerDragsASecondIsIgnoredAndGreysKeepTheirHue) {
    ColorPicker* picker = MakePicker();
    int calls = 0, replaced = 0;
    picker->onColorChanged.Subscribe([&](Color) { ++replaced; });
    picker->SetListener([&](Color) { ++calls; }); // replaces the listener above
    picker->SetColor(HsvToRgb({0.6f, 1, 1}));

    ui.PointerDown(3, InSquare(0.2f, 0.8f));
    ui.PointerDown(4, InSquare(0.9f, 0.1f));
    ui.PointerMove(4, InSquare(0.7f, 0.3f));
    EXPECT_NEAR(picker->hsv().s, 0.2f, 0.01f);
    EXPECT_NEAR(picker->hsv().v, 0.8f, 0.01f);
    ui.PointerMove(3, InSquare(0.4f, 0.6f));
    EXPECT_NEAR(picker->hsv().s, 0.4f, 0.01f);
    ui.PointerUp(4, InSquare(0.7f, 0.3f));
    ui.PointerUp(3, InSquare(0.4f, 0.6f));
    // Only finger 3's press and move count; finger 4 and both SetColor calls so far add nothing.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(replaced, 0);

    picker->SetColor({0.3f, 0.3f, 0.3f});
    // A grey has no hue of its own, so the picker keeps the earlier 0.6 and does not fall back to
    // red.
    EXPECT_NEAR(picker->hsv().h, 0.6f, 1e-4f);
    EXPECT_NEAR(picker->hsv().v, 0.3f, 1e-4f);
    picker->SetColor({2, -1, 0.5f, 1}); // out-of-range channels are clamped
    ExpectColor(picker->color(), {1, 0, 0.5f});
}

} // namespace
} // namespace portolan::testing
