#pragma once
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace portolan {

/// A clickable control. Each event carries the pointer id: −1 for the mouse, the finger id for a
/// touch. Nothing is raised while the button cannot be interacted with. Derived buttons override
/// the On… handlers to add their own reporting.
class Button : public Selectable {
public:
    Event<int> onPointerDown;
    Event<int> onPointerUp;
    Event<int> onClick;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
};

} // namespace portolan
