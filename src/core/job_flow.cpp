/*
 * Connects the berth, service point and radar reports to the sailing controller, and applies to
 * the scene what taking or finishing a job changes. Start registers the controller as job host and
 * subscribes to three events, whose lambdas pass each report on; Stop undoes both. A service
 * report ends in one of the controller's popup methods, which pauses the ship and then calls back
 * into ResumeUnlessShown.
 */
#include "core/job_flow.h"

#include <string>

#include "core/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/radar/radar_manager.h"
#include "world/parking_script.h"
#include "world/service_point.h"
#include "world/xp_manager.h"

namespace portolan {

void JobFlow::Start(const GameStatusTracker& status) {
    GameObject& host = level_.gameObject();
    // A manager already on the controller's object is reused; either way its points are set again
    // from the saved ones.
    if (!host.GetComponent<XPManager>()) host.AddComponent<XPManager>();
    if (XPManager* xp = host.GetComponent<XPManager>()) xp->Initialize(status.MissionXP(), status.BonusXP());
    JobHost::Register(&level_);
    parking_ =
        ScopedSubscription<ParkingResult, float>(ParkingScript::onParking, [this](ParkingResult result, float angle) {
            level_.CheckParkingResult(result, angle);
        });
    service_ = ScopedSubscription<ServicesPointType>(ServicePoint::onServiceReached,
                                                     [this](ServicesPointType type) { ServiceReached(type); });
    approach_ = ScopedSubscription<>(RadarManager::onPortLimitReached, [this] { level_.OnPortLimitReached(); });
}

// The lambdas capture this object, so the subscriptions must be released before it goes away.
void JobFlow::Stop() {
    JobHost::Unregister(&level_);
    parking_.Reset();
    service_.Reset();
    approach_.Reset();
}

void JobFlow::ServiceReached(ServicesPointType type) {
    switch (type) {
    case ServicesPointType::Refuel:
        level_.RefuelBoat();
        break;
    case ServicesPointType::Repair:
        level_.RepairBoat();
        break;
    case ServicesPointType::SelectMission:
        level_.SelectMission();
        break;
    }
}

void JobFlow::ResumeUnlessShown(PopupNames popup) {
    GameObject* current = AssetsLoaderManager::CurrentPopUp();
    // The open popup is recognised by its object's name, which must therefore equal the text
    // ToString gives for the enum value.
    if (current && current->name() == ToString(popup)) return;
    Log::Info("LevelManager: no " + std::string(ToString(popup)) + " to open; sailing on.");
    level_.GameResume();
}

void JobFlow::JobTaken() {
    // Without a player state only the berth is skipped; the remaining steps still run.
    if (GameStatusTracker* status = level_.GameStatus()) level_.RefreshParkingSpots(status->GetDestinationPort());
    level_.SaveCheckpoint();
    level_.RefreshSelectMissionSpots();
    level_.ShowCargo(true);
}

void JobFlow::JobEnded() {
    if (SpeedBoostManager* boost = level_.GetSpeedBoostManager()) boost->RemoveSpeedBoost();
    level_.SaveCheckpoint();
    level_.RefreshSelectMissionSpots();
}

void JobFlow::WriteExperience(GameStatusTracker& status) const {
    if (const XPManager* xp = level_.gameObject().GetComponent<XPManager>()) {
        status.SetMissionXP(xp->missionXP);
        status.SetBonusXP(xp->bonusXP);
    }
}

} // namespace portolan
