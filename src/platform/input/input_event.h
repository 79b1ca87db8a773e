#pragma once
#include <cstdint>
#include <string>

#include "platform/input/input.h"
#include "platform/math/vector.h"

namespace portolan {

/// One raw change reported by a backend. Positions are pixels with the origin at the bottom-left.
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseButtonDown,
        MouseButtonUp,
        MouseMove,
        MouseWheel,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        Acceleration,
        Text,
        GamepadAdded,
        GamepadRemoved,
        GamepadAxisMoved,
        GamepadButtonDown,
        GamepadButtonUp,
        FocusLost,
    };
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;          // mouse button (0 left, 1 right, 2 middle) or GamepadButton
    int64_t finger = 0;      // the backend's own finger id
    Vector2 position;        // mouse or finger position; wheel delta for MouseWheel
    bool hasPosition = true; // FingerUp/FingerCancel may leave the finger where it was
    Vector3 acceleration;
    std::string text;
    int pad = 0;
    int axis = 0; // GamepadAxis
    float value = 0;
};

} // namespace portolan
