#pragma once

namespace portolan {

class GameStatusTracker;

/// The player state tracker of the running game (it lives on the application root), or nullptr
/// when none exists, as in tools and tests that run the ship alone.
GameStatusTracker* FindPlayerState();

} // namespace portolan
