#pragma once
#include <vector>

#include "platform/input/input_event.h"

namespace portolan {

/// A source of raw input, chosen once at start-up: SDL events on the desktop, a script when
/// headless. Input turns its events into each frame's state.
class InputBackend {
public:
    virtual ~InputBackend();
    /// Appends the events that arrived since the previous frame, oldest first.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
    /// Whether the left mouse button should stand in for touch 0 when this backend is installed.
    virtual bool MouseAsTouchByDefault() const { return false; }
};

} // namespace portolan
