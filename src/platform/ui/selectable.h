#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace portolan {

/// Tints a control's target graphic takes in each state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    /// Seconds of unscaled time a change of state takes.
    float fadeDuration = 0.1f;
};

/// Base of the interactive controls: the interactable flag, the pressed/highlighted state and the
/// colour transition on the target graphic. A control that cannot be interacted with still stops
/// the pointer (its graphic is hit) but reacts to nothing.
class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    enum class Transition { None, ColorTint };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    /// Interactable itself and allowed by every enclosing CanvasGroup.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) {
        targetGraphic_ = graphic;
        targetSetByHand_ = true;
    }

    State currentState() const;
    bool isPressed() const { return pressedBy_ != kNoPointer; }
    /// Moves the target graphic's tint towards the current state's colour.
    void UpdateTransition(bool instant = false);

    uint32_t PointerKinds() const override { return Press | Hover; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static const std::vector<Selectable*>& AllSelectables();

protected:
    static constexpr int kNoPointer = -1000;
    int pressedBy_ = kNoPointer;

private:
    bool interactable_ = true;
    bool hovered_ = false;
    Ref<Graphic> targetGraphic_;
    bool targetSetByHand_ = false;
};

} // namespace portolan
