/*
 * Turns port objects into places where the player's ship can call. Decorators put the component on
 * templates. Once enabled, a repeating timer tests a physics sphere for anything on the boat layer
 * and hands the answer to Visit. Visit acts on the change from outside to inside: it reads the
 * port from the object's name, stores it in the game status and then raises the event. wasActive
 * carries the visit from one check to the next.
 */
#include "world/service_point.h"

#include <random>

#include "common/player_state_lookup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "state/game_status_tracker.h"
#include "world/building_templates.h"
#include "world/parking_script.h"

namespace portolan {

void ServicePoint::InstallOnTemplates() {
    BuildingTemplates::servicePointDecorator = [](GameObject& go, BuildingTemplates::ServiceKind kind) {
        auto* point = go.AddComponent<ServicePoint>();
        // The cast keeps the number, so both enums must give the same value to the same kind.
        point->type = ServicesPointType(int(kind));
        // Sized to the drawings: the job board's ring and the buoys' mooring circle.
        point->sphereRadius = kind == BuildingTemplates::ServiceKind::SelectMission
                                  ? BuildingTemplates::kSelectMissionRadius
                                  : BuildingTemplates::kBuoyRadius;
    };
    BuildingTemplates::parkingSpotDecorator = [](GameObject& go) { go.AddComponent<ParkingScript>(); };
}

std::optional<AllPorts> ServicePoint::PortFromName(std::string_view objectName) {
    const size_t first = objectName.find('_');
    if (first == std::string_view::npos) {
        Log::Warning("ServicePoint: \"" + std::string(objectName) + "\" names no port; the point stays silent.");
        return std::nullopt;
    }
    // Keeps what lies between the first and second underscore: "a_b_c" gives "b". Without a second
    // one, everything after the first is taken.
    std::string_view rest = objectName.substr(first + 1);
    const std::string_view part = rest.substr(0, rest.find('_'));
    std::optional<AllPorts> port = Parse<AllPorts>(part);
    if (!port)
        Log::Warning("ServicePoint: \"" + std::string(part) + "\" of \"" + std::string(objectName) +
                     "\" is no port; the point stays silent.");
    return port;
}

void ServicePoint::OnEnable() {
    // A job board of radius 2 is checked at 3; buoys use their plain radius.
    activeRadius_ = type == ServicesPointType::SelectMission ? kSelectMissionReach * sphereRadius : sphereRadius;
    const int layer = Physics::NameToLayer("Boat");
    // A missing layer leaves the mask at 0, which CheckForShip treats as nobody inside.
    playerMask = layer >= 0 ? 1 << layer : 0;
    // Its own source: a spin speed must not shift the game's random sequence.
    static std::minstd_rand spin(359);
    randomNumber = std::uniform_int_distribution<int>(0, 359)(spin);
    InvokeRepeating([this] { CheckForShip(); }, kCheckSeconds, kCheckSeconds, "CheckForShip");
}

void ServicePoint::OnDisable() {
    CancelInvoke("CheckForShip");
}

void ServicePoint::Update() {
    Vector3 euler = transform().localEulerAngles();
    // The random 0 to 359 gives a turn of 90 to 179.75 degrees per second.
    euler.y -= (360.0f + float(randomNumber)) * 0.25f * Time::DeltaTime();
    transform().SetLocalEulerAngles(euler);
}

void ServicePoint::CheckForShip() {
    const bool inside = playerMask != 0 && Physics::CheckSphere(transform().position(), activeRadius_, playerMask,
                                                                QueryTriggerInteraction::Ignore);
    Visit(inside);
}

void ServicePoint::Visit(bool inside) {
    areInPoint = inside;
    if (!inside) {
        wasActive = false;
        return;
    }
    if (wasActive) return;
    // Set before the name is parsed, so a bad name is logged once per visit and not at every
    // check.
    wasActive = true;
    std::optional<AllPorts> port = PortFromName(gameObject().name());
    if (!port) return;
    if (!gameStatus) gameStatus = Ref<GameStatusTracker>(FindPlayerState());
    // Stored before the event is raised, so its handlers find the new port already current.
    if (gameStatus) gameStatus->SetCurrentPort(ToString(*port));
    onServiceReached.Raise(type);
}

} // namespace portolan
