#pragma once
#include <functional>
#include <memory>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace portolan {

class Image;
class Texture;

/// Hue, saturation and value, each 0 … 1 (hue 0 and 1 are both red).
struct Hsv {
    float h = 0, s = 0, v = 0;
};
Hsv RgbToHsv(const Color& c);
Color HsvToRgb(const Hsv& hsv, float alpha = 1.0f);

/// A colour picker: a square of saturation (left to right) and value (bottom to top) for the
/// current hue, beside a vertical hue bar. Pressing or dragging in either with the mouse or a
/// finger picks at once; only the pointer that pressed drags, a second finger is ignored. The
/// square, the bar and their two markers are made as children when the picker wakes.
class ColorPicker final : public Selectable {
public:
    /// The picked colour, whenever the player changes it (not on SetColor).
    Event<Color> onColorChanged;

    const Color& color() const { return color_; }
    const Hsv& hsv() const { return hsv_; }
    /// Shows `c` without notifying. A grey keeps the hue the picker had, so the bar does not jump.
    void SetColor(const Color& c);
    /// Drops every listener and listens with `listener` alone.
    void SetListener(std::function<void(Color)> listener);
    /// Repaints the square for the current hue (only when the hue changed) and moves the markers.
    void RefreshDisplay();

    RectTransform* square() const { return square_.Get(); }
    RectTransform* hueBar() const { return hueBar_.Get(); }
    const std::shared_ptr<Texture>& squareTexture() const { return squareTexture_; }
    static constexpr int kSquareTexels = 64;

    void Awake() override;
    uint32_t PointerKinds() const override { return Press | Drag | Hover; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    enum class Area { None, Square, Hue };
    void Build();
    void PickAt(Vector2 screen);
    void PaintSquare();

    Hsv hsv_;
    Color color_ = Color::White();
    Area dragging_ = Area::None;
    Ref<RectTransform> square_;
    Ref<RectTransform> hueBar_;
    Ref<RectTransform> squareMarker_;
    Ref<RectTransform> hueMarker_;
    std::shared_ptr<Texture> squareTexture_;
    float paintedHue_ = -1;
};

} // namespace portolan
