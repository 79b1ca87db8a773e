/*
 * Connects the static Input API to one shared InputSystem that lives for the whole program. At
 * each frame start the system collects raw events from the installed backend and passes them to
 * its InputState, which works out held states, edges and touches. The query functions only read
 * that state through InputGlobals(), so their answers stay the same from one BeginFrame to the
 * next, while the few setters write straight into it. The system is created and registered with
 * the engine by the first Input call that needs it.
 */
#include "platform/input/input.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_backend.h"
#include "platform/input/input_state.h"

namespace portolan {
namespace {

/// Feeds the frame state from the installed backend at the start of every frame.
class InputSystem final : public EngineSystem {
public:
    void BeginFrame() override {
        // Backends append to the list, so it is emptied first or last frame's events would be
        // applied again.
        events_.clear();
        if (backend) backend->Poll(events_);
        // Runs even with no backend: an empty event list still clears the one-frame edges and
        // moves touches on a phase.
        state.BeginFrame(Time::RealtimeSinceStartup(), events_);
    }
    void OnReset() override { state.Clear(); }

    InputState state;
    InputBackend* backend = nullptr;

private:
    std::vector<InputEvent> events_;
};

// Never freed: backends and components may outlive any static destruction order.
InputSystem& System() {
    // The lambda runs once, on first use, so the system is added to the engine a single time.
    static InputSystem* system = [] {
        auto* s = new InputSystem();
        Engine::AddSystem(s);
        return s;
    }();
    return *system;
}

const InputState& InputGlobals() {
    return System().state;
}

} // namespace

InputBackend::~InputBackend() {
    // Detaches only if this backend is still the installed one, so destroying an old backend
    // leaves its replacement in place.
    if (Input::backend() == this) Input::SetBackend(nullptr);
}

void Input::SetBackend(InputBackend* backend) {
    System().backend = backend;
    // Overwrites any earlier SetMouseAsTouch choice; detaching with nullptr keeps the current
    // setting.
    if (backend) System().state.mouseAsTouch = backend->MouseAsTouchByDefault();
}

InputBackend* Input::backend() {
    return System().backend;
}

bool Input::GetKey(KeyCode key) {
    return InputGlobals().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return InputGlobals().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return InputGlobals().KeyUp(key);
}
bool Input::AnyKey() {
    return InputGlobals().AnyKey();
}
bool Input::AnyKeyDown() {
    return InputGlobals().AnyKeyDown();
}
bool Input::GetMouseButton(int button) {
    return InputGlobals().MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return InputGlobals().MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return InputGlobals().MouseButtonUp(button);
}
Vector2 Input::MousePosition() {
    return InputGlobals().mousePosition();
}
Vector2 Input::MouseScrollDelta() {
    return InputGlobals().scrollDelta();
}
int Input::TouchCount() {
    return int(InputGlobals().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& list = InputGlobals().touches();
    // The negative test comes first because the cast to size_t would turn -1 into a huge number.
    if (index < 0 || size_t(index) >= list.size()) {
        Touch none;
        // A default Touch has fingerId 0, which is a valid finger, so -1 marks the result as no
        // touch.
        none.fingerId = -1;
        none.tapCount = 0;
        return none;
    }
    return list[size_t(index)];
}

const std::vector<Touch>& Input::touches() {
    return InputGlobals().touches();
}
bool Input::mouseAsTouch() {
    return InputGlobals().mouseAsTouch;
}
void Input::SetMouseAsTouch(bool on) {
    System().state.mouseAsTouch = on;
}
Vector3 Input::Acceleration() {
    return InputGlobals().acceleration();
}
const std::string& Input::InputString() {
    return InputGlobals().inputString();
}
int Input::ScreenWidth() {
    return InputGlobals().screenWidth;
}
int Input::ScreenHeight() {
    return InputGlobals().screenHeight;
}

void Input::SetScreenSize(int width, int height) {
    // A rejected size leaves both old values in place, so width and height change together or not
    // at all.
    if (width <= 0 || height <= 0) {
        Log::Warning("Input: ignored screen size " + std::to_string(width) + " x " + std::to_string(height) + ".");
        return;
    }
    System().state.screenWidth = width;
    System().state.screenHeight = height;
}

int Input::GamepadCount() {
    return InputGlobals().GamepadCount();
}
bool Input::GamepadConnected(int pad) {
    return InputGlobals().GamepadConnected(pad);
}
float Input::GetGamepadAxis(int pad, GamepadAxis axis) {
    return InputGlobals().GamepadAxisValue(pad, axis);
}
bool Input::GetGamepadButton(int pad, GamepadButton button) {
    return InputGlobals().GamepadButton(pad, button);
}
bool Input::GetGamepadButtonDown(int pad, GamepadButton button) {
    return InputGlobals().GamepadButtonDown(pad, button);
}
bool Input::GetGamepadButtonUp(int pad, GamepadButton button) {
    return InputGlobals().GamepadButtonUp(pad, button);
}

} // namespace portolan
