#pragma once
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;      // pixels, origin bottom-left
    Vector2 deltaPosition; // pixels moved since last frame
    int tapCount = 1;
};

/// Key codes by the names the game uses.
enum class KeyCode {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp, PageDown, Home, End, Delete, Plus, Minus, Count
};

/// Frame-coherent input state: "down"/"up" are true only in the frame the change happened.
/// Filled once per frame by the active backend (SDL events on the desktop, a script when headless).
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pixels, origin bottom-left.
    static Vector2 MousePosition();
    /// Wheel movement this frame (y: positive away from the user).
    static Vector2 MouseScrollDelta();
    static int TouchCount();
    static Touch GetTouch(int index);
    /// Gravity-relative acceleration in g (x right, y up, z towards the user), as a phone reports it.
    static Vector3 Acceleration();
    /// Text typed this frame (UTF-8), for input fields.
    static const std::string& InputString();
    /// Screen size in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
};

} // namespace portolan
