#pragma once
#include <cstdint>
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
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PageUp,
    PageDown,
    Home,
    End,
    Delete,
    Plus,
    Minus,
    Count
};

/// Game controller axes; sticks run -1 ... 1 with +y up, triggers 0 ... 1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

class InputBackend;

/// Frame-coherent input state: "down"/"up" are true only in the frame the change happened.
/// Filled once per frame by the active backend (SDL events on the desktop, a script when headless).
///
/// Touches: each finger gets the lowest free fingerId from 0 up and keeps it until lifted. Its phase is
/// Began in its first frame, then Moved or Stationary, and Ended (or Canceled) in the frame it was
/// lifted; a finger that went down and up within one frame shows Began, then Ended the frame after.
/// A touch that begins within DoubleTapSeconds of the end of a short tap, and within
/// DoubleTapPixels of it, counts one more tap (tapCount 2 for a double tap).
class Input {
public:
    static constexpr double DoubleTapSeconds = 0.3;
    static constexpr float DoubleTapPixels = 40.0f;
    static constexpr int MaxGamepads = 8;

    /// Installs the backend that feeds every frame; nullptr detaches it. Not owned: a backend
    /// detaches itself when destroyed. Installing one applies its mouse-as-touch default.
    static void SetBackend(InputBackend* backend);
    static InputBackend* backend();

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
    /// A default touch (fingerId -1) when the index is out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// When on and no finger is down, holding the left mouse button is touch fingerId 0 (with phases,
    /// movement and tap counts), so touch gestures work with a mouse. On by default on the desktop.
    static bool mouseAsTouch();
    static void SetMouseAsTouch(bool on);
    /// Gravity-relative acceleration in g (x right, y up, z towards the user), as a phone reports it.
    static Vector3 Acceleration();
    /// Text typed this frame (UTF-8), for input fields.
    static const std::string& InputString();
    /// Any key held, or pressed this frame.
    static bool AnyKey();
    static bool AnyKeyDown();
    /// The back key (Escape; Android's back button maps to it) went down this frame.
    static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }

    /// Screen size in pixels, set by the window's owner (1280 x 720 until then).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    /// Connected game controllers, by slot 0 ... MaxGamepads - 1.
    static int GamepadCount();
    static bool GamepadConnected(int pad);
    static float GetGamepadAxis(int pad, GamepadAxis axis);
    static bool GetGamepadButton(int pad, GamepadButton button);
    static bool GetGamepadButtonDown(int pad, GamepadButton button);
    static bool GetGamepadButtonUp(int pad, GamepadButton button);
};

} // namespace portolan
