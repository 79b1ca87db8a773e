#include "ship/player_state_lookup.h"

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "state/game_status_tracker.h"

namespace portolan {

GameStatusTracker* FindPlayerState() {
    // The application root carries the tracker; tools and tests may hold one without a root.
    if (GameManager* root = FindObjectOfType<GameManager>(true))
        if (GameStatusTracker* status = root->GameStatus()) return status;
    return FindObjectOfType<GameStatusTracker>(true);
}

} // namespace portolan
