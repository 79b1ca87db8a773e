#include "core/slow_timers.h"

#include <string>

#include "core/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "ship/boat_engine.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"

namespace portolan {

void SlowTimers::Run(float dt) {
    if (updatePortsTimeElapsed.Tick(dt)) UpdatePortsAndBoost();
    if (checkIfBoatIsInShallowWaters.Tick(dt) && level_.parts_.boatEngine->BoatIsInShallowWaters())
        level_.ShowRedMessage("ShallowWater", 100, false);
    if (elapsedTimeRadioVoice.Tick(dt, level_.timeRadioVoice) && level_.dockingMode == DockingMode::None &&
        level_.GameStatus()->ActiveMission())
        PlayRadioChatter();
}

void SlowTimers::UpdatePortsAndBoost() {
    level_.UpdatePorts();
    const BoatEngine& ship = *level_.parts_.boatEngine;
    SpeedBoostManager& boost = *level_.parts_.speedBoostManager;
    // A boost needs open water: no obstacle in any direction, no port close, no docking help.
    bool allowed = ship.BoatIsInCollision() && !boost.PortIsClose() &&
                   level_.GameStatus()->DockingMode() == DockingMode::None && ship.GetBoatLife() > 0 &&
                   ship.GetBoatFuel() > 0;
    boost.SetCanUseSpeedBoost(allowed);
}

void SlowTimers::PlayRadioChatter() {
    // There is no sound manager to play "AreaDocking_<voice>" yet; the pick still draws from the
    // game's one random source, so runs stay reproducible when it arrives.
    int voice = Random::Range(1, 5);
    Log::Info("LevelManager: radio AreaDocking_" + std::to_string(voice));
}

} // namespace portolan
