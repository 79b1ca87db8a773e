#pragma once
#include "input/generic_input.h"

namespace portolan {

/// Two on-screen turn buttons, "TurnLeft" and "TurnRight".
class ArrowsInput : public GenericInput {
public:
    void Pressed(GameObject* button, int id) override;
    void Released(GameObject* button, int id) override;
    void Advance(float dt) override;
};

} // namespace portolan
