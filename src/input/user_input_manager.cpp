/*
 * Polls Escape each frame and raises the back event once per press.
 */
#include "input/user_input_manager.h"

#include "platform/input/input.h"

namespace portolan {

void UserInputManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) TriggerBackButtonPressedEvent();
}

} // namespace portolan
