/*
 * Translates SDL events into the engine's InputEvents. HandleEvent takes one SDL event at a time,
 * converts its codes, coordinates and units, and queues the result in pending_; Poll later moves
 * the whole queue into the frame being built. Devices keeps the opened controllers and
 * accelerometers and ties SDL's instance ids to the fixed pad slots the game sees. Controllers are
 * opened and closed as their events arrive, while accelerometers are opened once, in the
 * constructor.
 */
#include "platform/input/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace portolan {
namespace {

// Used for both init and quit: SDL counts subsystem use, so the two calls must name the same set.
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// Returns KeyCode::None for keys the game does not know, which HandleEvent then drops.
KeyCode MapKey(SDL_Keycode sym) {
    // Letters, digits and F keys are mapped by offset, so these runs must stay unbroken and in
    // order in KeyCode. SDLK_c is 2 past SDLK_a and gives KeyCode::C.
    if (sym >= SDLK_a && sym <= SDLK_z) return KeyCode(int(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape; // Android's back button is the game's back key
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_PLUS:
    case SDLK_EQUALS: // the plus key without shift on most layouts
    case SDLK_KP_PLUS:
        return KeyCode::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return KeyCode::Minus;
    default:
        return KeyCode::None;
    }
}

// A table is needed because SDL numbers the middle button before the right one, while the game has
// right as 1 and middle as 2. Other buttons give -1.
int MapMouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

// Gives -1 for controller buttons that have no GamepadButton, and the caller drops those events.
int MapPadButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return int(GamepadButton::A);
    case SDL_CONTROLLER_BUTTON_B:
        return int(GamepadButton::B);
    case SDL_CONTROLLER_BUTTON_X:
        return int(GamepadButton::X);
    case SDL_CONTROLLER_BUTTON_Y:
        return int(GamepadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK:
        return int(GamepadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return int(GamepadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START:
        return int(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return int(GamepadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return int(GamepadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return int(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return int(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return int(GamepadButton::DPadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return int(GamepadButton::DPadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return int(GamepadButton::DPadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return int(GamepadButton::DPadRight);
    default:
        return -1;
    }
}

// SDL sticks report up as negative; the game reads up as positive.
float AxisValue(Uint8 axis, Sint16 raw) {
    // The raw range is uneven: -32768 / 32767 falls just below -1, so the result is clamped.
    float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    // A stick pushed halfway up reports about -16384, or -0.5, and becomes 0.5 here.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) v = std::max(v, 0.0f);
    return v;
}

// Window coordinates (origin top-left) to pixels from the bottom-left.
Vector2 FromWindow(float x, float y) {
    // With a screen height of 720, a window y of 100 becomes 620.
    return {x, float(Input::ScreenHeight()) - y};
}

} // namespace

// The SDL devices this backend has opened and must close. A controller's index in pads is the pad
// number the game uses, and it stays the same while the controller is connected.
struct SdlInputBackend::Devices {
    bool subsystems = false;
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
    };
    Pad pads[Input::MaxGamepads];
    std::vector<SDL_Sensor*> accelerometers;

    // Finds the slot of an open controller by its SDL instance id, or -1. The controller test
    // keeps empty slots from matching.
    int SlotOf(SDL_JoystickID instance) const {
        for (int i = 0; i < Input::MaxGamepads; ++i)
            if (pads[i].controller && pads[i].instance == instance) return i;
        return -1;
    }
    // Sensor events carry an instance id, not the device index used to open the sensor, so ids are
    // compared.
    bool IsAccelerometer(SDL_SensorID instance) const {
        return std::any_of(accelerometers.begin(), accelerometers.end(),
                           [&](SDL_Sensor* s) { return SDL_SensorGetInstanceID(s) == instance; });
    }
};

SdlInputBackend::SdlInputBackend() : devices_(std::make_unique<Devices>()) {
    // A failure here is not fatal: keyboard, mouse and touch events are still translated. The
    // subsystems flag stays false, so controller arrivals are ignored and the destructor skips the
    // quit call.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Warning(std::string("Input: no game controllers or sensors: ") + SDL_GetError());
        return;
    }
    devices_->subsystems = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        // A sensor that cannot be opened is skipped, and its readings are not reported.
        if (SDL_Sensor* s = SDL_SensorOpen(i)) devices_->accelerometers.push_back(s);
    }
    // Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED events.
}

SdlInputBackend::~SdlInputBackend() {
    // Devices are closed before the subsystems that own them are shut down.
    for (auto& pad : devices_->pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    for (SDL_Sensor* s : devices_->accelerometers)
        SDL_SensorClose(s);
    if (devices_->subsystems) SDL_QuitSubSystem(kSubsystems);
}

void SdlInputBackend::Poll(std::vector<InputEvent>& events) {
    // Events leave in the order HandleEvent queued them, which the down and up edges depend on.
    // Clearing the queue afterwards makes sure each is delivered once.
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void SdlInputBackend::HandleEvent(const SDL_Event& ev) {
    using T = InputEvent::Type;
    InputEvent e;
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, so holding a key gives one KeyDown; repeated characters still
        // arrive as text events.
        if (ev.key.repeat) return;
        e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
        e.key = MapKey(ev.key.keysym.sym);
        if (e.key == KeyCode::None) return;
        break;
    case SDL_TEXTINPUT:
        e.type = T::Text;
        e.text = ev.text.text;
        break;
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) return; // SDL's copy of a finger
        e.type = T::MouseMove;
        e.position = FromWindow(float(ev.motion.x), float(ev.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Without this a finger would also press the left mouse button.
        if (ev.button.which == SDL_TOUCH_MOUSEID) return;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseButtonDown : T::MouseButtonUp;
        e.button = MapMouseButton(ev.button.button);
        if (e.button < 0) return;
        e.position = FromWindow(float(ev.button.x), float(ev.button.y));
        break;
    case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
        // With flipped (natural) scrolling SDL reports the opposite sign, so a y of -1 is turned
        // back into 1.
        float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.type = T::MouseWheel;
        e.position = Vector2(ev.wheel.preciseX, ev.wheel.preciseY) * flip;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // On a 1280 x 720 screen a finger at (0.25, 0.25) lands at (320, 540), as y is turned over
        // to count from the bottom.
        e.type = ev.type == SDL_FINGERDOWN ? T::FingerDown : ev.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
        e.finger = int64_t(ev.tfinger.fingerId);
        // Finger positions are 0 ... 1 across the window.
        e.position = {ev.tfinger.x * float(Input::ScreenWidth()), (1.0f - ev.tfinger.y) * float(Input::ScreenHeight())};
        break;
    case SDL_SENSORUPDATE:
        if (!devices_->IsAccelerometer(ev.sensor.which)) return;
        // SDL reports the push that holds the device up (m/s²); the game reads gravity in g.
        e.type = T::Acceleration;
        // A device lying flat, screen up, reads about +9.8 on z from SDL, which becomes -1:
        // gravity pulls away from the user.
        e.acceleration =
            Vector3(ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
        break;
    case SDL_CONTROLLERDEVICEADDED: {
        if (!devices_->subsystems) return;
        // For an added controller, which is a device index; in the removal, axis and button events
        // it is an instance id. The id is therefore looked up once the controller is open.
        SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
        if (!gc) {
            Log::Warning(std::string("Input: cannot open a game controller: ") + SDL_GetError());
            return;
        }
        SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        if (devices_->SlotOf(instance) >= 0) {
            SDL_GameControllerClose(gc); // already open: SDL opens by reference count
            return;
        }
        int slot = -1;
        // Takes the lowest free slot: if pads 0 and 1 are connected and 0 is unplugged, the next
        // controller becomes pad 0 and pad 1 keeps its number.
        for (int i = 0; i < Input::MaxGamepads && slot < 0; ++i)
            if (!devices_->pads[i].controller) slot = i;
        if (slot < 0) {
            Log::Warning("Input: more than " + std::to_string(Input::MaxGamepads) +
                         " game controllers; one is ignored.");
            SDL_GameControllerClose(gc);
            return;
        }
        devices_->pads[slot] = {gc, instance};
        e.type = T::GamepadAdded;
        e.pad = slot;
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        int slot = devices_->SlotOf(ev.cdevice.which);
        // True for a controller that was never given a slot, such as one turned away when all were
        // full.
        if (slot < 0) return;
        SDL_GameControllerClose(devices_->pads[slot].controller);
        // Emptying the slot makes it free for the next controller.
        devices_->pads[slot] = {};
        e.type = T::GamepadRemoved;
        e.pad = slot;
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        e.pad = devices_->SlotOf(ev.caxis.which);
        // The upper bound drops axes the game has no name for.
        if (e.pad < 0 || ev.caxis.axis >= int(GamepadAxis::Count)) return;
        e.type = T::GamepadAxisMoved;
        e.axis = ev.caxis.axis; // SDL's axis order is the game's
        e.value = AxisValue(ev.caxis.axis, ev.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        e.pad = devices_->SlotOf(ev.cbutton.which);
        e.button = MapPadButton(ev.cbutton.button);
        // Drops buttons of controllers without a slot as well as unmapped buttons.
        if (e.pad < 0 || e.button < 0) return;
        e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp;
        break;
    case SDL_WINDOWEVENT:
        // Other window events are ignored; losing focus is passed on so that InputState can
        // release held keys, mouse buttons and touches.
        if (ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
        e.type = T::FocusLost;
        break;
    default:
        return;
    }
    // Only translated events get here; the cases with nothing to report have already returned.
    pending_.push_back(std::move(e));
}

} // namespace portolan
