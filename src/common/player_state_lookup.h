#pragma once

namespace portolan {

class GameStatusTracker;

/// Where a player state tracker can be found. The modules that own one register how to find it,
/// so that the modules below them can ask without knowing the application root.
enum class PlayerStateSource {
    Root = 0,       ///< the tracker on the application root (registered by the root)
    AnyTracker = 1, ///< any tracker in the loaded scenes (registered by the tracker itself)
};

using PlayerStateLookup = GameStatusTracker* (*)();

/// Sets the lookup of one source; nullptr removes it.
void RegisterPlayerStateLookup(PlayerStateSource source, PlayerStateLookup lookup);

/// The player state tracker of the running game (it lives on the application root), or nullptr
/// when none exists, as in tools and tests that run the ship alone. Asks the root first.
GameStatusTracker* FindPlayerState();

} // namespace portolan
