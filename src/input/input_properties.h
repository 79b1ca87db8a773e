#pragma once

namespace portolan {

/// The commands of one control scheme for one frame. The scheme owns it and hands out the same
/// object every frame, updated in place.
struct InputProperties {
    float turn = 0; ///< -1 full left ... +1 full right
    bool lightsOn = false;
    float accelerationEngineMainPercent = 0; ///< -1 ... +1, the sign is the direction of thrust
    float accelerationEngineFrontPercent = 0;
    float accelerationEngineBackPercent = 0;
};

} // namespace portolan
