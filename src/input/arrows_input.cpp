/*
 * Steers from two on-screen buttons: press and release events set flags, and Advance turns the
 * held flags into helm movement before the base class takes its own step.
 */
#include "input/arrows_input.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace portolan {

void ArrowsInput::Pressed(GameObject* button, int id) {
    GenericInput::Pressed(button, id);
    if (!button) return;
    if (button->name() == "TurnLeft") turnLeft = true;
    if (button->name() == "TurnRight") turnRight = true;
}

void ArrowsInput::Released(GameObject* button, int id) {
    GenericInput::Released(button, id);
    if (!button) return;
    if (button->name() == "TurnLeft") turnLeft = false;
    if (button->name() == "TurnRight") turnRight = false;
}

void ArrowsInput::Advance(float dt) {
    if (initialized) {
        float& turn = inputProperties.turn;
        if (turnLeft) turn = Capped(turn - turnSpeed * dt);
        if (turnRight) turn = Capped(turn + turnSpeed * dt);
        // Centring waits until the steering keys are idle too, or it would pull against a key held
        // without a button.
        if (!turnLeft && !turnRight && KeySteer() == 0) turn = TowardZero(turn, Time::FixedDeltaTime());
    }
    GenericInput::Advance(dt);
}

} // namespace portolan
