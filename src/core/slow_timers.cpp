/*
 * Spreads work that need not run every frame over separate timers, all advanced by one call with
 * the frame time. The ship and the boost manager must be loaded while it runs, since they are used
 * without a test.
 */
#include "core/slow_timers.h"

#include <optional>
#include <string>

#include "audio/boat_sounds.h"
#include "common/enum_names.h"
#include "core/level_manager.h"
#include "platform/core/random.h"
#include "ship/boat_engine.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "ui/ui_sounds.h"

namespace portolan {

// Tick stands first in each condition, so a timer keeps advancing even when the other conditions
// fail. The radio's interval is read from the controller at each call and can therefore change
// between messages.
void SlowTimers::Run(float dt) {
    if (updatePortsTimeElapsed.Tick(dt)) UpdatePortsAndBoost();
    if (checkIfBoatIsInShallowWaters.Tick(dt) && level_.parts_.boatEngine->BoatIsInShallowWaters())
        level_.ShowRedMessage("ShallowWater", 100, false);
    if (elapsedTimeRadioVoice.Tick(dt, level_.timeRadioVoice) && level_.dockingMode == DockingMode::None &&
        level_.GameStatus()->ActiveMission())
        PlayRadioChatter();
    if (portWavesTimer.Tick(dt))
        if (BoatSounds* sounds = level_.ShipSounds()) sounds->ChangeAmbientPortWawesAudioClip(level_.IsRainingNow());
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
    // A number with no matching sound name simply plays nothing.
    int voice = Random::Range(1, 5);
    if (std::optional<SoundNames> sound = Parse<SoundNames>("AreaDocking_" + std::to_string(voice)))
        UiSounds::Play(*sound);
}

} // namespace portolan
