#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace portolan {

/// A value between minValue and maxValue set by dragging a handle or pressing along the track.
/// The fill and handle rectangles (optional) follow the value through their anchors.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Raised when the value changes, by the user or by SetValue; not by SetValueWithoutNotify.
    Event<float> onValueChanged;
    /// Raised when the pointer that pressed the slider is lifted (pointer id as for buttons).
    Event<int> onPointerUp;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const { return fillRect_.Get(); }
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    uint32_t PointerKinds() const override { return Press | Drag | Hover; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(Vector2 screen);
    RectTransform* DragArea() const;
    bool Horizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }
    bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Vector2 dragOffset_;
};

} // namespace portolan
