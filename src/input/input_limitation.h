#pragma once

namespace portolan {

/// How far the engines may push in each direction, as the land probe found it (1 free, 0 blocked).
struct InputLimitation {
    float frontPower = 1;
    float backPower = 1;
    float leftPower = 1;
    float rightPower = 1;
    bool shallowWaters = false;
    float distanceToLand = 1; ///< metres to the last land hit; the probe writes 10000 when nothing is hit
};

} // namespace portolan
