#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace portolan {

class GameObject;

/// The button event hub. Every on-screen button reports presses, releases and clicks here with
/// (button object, pointer id); the id is the finger id, or -1 for the mouse. Subscribers tell
/// buttons apart by the button object's name. The back key (Escape) is polled once per frame.
/// The events are process-wide and outlive scenes; a subscriber removes itself when it stops
/// (member subscriptions are also dropped once their component is destroyed).
class UserInputManager : public Component {
public:
    using ButtonEvent = Event<GameObject*, int>;
    using BackEvent = Event<>;

    static inline ButtonEvent onButtonDown;
    static inline ButtonEvent onButtonUp;
    static inline ButtonEvent onButtonClick;
    static inline BackEvent onBackButtonPressed;

    static void TriggerButtonDownEvent(GameObject* button, int id) { onButtonDown.Raise(button, id); }
    static void TriggerButtonUpEvent(GameObject* button, int id) { onButtonUp.Raise(button, id); }
    static void TriggerButtonClickEvent(GameObject* button, int id) { onButtonClick.Raise(button, id); }
    static void TriggerBackButtonPressedEvent() { onBackButtonPressed.Raise(); }

    /// Raises onBackButtonPressed in the frame the back key went down.
    void Update() override;
};

} // namespace portolan
