/*
 * Works out whether a control is normal, highlighted, pressed or disabled, and fades its target
 * graphic to the matching tint. The pointer handlers just record the pressing pointer and the
 * hover flag; currentState() derives the state from them on demand, and UpdateTransition() has to
 * run before a change shows. Enabled controls also sit in one shared list of raw pointers, which
 * OnEnable joins and OnDisable and OnDestroy leave.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace portolan {
namespace {
std::vector<Selectable*>& SelectableRegistry() {
    static std::vector<Selectable*> all;
    return all;
}
} // namespace

const std::vector<Selectable*>& Selectable::AllSelectables() {
    return SelectableRegistry();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Resolve(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    // The order sets the priority: a disabled control held down reports Disabled, and a pressed
    // one under the pointer reports Pressed.
    if (!IsInteractable()) return State::Disabled;
    if (isPressed()) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::UpdateTransition(bool instant) {
    // A null passed to SetTargetGraphic stays null here, because the flag stops the lookup.
    if (!targetGraphic_ && !targetSetByHand_) targetGraphic_ = gameObject().GetComponent<Graphic>();
    Graphic* g = targetGraphic_.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color c;
    switch (currentState()) {
    case State::Normal:
        c = colors.normalColor;
        break;
    case State::Highlighted:
        c = colors.highlightedColor;
        break;
    case State::Pressed:
        c = colors.pressedColor;
        break;
    case State::Disabled:
        c = colors.disabledColor;
        break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    pressedBy_ = e.pointerId;
}

void Selectable::OnPointerUp(const PointerEvent& e) {
    // No interactable check, so a press begun before the control was disabled still ends. Lifting
    // another pointer leaves the press alone.
    if (pressedBy_ == e.pointerId) pressedBy_ = kNoPointer;
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& r = SelectableRegistry();
    // The search keeps a control from being listed twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    UpdateTransition(true);
}

void Selectable::OnDisable() {
    std::erase(SelectableRegistry(), this);
    pressedBy_ = kNoPointer;
    hovered_ = false;
}

void Selectable::OnDestroy() {
    std::erase(SelectableRegistry(), this);
}

} // namespace portolan
