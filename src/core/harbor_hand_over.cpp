/*
 * Switches between the sailing world and the harbor by waiting for the screen framework's events.
 * Open leads to Activate and Close to Deactivate, each at the next middle of a transition;
 * StartPhotoMode leads to DeactivateForScreenshot and then, once an interface has loaded, to
 * PauseForScreenshot. The callbacks go through LevelManager, whose parts and current ship this
 * class reads and changes. On the way back, ChangeBoat compares the selected ship with the one
 * being sailed and settles any job that waited for another ship category.
 */
#include "core/harbor_hand_over.h"

#include <optional>

#include "audio/sound_loader_manager.h"
#include "cameras/camera_manager.h"
#include "core/level_manager.h"
#include "core/sailing_start_up.h"
#include "environment/water_manager.h"
#include "harbor/boat_visual.h"
#include "harbor/harbor_manager.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "ui/animator_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/make_screenshot.h"
#include "world/xp_manager.h"

namespace portolan {

void HarborHandOver::Open() {
    activate_ =
        ScopedSubscription<>(AssetsLoaderManager::onMiddleTransitionReached, [this] { level_.ActivateHarbor(); });
}

void HarborHandOver::Activate() {
    // The wait is for one transition only; left in place, the next transition's middle would open
    // the harbor again.
    activate_.Reset();
    SailingStartUp::ShowHarbor(true);
    ShowSailingShip(false);
    if (HarborManager* harbor = HarborManager::Instance()) {
        harbor->ShowHarbor(true);
        if (GameStatusTracker* status = level_.GameStatus()) harbor->InstantiateBoat(status->SelectedBoat(), true);
    }
    SoundLoaderManager::FadeInHarborLoop();
    if (level_.parts_.mapTerrain) level_.parts_.mapTerrain->SetActive(false);
    if (level_.parts_.waterManager) level_.parts_.waterManager->ShowWaterPlane(false);
    EnableActiveCamera(level_.parts_.cameraManager.Get(), false);
}

void HarborHandOver::Close() {
    // Two waits with separate ends: this one lasts until "ShowInterfaceAnimation" finishes,
    // ignoring other animations, while deactivate_ ends in Deactivate.
    animationDone_ = ScopedSubscription<const AnimatorStateInfo&>(
        AnimatorManager::onDoneAnimation,
        [this](const AnimatorStateInfo& state) { level_.InterfaceAnimationDone(state); });
    deactivate_ =
        ScopedSubscription<>(AssetsLoaderManager::onMiddleTransitionReached, [this] { level_.DeactivateHarbor(); });
}

void HarborHandOver::Deactivate() {
    SailingStartUp::ShowHarbor(false);
    ShowSailingShip(true);
    if (SoundLoaderManager* loader = SoundLoaderManager::Current()) loader->FadeOutLoop();
    if (level_.parts_.mapTerrain) level_.parts_.mapTerrain->SetActive(true);
    if (level_.parts_.waterManager) level_.parts_.waterManager->ShowWaterPlane(true);
    level_.startUp_.LoadInterface();
    // Runs before the camera is enabled, because a change of ship reloads the cameras through
    // LoadCameras.
    level_.ChangeBoat();
    EnableActiveCamera(level_.parts_.cameraManager.Get(), true);
    deactivate_.Reset();
}

void HarborHandOver::InterfaceAnimationDone(const AnimatorStateInfo& state) {
    if (state.IsName("ShowInterfaceAnimation")) animationDone_.Reset();
}

void HarborHandOver::StartPhotoMode() {
    screenshot_ = ScopedSubscription<>(AssetsLoaderManager::onMiddleTransitionReached,
                                       [this] { level_.DeActivateGarageCameraScreenshot(); });
}

void HarborHandOver::DeactivateForScreenshot() {
    level_.DeactivateHarbor();
    // BuildPhotoOverlays looks up "InGameInterface" by name, so the return to sailing has to come
    // first.
    BuildPhotoOverlays();
    screenshot_.Reset();
    interfaceLoaded_ =
        ScopedSubscription<>(AssetsLoaderManager::onInterfaceWasLoaded, [this] { level_.PauseForScreenshot(); });
}

void HarborHandOver::BuildPhotoOverlays() {
    GameObject* display = GameObject::Find("InGameInterface");
    if (!display) {
        Log::Error("LevelManager: no \"InGameInterface\" to put the photo overlays on.");
        return;
    }
    // Reuses a child of that name, so entering photo mode again does not stack a second overlay.
    // The result can be null, hence the tests below.
    auto overlay = [display](const char* name) -> GameObject* {
        if (Transform* existing = display->transform().Find(name)) return &existing->gameObject();
        return Resources::Instantiate(std::string(AssetsLoaderManager::kInterfacesPath) + name, &display->transform());
    };
    level_.MakeScreenshotInterface = overlay("MakeScreenshot");
    level_.ShareScreenshotInterface = overlay("ShareScreenshot");
    if (GameObject* share = level_.ShareScreenshotInterface.Get()) share->SetActive(false);
    if (GameObject* shutter = level_.MakeScreenshotInterface.Get()) {
        shutter->SetActive(true);
        level_.makeScreenshot = shutter->GetComponent<MakeScreenshot>();
    }
    level_.SetCameraNumberOnScreenshot(level_.CameraNumber());
}

void HarborHandOver::PauseForScreenshot() {
    interfaceLoaded_.Reset();
}

// Either part may be missing, and SetActive is called only on a real change, so repeating a call
// with the same value does nothing.
void HarborHandOver::ShowSailingShip(bool show) {
    // The harbor has its own water and its own model of the ship on the berth; the voyage's stay
    // where they are, out of sight, so the voyage resumes exactly as it was left.
    if (GameObject* water = level_.parts_.water.Get(); water && water->activeSelf() != show) water->SetActive(show);
    if (BoatVisual* visual = level_.parts_.boatVisuals.Get())
        if (visual->gameObject().activeSelf() != show) visual->gameObject().SetActive(show);
}

// The callbacks capture this object and reach into level_, so no wait may outlast the level.
void HarborHandOver::Drop() {
    activate_.Reset();
    deactivate_.Reset();
    screenshot_.Reset();
    interfaceLoaded_.Reset();
    animationDone_.Reset();
}

void HarborHandOver::ChangeBoat() {
    GameStatusTracker* status = level_.GameStatus();
    if (!status) return;
    BoatName selected = status->SelectedBoat();
    // The same ship is kept only while its engine exists; without one, even an unchanged selection
    // goes through the full reload below.
    if (level_.parts_.boatEngine && selected == level_.currentSelectedBoat) {
        if (status->missionCategoryMissing) {
            // A job waited for another ship category that did not come: the job list opens again.
            DropWaitingJob(*status);
            level_.SelectMission();
        }
        if (auto look = status->GetMyBoatVisualUpgrade(selected); look && level_.parts_.boatVisuals)
            level_.parts_.boatVisuals->UpdateVisualUpgrades(*look);
        return;
    }
    // Read before the swap overwrites it, since the comparison below needs the category of the
    // ship that was left.
    BoatCategory oldCategory = level_.currentSelectedBoatCategory;
    level_.startUp_.UnloadBoat();
    level_.LoadBoat();
    level_.currentSelectedBoat = selected;
    level_.currentSelectedBoatCategory = CategoryOf(selected);
    // No engine means the load failed, so jobs and cameras are left alone. The selection is
    // already recorded, but the engine test above makes the next call try again.
    if (!level_.parts_.boatEngine) {
        level_.initialized = false;
        return;
    }
    if (level_.currentSelectedBoatCategory != oldCategory) {
        // With a job waiting for category B, changing from a ship of category A to one of B takes
        // the job; changing from A to C drops it.
        if (status->missionCategoryMissing && status->boatCategoryMissing == level_.currentSelectedBoatCategory) {
            TakeWaitingJob(*status);
        } else {
            level_.SOSBoat(true);
            DropWaitingJob(*status);
            level_.IsRaining(false);
        }
    }
    level_.startUp_.LoadCameras(status);
    // Covers a job taken just above as well as one that was already running: both need their port
    // and cargo set up for the new ship.
    if (status->ActiveMission()) {
        level_.RefreshParkingSpots(status->GetDestinationPort());
        level_.ShowCargo(true);
    }
}

void HarborHandOver::TakeWaitingJob(GameStatusTracker& status) {
    // A copy, because DropWaitingJob resets the optional that holds the job.
    const MissionInfo job = *status.missionCategoryMissing;
    DropWaitingJob(status);
    status.SaveMission(true, job.portName, job.prize, job.distance);
    // Experience as when a job is taken at the board.
    if (XPManager* xp = level_.gameObject().GetComponent<XPManager>()) {
        // Works out missionXP and bonusXP from the distance, so it must run before they are read.
        xp->SetFromDistance(job.distance);
        status.SetMissionXP(xp->missionXP);
        status.SetBonusXP(xp->bonusXP);
    }
    level_.JobTaken();
    // Saved last, so that the job and its experience are written together.
    status.SaveGameStatus(false);
}

void HarborHandOver::DropWaitingJob(GameStatusTracker& status) {
    status.missionCategoryMissing.reset();
    status.buyBoatCategoryMissing = false;
}

} // namespace portolan
