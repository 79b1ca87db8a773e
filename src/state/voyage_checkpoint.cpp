/*
 * Copies a voyage snapshot into the player state through the tracker's setters and then asks for a
 * save. Optional parts are tested one by one, so an absent part leaves its stored value alone.
 */
#include "state/voyage_checkpoint.h"

#include "state/game_status_tracker.h"

namespace portolan {

void WriteVoyageCheckpoint(GameStatusTracker& status, const VoyageCheckpoint& checkpoint) {
    status.SetRealGameTime(GameStatusTracker::Seconds(checkpoint.realGameTime));
    status.SetBoatSerializableTransform(checkpoint.boat);
    if (checkpoint.map) status.SetMapSerializableTransform(*checkpoint.map);
    if (checkpoint.commands) {
        status.SetMainAcceleration(checkpoint.commands->main);
        status.SetFrontAcceleration(checkpoint.commands->front);
        status.SetBackAcceleration(checkpoint.commands->back);
    }
    status.SetBoatVelocity(checkpoint.velocity);
    status.SetBoatRPM(checkpoint.rpm);
    if (checkpoint.speedBoost) status.SetBoatSpeedBoost(*checkpoint.speedBoost);
    status.SetBoatFuel(checkpoint.fuel);
    status.SetBoatLife(checkpoint.life);
    status.SetBoatLights(checkpoint.lights);
    // One save after all the setters, so that ship, engines and consumables are written as of the
    // same moment.
    status.SaveGameStatus(false);
}

} // namespace portolan
