#pragma once

namespace portolan {

class GameStatusTracker;

/// The reward every screen gives for a confirmed share: the cruise ship Cruise_Ship_2, once.
/// Screens pass GrantShareReward as their share-completion action to FbFunctions::ShareOnFacebook,
/// which runs it only when a share is confirmed.
class ShareReward {
public:
    /// If the player does not own Cruise_Ship_2: marks the share, adds the ship (full fuel and hull,
    /// the yard's flag) and saves. True when the ship was given.
    static bool Grant(GameStatusTracker& status);
    /// Grant on the player state the lower modules find; false when there is none.
    static bool GrantToCurrentPlayer();
};

} // namespace portolan
