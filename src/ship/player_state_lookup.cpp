#include "ship/player_state_lookup.h"

#include "platform/core/game_object.h"
#include "state/game_status_tracker.h"

namespace portolan {

GameStatusTracker* FindPlayerState() { return FindObjectOfType<GameStatusTracker>(true); }

} // namespace portolan
