/*
 * Grades and finishes a docking, keeping its state in the LevelManager it refers to.
 * CheckParkingResult stores the latest report of the berth and the angle of the latest correct
 * one; DropTheAnchor stops the ship, turns those values into stars and schedules the completion;
 * LevelComplete gives the view back to the active camera and shows the result. The last two return
 * early when there is no player state, and DropTheAnchor also when there is no ship.
 */
#include "core/berth_outcome.h"

#include <optional>

#include "cameras/camera_manager.h"
#include "core/level_manager.h"
#include "core/sailing_start_up.h"
#include "harbor/boat_visual.h"
#include "input/generic_input.h"
#include "platform/render/camera.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "ui/hud/in_game_interface.h"
#include "world/ports_manager.h"

namespace portolan {

int BerthOutcome::StarsFor(DockingMode mode, ParkingResult result, float angle, int previous) {
    if (mode == DockingMode::Autodocking) return 0;
    switch (result) {
    case ParkingResult::OnParking:
    case ParkingResult::WrongWay:
        return 3;
    case ParkingResult::Correct:
        // The limit is inclusive: 12 degrees earns five stars, 12.5 earns four.
        return angle <= kFiveStarAngle ? 5 : 4;
    case ParkingResult::Outside:
        break;
    }
    return previous;
}

void BerthOutcome::CheckParkingResult(ParkingResult result, float angle) {
    LevelManager& level = level_;
    if (level.levelComplete || level.isPaused) return;
    level.parkingResult = result;
    // A later report of another kind leaves this angle as it was; StarsFor reads it only for
    // Correct.
    if (result == ParkingResult::Correct) level.parkingAngle = angle;
    GameStatusTracker* status = level.GameStatus();
    InGameInterface* display = level.parts_.inGameInterface.Get();
    if (display) {
        if (result == ParkingResult::Outside)
            display->SetAncoraButton(false);
        else if (status && status->ActiveMission())
            display->SetAncoraButton(true);
    }
    if (level.tutorialIsActive && result == ParkingResult::Correct && status &&
        status->CanShow(ShowOneTime::TutorialAnchor)) {
        level.GamePause();
        level.StopBoat();
        level.OpenDisplayPopup(PopupNames::TutorialAnchor);
        status->MarkAsSeen(ShowOneTime::TutorialAnchor);
        if (display) {
            display->SetAncoraButton(false);
            display->EnableMainEngine();
        }
    }
}

void BerthOutcome::DropTheAnchor() {
    LevelManager& level = level_;
    SailingParts& parts = level.parts_;
    GameStatusTracker* status = level.GameStatus();
    BoatEngine* ship = parts.boatEngine.Get();
    if (!status || !ship) return;
    EnableActiveCamera(parts.cameraManager.Get(), false); // the ship's drop-anchor camera takes over
    // If the stored name matches no port, the port steps below are skipped, yet the ship still
    // stops, anchors and is graded.
    std::optional<AllPorts> destination = Parse<AllPorts>(status->GetDestinationPort());
    PortsManager* ports = parts.portsManager.Get();
    if (destination) status->SetCurrentPort(std::string(ToString(*destination)));
    if (destination && ports) ports->DestroyParkingSpot(*destination);
    if (parts.userInput) parts.userInput->SetAccelerationToIdle();
    ship->FreezeBoat();
    if (destination && ports) PlaceBoatAtSpot(ship, ports->GetParkingTransform(*destination), true, 0);
    ship->PauseBoat();
    level.StopBoat();
    ship->DropAnchor();
    // The old star count goes in as the value to keep when the last report was Outside.
    level.starNumberFromParking =
        StarsFor(level.dockingMode, level.parkingResult, level.parkingAngle, level.starNumberFromParking);
    if (parts.inGameInterface) parts.inGameInterface->SetAncoraButton(false);
    // A second anchor drop within the delay restarts the wait, so one completion is pending at a
    // time.
    level.CancelInvoke("LevelComplete");
    level.Invoke([&level] { level.LevelComplete(); }, kCompleteDelay, "LevelComplete");
}

void BerthOutcome::LevelComplete() {
    LevelManager& level = level_;
    if (level.levelComplete) return;
    GameStatusTracker* status = level.GameStatus();
    if (!status) return;
    SailingParts& parts = level.parts_;
    if (parts.boatVisuals && parts.boatVisuals->anchorCamera) parts.boatVisuals->anchorCamera->SetEnabled(false);
    EnableActiveCamera(parts.cameraManager.Get(), true);
    // This path returns before levelComplete is set, so the job stays open until LevelComplete is
    // called again.
    if (status->CanShow(ShowOneTime::TutorialLicense)) {
        level.OpenDisplayPopup(PopupNames::TutorialLicense);
        status->MarkAsSeen(ShowOneTime::TutorialLicense);
        return;
    }
    // From here on a repeated call returns at the top, and CheckParkingResult ignores the berth's
    // reports.
    level.levelComplete = true;
    level.RemoveRadarDestination();
    level.ShowCargo(false);
    if (parts.inGameInterface)
        parts.inGameInterface->LevelComplete();
    else
        level.OpenDisplayPopup(PopupNames::LevelCompletePopup);
    if (parts.boatEngine) parts.boatEngine->LiftAnchor();
    level.tutorialIsActive = false;
}

} // namespace portolan
