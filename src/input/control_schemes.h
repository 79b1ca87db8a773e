#pragma once
#include "common/state_enums.h"

namespace portolan {

class GameObject;
class GenericInput;

/// Adds the control scheme of `option` to `holder`; an unknown option logs and gives the keyboard.
GenericInput* CreateControlScheme(GameObject& holder, InputOptions option);

} // namespace portolan
