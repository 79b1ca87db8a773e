/*
 * Plays back input written in advance, with no window or device. At() returns a small Frame handle
 * whose chained calls append events to the list for that frame number; Poll hands over the list
 * for the current frame and moves the counter on. Each Poll counts as one frame, so a frame's
 * events must be added before its Poll. The events then go through the same InputState rules as
 * those of a real device.
 */
#include "platform/input/scripted_input.h"

#include "platform/core/log.h"

namespace portolan {

using EventType = InputEvent::Type;

ScriptedInput::Frame ScriptedInput::At(int frame) {
    // frame_ is the next frame to serve: after three polls it is 3, so At(2) is dropped and At(3)
    // still works.
    if (frame < frame_) {
        Log::Warning("ScriptedInput: frame " + std::to_string(frame) +
                     " has already been played; its events are dropped.");
        discarded_.clear();
        // Points the handle at a throwaway list, so chained calls on a dropped frame still have
        // somewhere to write.
        return Frame(discarded_);
    }
    // Creates the list on first use; later calls for the same frame add to its end. Map entries
    // stay put as others are added, so a handle remains usable until Poll erases its frame.
    return Frame(script_[frame]);
}

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
    auto it = script_.find(frame_);
    if (it != script_.end()) {
        events.insert(events.end(), it->second.begin(), it->second.end());
        script_.erase(it);
    }
    // Advances even when the frame had no events, which keeps script numbers in step with frames
    // run.
    ++frame_;
}

ScriptedInput::Frame& ScriptedInput::Frame::Add(InputEvent e) {
    // Call order is kept and matters: MouseMove before MouseDown presses at the new position, the
    // reverse order at the old one.
    events_->push_back(std::move(e));
    return *this;
}

ScriptedInput::Frame& ScriptedInput::Frame::PressKey(KeyCode key) {
    // Designated initialisers must follow the member order of InputEvent; members left out keep
    // their defaults.
    return Add({.type = EventType::KeyDown, .key = key});
}
ScriptedInput::Frame& ScriptedInput::Frame::ReleaseKey(KeyCode key) {
    return Add({.type = EventType::KeyUp, .key = key});
}
ScriptedInput::Frame& ScriptedInput::Frame::MouseMove(Vector2 p) {
    return Add({.type = EventType::MouseMove, .position = p});
}
ScriptedInput::Frame& ScriptedInput::Frame::MouseDown(int b) {
    // With hasPosition false the press happens wherever the mouse was last moved to.
    return Add({.type = EventType::MouseButtonDown, .button = b, .hasPosition = false});
}
ScriptedInput::Frame& ScriptedInput::Frame::MouseUp(int b) {
    return Add({.type = EventType::MouseButtonUp, .button = b, .hasPosition = false});
}
ScriptedInput::Frame& ScriptedInput::Frame::Scroll(Vector2 d) {
    return Add({.type = EventType::MouseWheel, .position = d});
}
ScriptedInput::Frame& ScriptedInput::Frame::TouchBegin(int finger, Vector2 p) {
    return Add({.type = EventType::FingerDown, .finger = finger, .position = p});
}
ScriptedInput::Frame& ScriptedInput::Frame::TouchMove(int finger, Vector2 p) {
    return Add({.type = EventType::FingerMove, .finger = finger, .position = p});
}
ScriptedInput::Frame& ScriptedInput::Frame::TouchEnd(int finger) {
    // Without a position the finger is lifted where it last was; the overload below moves it
    // first.
    return Add({.type = EventType::FingerUp, .finger = finger, .hasPosition = false});
}
ScriptedInput::Frame& ScriptedInput::Frame::TouchEnd(int finger, Vector2 p) {
    return Add({.type = EventType::FingerUp, .finger = finger, .position = p});
}
ScriptedInput::Frame& ScriptedInput::Frame::TouchCancel(int finger) {
    return Add({.type = EventType::FingerCancel, .finger = finger, .hasPosition = false});
}
ScriptedInput::Frame& ScriptedInput::Frame::SetAcceleration(Vector3 g) {
    return Add({.type = EventType::Acceleration, .acceleration = g});
}
ScriptedInput::Frame& ScriptedInput::Frame::TypeText(std::string text) {
    return Add({.type = EventType::Text, .text = std::move(text)});
}
ScriptedInput::Frame& ScriptedInput::Frame::GamepadConnect(int pad) {
    return Add({.type = EventType::GamepadAdded, .pad = pad});
}
ScriptedInput::Frame& ScriptedInput::Frame::GamepadDisconnect(int pad) {
    return Add({.type = EventType::GamepadRemoved, .pad = pad});
}
ScriptedInput::Frame& ScriptedInput::Frame::GamepadAxisTo(int pad, GamepadAxis axis, float value) {
    return Add({.type = EventType::GamepadAxisMoved, .pad = pad, .axis = int(axis), .value = value});
}
ScriptedInput::Frame& ScriptedInput::Frame::GamepadPress(int pad, GamepadButton b) {
    return Add({.type = EventType::GamepadButtonDown, .button = int(b), .pad = pad});
}
ScriptedInput::Frame& ScriptedInput::Frame::GamepadRelease(int pad, GamepadButton b) {
    return Add({.type = EventType::GamepadButtonUp, .button = int(b), .pad = pad});
}
ScriptedInput::Frame& ScriptedInput::Frame::LoseFocus() {
    return Add({.type = EventType::FocusLost});
}

} // namespace portolan
