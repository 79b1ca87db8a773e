/*
 * Converts between anchor-based placement and actual rectangles. The setters only rewrite the
 * stored anchors, pivot, position and size delta, while rect() works out the result on each call
 * by recursing up through the ancestors. A change to a parent therefore shows in its children's
 * next rect() without a layout pass.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_lookup.h"

namespace portolan {

// Moves the lower-left corner and leaves the upper-right in place. With pivot 0.5, width 100 and
// position 0, changing the x offset from -50 to -30 gives width 80 and position 10, so the right
// edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 delta = v - offsetMin();
    sizeDelta_ -= delta;
    anchoredPosition_ += Vector2{delta.x * (1 - pivot_.x), delta.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 delta = v - offsetMax();
    sizeDelta_ += delta;
    anchoredPosition_ += Vector2{delta.x * pivot_.x, delta.y * pivot_.y};
}

// Subtracts what the anchors already span: a width of 150 under a 200-wide parent with anchors 0
// and 1 stores -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::SetFixed(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Uneven insets shift the centre: left 10 and right 30 give size delta -40 and position -10,
    // hence offsets 10 and -30.
    anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

UiRect RectTransform::RectInParent(const UiRect& p) const {
    Vector2 lo{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
    Vector2 hi{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
    return UiRect::MinMax(lo + offsetMin(), hi + offsetMax());
}

RectTransform* RectTransform::ParentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = FindExact<RectTransform>(t->gameObject())) return r;
    return nullptr;
}

UiRect RectTransform::rect() const {
    RectTransform* parent = ParentRect();
    // A root (a canvas) has no anchors to follow: its size is what the canvas set.
    UiRect inParent = parent ? RectInParent(parent->rect()) : UiRect{0, 0, sizeDelta_.x, sizeDelta_.y};
    // Only the size is kept from the parent's frame; a width of 200 with pivot 0.25 runs from -50
    // to 150.
    return {-pivot_.x * inParent.width, -pivot_.y * inParent.height, inParent.width, inParent.height};
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = FindExact<RectTransform>(object)) return *r;
    return *object.AddComponent<RectTransform>();
}

GameObject* CreateUiObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

GameObject* CreateUiObject(const std::string& name, GameObject& parent) {
    return CreateUiObject(name, &parent.transform());
}

} // namespace portolan
