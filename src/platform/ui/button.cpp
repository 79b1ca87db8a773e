/*
 * Runs Selectable's press handling, then raises the button's events while it is interactable.
 */
#include "platform/ui/button.h"

namespace portolan {

void Button::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) onPointerDown.Raise(e.pointerId);
}

void Button::OnPointerUp(const PointerEvent& e) {
    // Read before the base call, which may change it.
    bool wasPressed = isPressed();
    Selectable::OnPointerUp(e);
    if (IsInteractable() && wasPressed) onPointerUp.Raise(e.pointerId);
}

void Button::OnPointerClick(const PointerEvent& e) {
    if (IsInteractable()) onClick.Raise(e.pointerId);
}

} // namespace portolan
