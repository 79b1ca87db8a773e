#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_event.h"

namespace portolan {

/// The per-frame input state machine behind Input: applies one frame's raw events and answers the
/// frame-coherent queries (see Input for the touch rules).
class InputState {
public:
    InputState();

    /// Starts a frame at real time `now` (seconds): clears this frame's edges, advances touch
    /// phases, then applies `events` in order.
    void BeginFrame(double now, const std::vector<InputEvent>& events);
    /// Forgets everything except the settings (screen size, mouse-as-touch).
    void Clear();

    bool Key(KeyCode key) const { return Flag(keyHeld_, key); }
    bool KeyDown(KeyCode key) const { return Flag(keyDown_, key); }
    bool KeyUp(KeyCode key) const { return Flag(keyUp_, key); }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    bool MouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[size_t(b)]; }
    bool MouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[size_t(b)]; }
    bool MouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[size_t(b)]; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 scrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touchList_; }
    Vector3 acceleration() const { return acceleration_; }
    const std::string& inputString() const { return text_; }

    bool GamepadConnected(int pad) const { return ValidPad(pad) && pads_[size_t(pad)].connected; }
    int GamepadCount() const;
    float GamepadAxisValue(int pad, GamepadAxis axis) const;
    bool GamepadButton(int pad, portolan::GamepadButton b) const { return PadFlag(pad, b, 0); }
    bool GamepadButtonDown(int pad, portolan::GamepadButton b) const { return PadFlag(pad, b, 1); }
    bool GamepadButtonUp(int pad, portolan::GamepadButton b) const { return PadFlag(pad, b, 2); }

    bool mouseAsTouch = false;
    int screenWidth = 1280;
    int screenHeight = 720;

private:
    static constexpr int kKeys = int(KeyCode::Count);
    static constexpr int kMouseButtons = 5;
    static constexpr int64_t kMouseFinger = INT64_MIN; // the left button standing in for a finger

    struct Finger {
        int64_t source;
        Touch touch;
        Vector2 start;
        bool endNextFrame = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };
    struct Pad {
        bool connected = false;
        std::array<float, size_t(GamepadAxis::Count)> axes{};
        std::array<std::array<bool, size_t(GamepadButton::Count)>, 3> buttons{}; // held, down, up
    };

    static bool Flag(const std::array<bool, kKeys>& flags, KeyCode key) {
        int i = int(key);
        return i > 0 && i < kKeys && flags[size_t(i)];
    }
    static bool ValidPad(int pad) { return pad >= 0 && pad < Input::MaxGamepads; }
    bool PadFlag(int pad, portolan::GamepadButton b, int which) const;

    void Apply(const InputEvent& e);
    void FingerDown(int64_t source, Vector2 position);
    void FingerMove(int64_t source, Vector2 position);
    void FingerUp(int64_t source, const Vector2* position, bool canceled);
    Finger* FindFinger(int64_t source);
    bool RealFingerDown() const;
    void LoseFocus();

    double now_ = 0;
    std::array<bool, kKeys> keyHeld_{}, keyDown_{}, keyUp_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_;
    Vector2 scroll_;
    Vector3 acceleration_;
    std::string text_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touchList_;
    // The last short tap, for tap counting.
    bool lastTapValid_ = false;
    double lastTapTime_ = 0;
    Vector2 lastTapPosition_;
    int lastTapCount_ = 0;
    std::array<Pad, size_t(Input::MaxGamepads)> pads_{};
};

} // namespace portolan
