#pragma once

namespace portolan {

/// What the speed-boost button shows; the numbers are the game's shared ones.
enum class SpeedBoostState {
    CannotUse = 0,
    NotBoughtCanUse = 1,
    BoughtAndCanUseAndNotActive = 2,
    BoughtAndCanUseAndActive = 3,
};

} // namespace portolan
