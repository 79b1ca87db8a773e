#pragma once
#include "state/voyage_checkpoint.h"

namespace portolan {

struct SailingParts;

/// Where the voyage stands now: the ship, the world map, the control scheme's commands and the
/// boost, as the player state keeps them for the next start. Null without a ship.
std::optional<VoyageCheckpoint> CaptureVoyageCheckpoint(const SailingParts& parts, double realGameTime);

} // namespace portolan
