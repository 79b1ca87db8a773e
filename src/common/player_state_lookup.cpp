/*
 * Keeps one lookup function per source in a table indexed by the enum value, and asks them in that
 * order until one returns a tracker.
 */
#include "common/player_state_lookup.h"

#include <array>

namespace portolan {
namespace {

std::array<PlayerStateLookup, 2> g_lookups{};

} // namespace

void RegisterPlayerStateLookup(PlayerStateSource source, PlayerStateLookup lookup) {
    g_lookups[static_cast<std::size_t>(source)] = lookup;
}

GameStatusTracker* FindPlayerState() {
    for (PlayerStateLookup lookup : g_lookups)
        if (lookup)
            if (GameStatusTracker* status = lookup()) return status;
    return nullptr;
}

} // namespace portolan
