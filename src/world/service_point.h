#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace portolan {

class GameStatusTracker;

enum class ServicesPointType { Refuel = 0, Repair = 1, SelectMission = 2 };

/// A refuelling buoy, repair buoy or job board. It notices the player's ship sailing into its
/// sphere, makes the point's port the current one and asks for its service, once per visit.
class ServicePoint : public Component {
public:
    /// The ship arrived at a point of this kind; the sailing controller opens the service.
    static inline Event<ServicesPointType> onServiceReached;

    Ref<GameStatusTracker> gameStatus;
    ServicesPointType type = ServicesPointType::Refuel;
    std::string currentAirport;
    bool wasActive = false;
    bool areInPoint = false;
    float sphereRadius = 2;
    int playerMask = 0;
    int randomNumber = 0;

    /// Gives the port templates' service points and berth marker their components.
    static void InstallOnTemplates();

    static constexpr float kCheckSeconds = 0.3f;
    /// A job board reaches this much farther than its radius.
    static constexpr float kSelectMissionReach = 1.5f;

    /// The port named by a point object's name ("instance_port_..."), or nothing (logged) when
    /// the name has no port part or the part names no port.
    static std::optional<AllPorts> PortFromName(std::string_view objectName);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// One detection: whether the ship is inside, and the service once per visit.
    void CheckForShip();
    /// The same with the overlap already known (the detection's decision, kept apart for tests).
    void Visit(bool inside);

private:
    float activeRadius_ = 2;
};

} // namespace portolan
