#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/input/input_backend.h"

namespace portolan {

/// Headless input: events written down in advance for numbered frames and played back as the
/// frames run. Frame 0 is the first frame this backend serves after Input::SetBackend.
///
///   ScriptedInput script;
///   Input::SetBackend(&script);
///   script.At(2).PressKey(KeyCode::Space).TouchBegin(0, {100, 200});
///   script.At(5).ReleaseKey(KeyCode::Space).TouchEnd(0);
///
/// Finger numbers are the script's own; Input hands out fingerIds as a device would.
class ScriptedInput final : public InputBackend {
public:
    class Frame {
    public:
        Frame& PressKey(KeyCode key);
        Frame& ReleaseKey(KeyCode key);
        Frame& MouseMove(Vector2 position);
        /// Button 0 left, 1 right, 2 middle.
        Frame& MouseDown(int button = 0);
        Frame& MouseUp(int button = 0);
        Frame& Scroll(Vector2 delta);
        Frame& TouchBegin(int finger, Vector2 position);
        Frame& TouchMove(int finger, Vector2 position);
        /// Lifts the finger where it is, or at `position`.
        Frame& TouchEnd(int finger);
        Frame& TouchEnd(int finger, Vector2 position);
        Frame& TouchCancel(int finger);
        /// In g, as a phone reports it (see Input::Acceleration).
        Frame& SetAcceleration(Vector3 g);
        Frame& TypeText(std::string text);
        Frame& GamepadConnect(int pad);
        Frame& GamepadDisconnect(int pad);
        Frame& GamepadAxisTo(int pad, GamepadAxis axis, float value);
        Frame& GamepadPress(int pad, GamepadButton button);
        Frame& GamepadRelease(int pad, GamepadButton button);
        Frame& LoseFocus();

    private:
        friend class ScriptedInput;
        explicit Frame(std::vector<InputEvent>& events) : events_(&events) {}
        Frame& Add(InputEvent e);
        std::vector<InputEvent>* events_;
    };

    /// Events for frame `frame`; frames already served are logged and dropped.
    Frame At(int frame);
    /// Events for the next frame to be served.
    Frame Next() { return At(frame_); }
    int framesServed() const { return frame_; }

    void Poll(std::vector<InputEvent>& events) override;

private:
    std::map<int, std::vector<InputEvent>> script_;
    std::vector<InputEvent> discarded_;
    int frame_ = 0;
};

} // namespace portolan
