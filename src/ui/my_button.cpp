#include "ui/my_button.h"

#include "input/user_input_manager.h"
#include "platform/input/input.h"

namespace portolan {

int MyButton::PointerIdOf(const PointerEvent& e) {
    return Input::TouchCount() > 0 ? e.pointerId : -1;
}

void MyButton::OnPointerDown(const PointerEvent& e) {
    // The standard pressed-state handling is left out on purpose: the hub alone hears the press.
    if (IsInteractable()) UserInputManager::TriggerButtonDownEvent(&gameObject(), PointerIdOf(e));
}

void MyButton::OnPointerUp(const PointerEvent& e) {
    Button::OnPointerUp(e);
    if (IsInteractable()) UserInputManager::TriggerButtonUpEvent(&gameObject(), PointerIdOf(e));
}

void MyButton::OnPointerClick(const PointerEvent& e) {
    Button::OnPointerClick(e);
    if (IsInteractable()) UserInputManager::TriggerButtonClickEvent(&gameObject(), PointerIdOf(e));
}

} // namespace portolan
