#pragma once
#include <optional>

#include "platform/math/vector.h"
#include "state/serializable_transform.h"

namespace portolan {

class GameStatusTracker;

/// Where a voyage stands, as the sailing scene hands it to the player state: the ship, the world
/// map under it, the engine commands and the consumables. A piece the scene does not have (no map,
/// no control scheme, no boost yet) stays empty and keeps the value already saved.
struct VoyageCheckpoint {
    double realGameTime = 0; ///< seconds spent sailing, paused time included
    SerializableTransform boat;
    std::optional<SerializableTransform> map;
    struct Commands {
        float main = 0, front = 0, back = 0;
    };
    std::optional<Commands> commands;
    Vector3 velocity;
    float rpm = 0;
    std::optional<bool> speedBoost;
    float fuel = 0;
    float life = 0;
    bool lights = false;
};

/// Writes the checkpoint into the player state and saves both files (a checkpoint is one of the
/// explicit save points, so it saves only what changed: not forced).
void WriteVoyageCheckpoint(GameStatusTracker& status, const VoyageCheckpoint& checkpoint);

} // namespace portolan
