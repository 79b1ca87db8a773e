#pragma once
#include <cstdint>

#include "platform/math/vector.h"

namespace portolan {

/// One pointer event as the UI system delivers it. Positions are window pixels, origin bottom-left.
struct PointerEvent {
    /// −1 for the mouse, the finger id for a touch.
    int pointerId = -1;
    Vector2 position;
    /// Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
};

/// Receiver of pointer events, mixed into UI components. An event goes to the nearest handler at or
/// above the frontmost raycast target that takes that kind of event.
class PointerHandler {
public:
    enum Kinds : uint32_t {
        Press = 1u << 0, ///< down, up and click
        Drag = 1u << 1,  ///< begin drag, drag, end drag
        Hover = 1u << 2, ///< enter and exit
    };
    virtual ~PointerHandler() = default;
    virtual uint32_t PointerKinds() const = 0;
    /// False makes a drag start with the first movement instead of after the drag threshold.
    virtual bool UsesDragThreshold() const { return true; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Down and up on the same handler without a drag in between.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

} // namespace portolan
