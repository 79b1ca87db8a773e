/*
 * Copies the state of the running voyage into one plain value, reading the ship, the map, the
 * control scheme and the boost manager through the shared parts. The ship is the one required
 * piece; a missing map, scheme or boost manager leaves its field at the default.
 */
#include "core/sailing_checkpoint.h"

#include "core/sailing_start_up.h"
#include "input/generic_input.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "ship/speed_boost_manager.h"

namespace portolan {

std::optional<VoyageCheckpoint> CaptureVoyageCheckpoint(const SailingParts& parts, double realGameTime) {
    const BoatEngine* ship = parts.boatEngine.Get();
    if (!ship) return std::nullopt;
    VoyageCheckpoint checkpoint;
    checkpoint.realGameTime = realGameTime;
    checkpoint.boat = SerializableTransform(ship->transform());
    if (parts.mapTerrain) checkpoint.map = SerializableTransform(parts.mapTerrain->transform());
    // The three throttle commands come from the control scheme, not from the engine, and are
    // stored in the order main, front, back.
    if (const GenericInput* input = parts.userInput.Get())
        checkpoint.commands = {input->GetMainAcceleration(), input->GetFrontAcceleration(),
                               input->GetBackAcceleration()};
    checkpoint.velocity = ship->Velocity();
    checkpoint.rpm = ship->GetBoatRPM();
    if (parts.speedBoostManager) checkpoint.speedBoost = parts.speedBoostManager->HasSpeedBoost();
    checkpoint.fuel = ship->GetBoatFuel();
    checkpoint.life = ship->GetBoatLife();
    checkpoint.lights = ship->GetLightStatus();
    return checkpoint;
}

} // namespace portolan
