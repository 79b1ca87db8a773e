/*
 * Turns a frame's raw events into the held flags, one-frame edges, touches and pad values that the
 * queries read. BeginFrame first clears the edges and advances the touches left from the previous
 * frame, then applies the events in order, and last rebuilds the sorted list callers see. Touches
 * have two forms: fingers_ holds the working records, keyed by the backend's finger id, and
 * touchList_ is the copy published once a frame. The left mouse button can act as a finger under a
 * reserved id and then runs through the same finger methods.
 */
#include "platform/input/input_state.h"

#include <algorithm>

namespace portolan {

InputState::InputState() = default;

// Copies the settings into a new state and assigns it over this one. Held keys are forgotten
// without an up edge, and a later KeyUp for such a key gives none either.
void InputState::Clear() {
    InputState fresh;
    fresh.mouseAsTouch = mouseAsTouch;
    fresh.screenWidth = screenWidth;
    fresh.screenHeight = screenHeight;
    *this = fresh;
}

void InputState::BeginFrame(double now, const std::vector<InputEvent>& events) {
    // Every event in the frame shares this time, so tap intervals are measured between frames, not
    // between single events.
    now_ = now;
    keyDown_.fill(false);
    keyUp_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    scroll_ = {};
    text_.clear();
    for (Pad& pad : pads_) {
        pad.buttons[1].fill(false);
        pad.buttons[2].fill(false);
    }
    // Touches that ended last frame are gone; the rest start the frame standing still.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.touch.deltaPosition = {};
        // The finger was lifted in the frame it began, so its end is shown now, one frame late.
        if (f.endNextFrame) {
            f.touch.phase = f.endPhase;
            f.endNextFrame = false;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }
    for (const InputEvent& e : events)
        Apply(e);

    // A reused id can sit late in fingers_: with fingers 0 and 1 down, lifting 0 and touching
    // again later appends a new 0 after 1. Sorting by fingerId puts it first again.
    touchList_.clear();
    for (const Finger& f : fingers_)
        touchList_.push_back(f.touch);
    std::sort(touchList_.begin(), touchList_.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

void InputState::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::KeyDown: {
        int i = int(e.key);
        // KeyCode::None is 0, so the lower bound rejects it along with negative values.
        if (i <= 0 || i >= kKeys) break;
        // An edge needs a real change, so a repeated KeyDown adds none. A press and release in the
        // same frame sets both edges and leaves the key not held.
        if (!keyHeld_[size_t(i)]) keyDown_[size_t(i)] = true;
        keyHeld_[size_t(i)] = true;
        break;
    }
    case T::KeyUp: {
        int i = int(e.key);
        if (i <= 0 || i >= kKeys) break;
        if (keyHeld_[size_t(i)]) keyUp_[size_t(i)] = true;
        keyHeld_[size_t(i)] = false;
        break;
    }
    case T::MouseMove:
        mousePosition_ = e.position;
        if (FindFinger(kMouseFinger)) FingerMove(kMouseFinger, e.position);
        break;
    case T::MouseButtonDown:
        if (e.button < 0 || e.button >= kMouseButtons) break;
        // Must come before the finger calls, which use mousePosition_ as the place of the touch.
        if (e.hasPosition) mousePosition_ = e.position;
        if (!mouseHeld_[size_t(e.button)]) mouseDown_[size_t(e.button)] = true;
        mouseHeld_[size_t(e.button)] = true;
        // A real finger blocks only the start of a mouse touch; one already running goes on if a
        // finger lands later.
        if (e.button == 0 && mouseAsTouch && !RealFingerDown() && !FindFinger(kMouseFinger))
            FingerDown(kMouseFinger, mousePosition_);
        break;
    case T::MouseButtonUp:
        if (e.button < 0 || e.button >= kMouseButtons) break;
        if (e.hasPosition) mousePosition_ = e.position;
        if (mouseHeld_[size_t(e.button)]) mouseUp_[size_t(e.button)] = true;
        mouseHeld_[size_t(e.button)] = false;
        // Does not test mouseAsTouch, so a touch begun before the setting was switched off still
        // gets its end.
        if (e.button == 0 && FindFinger(kMouseFinger)) FingerUp(kMouseFinger, &mousePosition_, false);
        break;
    case T::MouseWheel:
        // Several wheel events in a frame add up: steps of 1 and 2 give a scroll of 3.
        scroll_ += e.position;
        break;
    case T::FingerDown:
        FingerDown(e.finger, e.position);
        break;
    case T::FingerMove:
        FingerMove(e.finger, e.position);
        break;
    case T::FingerUp:
        FingerUp(e.finger, e.hasPosition ? &e.position : nullptr, false);
        break;
    case T::FingerCancel:
        FingerUp(e.finger, e.hasPosition ? &e.position : nullptr, true);
        break;
    case T::Acceleration:
        acceleration_ = e.acceleration;
        break;
    case T::Text:
        text_ += e.text;
        break;
    case T::GamepadAdded:
        if (ValidPad(e.pad)) {
            // A newly connected pad starts with centred axes and no held buttons, whatever the
            // slot held before.
            pads_[size_t(e.pad)] = Pad{};
            pads_[size_t(e.pad)].connected = true;
        }
        break;
    case T::GamepadRemoved:
        if (ValidPad(e.pad)) pads_[size_t(e.pad)] = Pad{};
        break;
    case T::GamepadAxisMoved:
        if (ValidPad(e.pad) && e.axis >= 0 && e.axis < int(GamepadAxis::Count))
            pads_[size_t(e.pad)].axes[size_t(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
        break;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp: {
        if (!ValidPad(e.pad) || e.button < 0 || e.button >= int(GamepadButton::Count)) break;
        auto& b = pads_[size_t(e.pad)].buttons;
        bool down = e.type == T::GamepadButtonDown;
        size_t i = size_t(e.button);
        // Row 0 is held, 1 is down and 2 is up. The edge is set by comparing with the held flag,
        // so row 0 must be written afterwards.
        if (down != b[0][i]) b[down ? 1 : 2][i] = true;
        b[0][i] = down;
        break;
    }
    case T::FocusLost:
        LoseFocus();
        break;
    }
}

// Finds the live touch for a backend id. Fingers that have ended, or are waiting to show their
// end, are skipped, so the same id can go down again in that frame as a separate touch.
InputState::Finger* InputState::FindFinger(int64_t source) {
    for (Finger& f : fingers_)
        if (f.source == source && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled &&
            !f.endNextFrame)
            return &f;
    return nullptr;
}

bool InputState::RealFingerDown() const {
    for (const Finger& f : fingers_)
        if (f.source != kMouseFinger && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled &&
            !f.endNextFrame)
            return true;
    return false;
}

void InputState::FingerDown(int64_t source, Vector2 position) {
    // A second down for a finger already on the screen counts as a move and keeps its fingerId.
    if (FindFinger(source)) {
        FingerMove(source, position);
        return;
    }
    int id = 0;
    // Takes the lowest unused id: with 0 and 2 present the new finger gets 1. Ended fingers stay
    // in the list until the next frame, so their ids are not reused while still visible.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.fingerId == id; }))
        ++id;
    Finger f;
    f.source = source;
    f.start = position;
    f.touch.fingerId = id;
    f.touch.phase = TouchPhase::Began;
    f.touch.position = position;
    f.touch.tapCount = 1;
    // The small extra time keeps a gap of 0.3 s from failing through rounding. With a tap ended at
    // 1.00 s, a touch at 1.25 s and 30 pixels away gets tapCount 2; one 50 pixels away gets 1.
    if (lastTapValid_ && now_ - lastTapTime_ <= Input::DoubleTapSeconds + 1e-4 &&
        Vector2::Distance(position, lastTapPosition_) <= Input::DoubleTapPixels)
        f.touch.tapCount = lastTapCount_ + 1;
    fingers_.push_back(f);
}

void InputState::FingerMove(int64_t source, Vector2 position) {
    Finger* f = FindFinger(source);
    if (!f) return;
    // Moves within a frame add up: from x 100 to 110 and then 115 gives a delta of 15.
    f->touch.deltaPosition += position - f->touch.position;
    f->touch.position = position;
    // Began is kept for the whole first frame, even if the finger already moves in it.
    if (f->touch.phase != TouchPhase::Began && f->touch.deltaPosition.SqrMagnitude() > 0)
        f->touch.phase = TouchPhase::Moved;
}

void InputState::FingerUp(int64_t source, const Vector2* position, bool canceled) {
    Finger* f = FindFinger(source);
    if (!f) return;
    // Applied before the end phase is set, because FingerMove ignores ended fingers. The last step
    // then counts in the delta and in the tap distance.
    if (position) FingerMove(source, *position);
    TouchPhase end = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    // A finger that came and went within one frame still shows Began first.
    if (f->touch.phase == TouchPhase::Began) {
        // The touch stays in Began for this frame; the next BeginFrame puts endPhase in its place.
        f->endNextFrame = true;
        f->endPhase = end;
    } else {
        f->touch.phase = end;
    }
    bool tap = !canceled && Vector2::Distance(f->touch.position, f->start) <= Input::DoubleTapPixels;
    // A drag or a cancel also wipes out the earlier tap, so the touch after it starts again at
    // tapCount 1.
    lastTapValid_ = tap;
    if (tap) {
        lastTapTime_ = now_;
        lastTapPosition_ = f->touch.position;
        lastTapCount_ = f->touch.tapCount;
    }
}

void InputState::LoseFocus() {
    // Nothing stays held while the window is away: everything held is released now.
    for (int i = 1; i < kKeys; ++i)
        if (keyHeld_[size_t(i)]) {
            keyHeld_[size_t(i)] = false;
            keyUp_[size_t(i)] = true;
        }
    for (int b = 0; b < kMouseButtons; ++b)
        if (mouseHeld_[size_t(b)]) {
            mouseHeld_[size_t(b)] = false;
            mouseUp_[size_t(b)] = true;
        }
    std::vector<int64_t> sources;
    for (const Finger& f : fingers_)
        sources.push_back(f.source);
    for (int64_t s : sources)
        FingerUp(s, nullptr, true);
}

bool InputState::AnyKey() const {
    // The down edge is checked too, since a key pressed and released within one frame is no longer
    // held.
    return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; }) || AnyKeyDown();
}

bool InputState::AnyKeyDown() const {
    return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; });
}

int InputState::GamepadCount() const {
    return int(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.connected; }));
}

float InputState::GamepadAxisValue(int pad, GamepadAxis axis) const {
    int a = int(axis);
    // A disconnected or out-of-range pad reads as centred, so callers need not check the
    // connection first.
    if (!GamepadConnected(pad) || a < 0 || a >= int(GamepadAxis::Count)) return 0;
    return pads_[size_t(pad)].axes[size_t(a)];
}

bool InputState::PadFlag(int pad, portolan::GamepadButton b, int which) const {
    int i = int(b);
    if (!GamepadConnected(pad) || i < 0 || i >= int(GamepadButton::Count)) return false;
    return pads_[size_t(pad)].buttons[size_t(which)][size_t(i)];
}

} // namespace portolan
