#pragma once
#include "platform/ui/button.h"
#include "platform/ui/graphic.h" // selectable.h needs the complete type

namespace portolan {

/// The game's on-screen button: the standard button that also reports presses, releases and
/// clicks to the button hub with (its object, pointer id). Screens tell buttons apart by the
/// button object's name.
class MyButton : public Button {
public:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    /// The finger id while the device reports touches, otherwise -1 (mouse).
    static int PointerIdOf(const PointerEvent& e);
};

} // namespace portolan
