#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

/// Scrolls a content rectangle inside a viewport by dragging (and by the mouse wheel). The content
/// must be a direct child of the viewport; the viewport clips what lies outside it. With Clamped
/// movement the content never leaves a gap inside the viewport; content smaller than the viewport
/// stays at its top-left.
class ScrollRect final : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    /// Keep gliding after a release, slowing by `decelerationRate` per second.
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 20.0f;
    /// Raised with the normalised position whenever the content moves.
    Event<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    /// The clipping rectangle; this object's own when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);

    /// 0 at the left / bottom end of the content, 1 at the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    uint32_t PointerKinds() const override { return Drag; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(Vector2 wheel);

    void Awake() override;
    void LateUpdate() override;

private:
    struct Bounds {
        UiRect view, content; // both in the viewport's frame
    };
    bool GetBounds(Bounds& b) const;
    /// Moves the content by `delta` (viewport frame), limited to the enabled axes and the clamp.
    void MoveContent(Vector2 delta);
    Vector2 ClampOffset(const Bounds& b) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vector2 lastLocal_;
    Vector2 velocity_;
};

} // namespace portolan
