/*
 * Moves the ship by teleport and then brings the rest of the game into line with its new place.
 * Both ways look up a target spot through the ports manager, place the ship on or beside it, and
 * refresh ports and camera through the controller. Only the rescue changes the current port and
 * saves a checkpoint.
 */
#include "core/ship_rescue.h"

#include <optional>
#include <string>

#include "cameras/camera_manager.h"
#include "core/level_manager.h"
#include "core/sailing_start_up.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "world/ports_manager.h"

namespace portolan {

void ShipRescue::SOSBoat(bool categoryWasChanged) {
    LevelManager& level = level_;
    SailingParts& parts = level.parts_;
    level.GamePause();
    level.StopBoat();
    GameStatusTracker* status = level.GameStatus();
    PortsManager* ports = parts.portsManager.Get();
    BoatEngine* ship = parts.boatEngine.Get();
    if (!status || !ship || !ports) return;
    // Refreshed from the ship's position first, so that the closest-spot queries below answer for
    // where it lies now.
    ports->UpdatePorts(ship->transform().position());
    Transform* target = categoryWasChanged ? ports->GetClosestParkingTransform() : ports->GetClosestSOSTransform();
    if (!target) {
        Log::Error("LevelManager: no port to rescue the ship to.");
        return;
    }
    // The job, its boost and the visible cargo belonged to the old category, so they are dropped
    // together; the port and numbers passed with false are mere fillers.
    if (categoryWasChanged) {
        status->SaveMission(false, AllPorts::Alexandria, 0, 0);
        if (parts.speedBoostManager) parts.speedBoostManager->RemoveSpeedBoost();
        level.ShowCargo(false);
    }
    PlaceBoatAtSpot(ship, target, true, 0);
    ship->BoatSOS();
    // The spot objects are named "<Port>_<Spot>"; the port is the part before the first "_".
    const std::string& spotName = target->gameObject().name();
    // "Alexandria_SOS" gives "Alexandria"; a name without "_" is taken whole.
    std::string portName = spotName.substr(0, spotName.find('_'));
    status->SetCurrentPort(portName);
    if (parts.speedBoostManager) parts.speedBoostManager->SetCanUseSpeedBoost(false);
    status->SetDockingMode(DockingMode::None);
    level.RemoveRadarDestination();
    level.RefreshSelectMissionSpots();
    level.RefreshParkingSpots(portName);
    if (parts.cameraManager) parts.cameraManager->SetCameraPosition();
    level.UpdatePorts();
    // Saved last, so that the checkpoint holds the new position and port.
    level.SaveCheckpoint();
}

void ShipRescue::SkipToDestination() {
    LevelManager& level = level_;
    SailingParts& parts = level.parts_;
    GameStatusTracker* status = level.GameStatus();
    if (!status || !parts.boatEngine) return;
    std::optional<AllPorts> destination = Parse<AllPorts>(status->GetDestinationPort());
    PortsManager* ports = parts.portsManager.Get();
    Transform* berth = destination && ports ? ports->GetParkingTransform(*destination) : nullptr;
    if (!berth) {
        Log::Warning("LevelManager: no destination to skip to.");
        return;
    }
    // The minus sign puts the ship on the berth's left: for a berth at x 100 with heading 0, it
    // lands at x 95.
    PlaceBoatAtSpot(parts.boatEngine.Get(), berth, true, -kSkipSideOffset);
    level.UpdatePorts();
    if (parts.cameraManager) parts.cameraManager->SetCameraAtStart(90);
    level.PlaceWaterAtBoat();
    level.StopBoat();
}

} // namespace portolan
