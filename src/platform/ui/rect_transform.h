#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_geometry.h"

namespace portolan {

class Canvas;
class GameObject;

/// Placement of a UI node inside its parent's rectangle. The anchors are fractions of the parent
/// rectangle; the offsets are in canvas units from those anchor points. Every UI widget lives on an
/// object with one. The Transform's local scale (x, y) and rotation about z act around the pivot;
/// its position is not used by UI layout.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    /// Position of the pivot relative to the anchor reference point (between the anchors, at the pivot's fraction).
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    /// Size minus the size spanned by the anchors.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    /// Offset of the lower-left corner from the lower-left anchor, and of the upper-right corner from the upper-right
    /// anchor.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y}; }
    Vector2 offsetMax() const {
        return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Sets the size along one axis, keeping the anchors (and the pivot's place).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors and pivot at the same point with a fixed size: the common "fixed box" setup.
    void SetFixed(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
    /// Anchors on the parent's corners with the given insets: the box stretches with its parent.
    void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// This node's rectangle in its own frame (the pivot at the origin), in canvas units, from the
    /// current values of the whole parent chain.
    UiRect rect() const;
    /// The rectangle in the parent's frame for a parent rectangle `parentRect` (pure; used by layout).
    UiRect RectInParent(const UiRect& parentRect) const;
    /// The nearest ancestor with a RectTransform, skipping plain objects; nullptr at a root.
    RectTransform* ParentRect() const;

    /// Results of the UI system's last layout pass: the map from this node's frame to window pixels,
    /// its bounds on screen and whether it was reached (active, under a canvas).
    const Affine2D& localToScreen() const { return localToScreen_; }
    const UiRect& layoutRect() const { return layoutRect_; }
    UiRect screenRect() const { return localToScreen_.Bounds(layoutRect_); }
    bool laidOut() const { return laidOut_; }
    /// Maps a window pixel position into this node's frame (pivot at the origin).
    Vector2 ScreenToLocal(Vector2 screen) const { return localToScreen_.Inverse().Apply(screen); }
    /// True when a window pixel position lies inside the rectangle as last laid out.
    bool ContainsScreenPoint(Vector2 screen) const { return layoutRect_.Contains(ScreenToLocal(screen)); }
    /// The root canvas that laid this node out last, if any.
    Canvas* canvas() const { return canvas_; }

    /// The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

private:
    friend class UiSystem;
    friend class Canvas;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};

    // Layout cache written by UiSystem.
    Affine2D localToScreen_;
    UiRect layoutRect_;
    Canvas* canvas_ = nullptr;
    bool laidOut_ = false;
};

/// Creates an object with a RectTransform under `parent` (or as a scene root).
GameObject* CreateUiObject(const std::string& name, Transform* parent = nullptr);
GameObject* CreateUiObject(const std::string& name, GameObject& parent);
inline GameObject* CreateUiObject(const std::string& name, Component& parent) {
    return CreateUiObject(name, &parent.transform());
}

} // namespace portolan
