#pragma once
#include <functional>

#include "common/boat_types.h"

namespace portolan {

class GameStatusTracker;

/// The reward every screen gives for a confirmed share: the cruise ship Cruise_Ship_2, once.
/// Screens pass GrantShareReward as their share-completion action to FbFunctions::ShareOnFacebook,
/// which runs it only when a share is confirmed.
class ShareReward {
public:
    /// Makes the ownership record of a ship (the shipyard's, with the model's colours).
    using Purchaser = std::function<void(BoatName)>;
    /// If the player does not own Cruise_Ship_2: marks the share, has `purchase` add the ship (or,
    /// without one, adds a plain record: full fuel and hull, the yard's flag) and saves. True when
    /// the ship was given.
    static bool Grant(GameStatusTracker& status, const Purchaser& purchase = nullptr);
    /// Grant on the player state the lower modules find; false when there is none.
    static bool GrantToCurrentPlayer();
};

} // namespace portolan
