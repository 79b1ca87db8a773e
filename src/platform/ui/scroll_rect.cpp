/*
 * Moves a content rectangle within a viewport for drags, wheel steps, inertia and direct position
 * requests. All of these end in MoveContent, which drops disabled axes, applies the clamp and
 * raises the change event. The clamp and the normalised position both rely on GetBounds, which
 * puts the two rectangles in the viewport's frame. Dragging also measures a velocity that
 * LateUpdate spends after the release.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* v) {
    viewport_ = v;
    if (RectTransform* vp = viewport(); vp && !vp->gameObject().GetComponent<RectMask>())
        vp->gameObject().AddComponent<RectMask>();
}

void ScrollRect::Awake() {
    // Passing even an empty reference is useful: SetViewport then falls back to this object's own
    // rectangle and gives it a mask.
    SetViewport(viewport_.Get());
}

bool ScrollRect::GetBounds(Bounds& b) const {
    RectTransform* c = content_.Get();
    RectTransform* v = viewport();
    if (!c || !v) return false;
    b.view = v->rect();
    RectTransform* parent = c->ParentRect();
    UiRect inParent = c->RectInParent(parent ? parent->rect() : b.view);
    // For a direct child of the viewport this is already the right frame, so no layout pass is
    // needed first.
    b.content = inParent;
    if (parent != v) {
        // Content under an intermediate node: bring its corners into the viewport's frame through the screen.
        if (!parent || !parent->laidOut() || !v->laidOut()) return false;
        Affine2D toView = v->localToScreen().Inverse() * parent->localToScreen();
        b.content = toView.Bounds(inParent);
    }
    return true;
}

// Returns the shift that closes a gap. With a view from 0 to 100, content from 10 to 210 gets -10,
// and content from -150 to 50 gets +50. Content that fits is pinned to the left and top edges.
Vector2 ScrollRect::ClampOffset(const Bounds& b) const {
    Vector2 off;
    const UiRect& v = b.view;
    const UiRect& c = b.content;
    if (c.width <= v.width)
        off.x = v.x - c.x;
    else if (c.x > v.x)
        off.x = v.x - c.x;
    else if (c.xMax() < v.xMax())
        off.x = v.xMax() - c.xMax();
    if (c.height <= v.height)
        off.y = v.yMax() - c.yMax();
    else if (c.y > v.y)
        off.y = v.y - c.y;
    else if (c.yMax() < v.yMax())
        off.y = v.yMax() - c.yMax();
    return off;
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content_.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 before = c->anchoredPosition();
    c->SetAnchoredPosition(before + delta);
    if (movementType == MovementType::Clamped) {
        Bounds b;
        if (GetBounds(b)) {
            Vector2 off = ClampOffset(b);
            if (!horizontal) off.x = 0;
            if (!vertical) off.y = 0;
            // A correction means the content hit an edge, so the glide stops on that axis only.
            if (off.x != 0) velocity_.x = 0;
            if (off.y != 0) velocity_.y = 0;
            c->SetAnchoredPosition(c->anchoredPosition() + off);
        }
    }
    // Compared after clamping, so pushing against an edge raises nothing.
    if (!(c->anchoredPosition() == before)) onValueChanged.Raise(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!GetBounds(b)) return {};
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        float range = contentSize - viewSize;
        // Content that fits has no range to divide by, so the result is 0 or 1, with a small
        // tolerance for rounding.
        if (range <= 0) return viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        // With a view from 0 to 100 and content from -50 to 250, the range is 200 and the result
        // 0.25.
        return (viewMin - contentMin) / range;
    };
    return {axis(b.view.x, b.view.width, b.content.x, b.content.width),
            axis(b.view.y, b.view.height, b.content.y, b.content.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    Bounds b;
    if (!GetBounds(b)) return;
    // Wanted content minimum per axis, then move by the difference.
    float wantX = b.view.x - n.x * (b.content.width - b.view.width);
    float wantY = b.view.y - n.y * (b.content.height - b.view.height);
    Vector2 delta{b.content.width > b.view.width ? wantX - b.content.x : 0,
                  b.content.height > b.view.height ? wantY - b.content.y : 0};
    // Otherwise a leftover glide would carry the content away from the requested position.
    velocity_ = {};
    MoveContent(delta);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* v = viewport();
    // ScreenToLocal depends on the last layout; without one the drag does not start.
    if (!v || !v->laidOut()) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    // Follow the finger from where it went down, so the drag threshold does not lag the content.
    lastLocal_ = v->ScreenToLocal(e.pressPosition);
    velocity_ = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    RectTransform* v = viewport();
    if (!v) return;
    Vector2 local = v->ScreenToLocal(e.position);
    Vector2 delta = local - lastLocal_;
    lastLocal_ = local;
    MoveContent(delta);
    float dt = Time::UnscaledDeltaTime();
    // Smooths the speed over frames: a 0.02 s frame contributes 20%, and frames of 0.1 s or longer
    // replace it entirely. The check avoids dividing by zero.
    if (dt > 0) velocity_ = Vector2::Lerp(velocity_, delta / dt, std::min(1.0f, dt * 10));
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
    if (e.pointerId == dragPointer_) dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(Vector2 wheel) {
    Vector2 d{wheel.x, wheel.y};
    // Wheel away from the user shows what is above: the content moves down.
    if (vertical && !horizontal) d = {0, wheel.y != 0 ? wheel.y : wheel.x};
    // In a vertical-only list with sensitivity 20, a sideways step of 1 with no vertical part
    // moves the content by -20 in y.
    MoveContent({-d.x * scrollSensitivity, -d.y * scrollSensitivity});
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !inertia) return;
    // The decay below never reaches zero by itself, so speeds under one unit per second are cut
    // off.
    if (velocity_.SqrMagnitude() < 1.0f) {
        velocity_ = {};
        return;
    }
    float dt = Time::UnscaledDeltaTime();
    // The power makes slowing independent of frame rate: at 0.135, a speed of 100 falls to 13.5
    // after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    MoveContent(velocity_ * dt);
}

} // namespace portolan
