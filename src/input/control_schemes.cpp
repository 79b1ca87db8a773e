/*
 * Turns an input option into the matching control scheme component, added to the holder but not
 * yet initialized, so InitializeInput still has to be called on the result.
 */
#include "input/control_schemes.h"

#include <string>

#include "input/arrows_input.h"
#include "input/gamepad_input.h"
#include "input/keyboard_input.h"
#include "input/tilt_input.h"
#include "input/wheel_input.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace portolan {

GenericInput* CreateControlScheme(GameObject& holder, InputOptions option) {
    switch (option) {
    case InputOptions::Keyboard:
        return holder.AddComponent<KeyboardInput>();
    case InputOptions::Wheel:
        return holder.AddComponent<WheelInput>();
    case InputOptions::Arrows:
        return holder.AddComponent<ArrowsInput>();
    case InputOptions::Tilt:
        return holder.AddComponent<TiltInput>();
    case InputOptions::Gamepad:
        return holder.AddComponent<GamepadInput>();
    }
    // Reached when option holds a number outside the listed cases, such as one cast from an
    // integer; the caller still gets a usable scheme.
    Log::Warning("CreateControlScheme: unknown input option " + std::to_string(int(option)) + "; using the keyboard.");
    return holder.AddComponent<KeyboardInput>();
}

} // namespace portolan
