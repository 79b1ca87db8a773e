/*
 * Keeps a number within a range and turns pointer positions into that number. A press or drag is
 * converted to a fraction of the drag area, then to a value that passes through Set(), which
 * limits it, stores it, moves the fill and handle anchors and raises the change event. Changes to
 * the range or to whole-number mode send the current value down the same path, so they can raise
 * the event too.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

float Slider::ClampValue(float v) const {
    // NaN would pass through the clamp and then compare unequal to itself, so non-finite input
    // becomes the minimum.
    if (!std::isfinite(v)) v = minValue_;
    // The limits may be given in reverse, as with a minimum of 10 and a maximum of 0.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    bool changed = next != value_;
    value_ = next;
    // Runs even when the value is unchanged, since a new range moves the handle: 5 sits halfway in
    // 0 to 10 but a quarter of the way in 0 to 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so the handle rests at the start.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(n)));
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    SetValue(value_);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetValue(value_);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Horizontal() ? 0 : 1;
    auto setAxis = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        if (Reversed()) {
            setAxis(lo, 1 - n);
            setAxis(hi, 1);
        } else {
            setAxis(lo, 0);
            setAxis(hi, n);
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        float at = Reversed() ? 1 - n : n;
        setAxis(lo, at);
        setAxis(hi, at);
        handle->SetAnchors(lo, hi);
    }
}

// Prefers the handle's parent, because the handle's anchors are fractions of that rectangle and
// the pointer must be measured in the same space.
RectTransform* Slider::DragArea() const {
    if (RectTransform* h = handleRect_.Get())
        if (RectTransform* p = h->ParentRect()) return p;
    if (RectTransform* f = fillRect_.Get())
        if (RectTransform* p = f->ParentRect()) return p;
    return gameObject().GetComponent<RectTransform>();
}

void Slider::UpdateDrag(Vector2 screen) {
    RectTransform* area = DragArea();
    if (!area || !area->laidOut()) return;
    const UiRect& r = area->layoutRect();
    Vector2 local = area->ScreenToLocal(screen) - dragOffset_;
    // With a left edge of -100 and a width of 200, a local x of 50 gives 0.75, or 0.25 when
    // reversed. A rectangle without extent gives 0 instead of dividing by zero.
    float n =
        Horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (Reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    dragOffset_ = {};
    RectTransform* handle = handleRect_.Get();
    RectTransform* area = DragArea();
    if (handle && area && handle->laidOut() && handle->ContainsScreenPoint(e.position)) {
        // Grabbing the handle keeps it where it is under the finger instead of jumping its centre there.
        Vector2 handleCentre = area->ScreenToLocal(handle->localToScreen().Apply(handle->layoutRect().center()));
        dragOffset_ = area->ScreenToLocal(e.position) - handleCentre;
    } else {
        UpdateDrag(e.position);
    }
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable() && pressedBy_ == e.pointerId) UpdateDrag(e.position);
}

void Slider::OnPointerUp(const PointerEvent& e) {
    // Read before the base handler, which clears pressedBy_ and would make the comparison fail.
    bool wasPressed = pressedBy_ == e.pointerId;
    Selectable::OnPointerUp(e);
    if (wasPressed) onPointerUp.Raise(e.pointerId);
}

} // namespace portolan
