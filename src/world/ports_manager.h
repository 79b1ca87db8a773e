#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/country_name.h"
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "world/port_graphics.h"
#include "world/port_properties.h"
#include "world/reference_point.h"

namespace portolan {

class GameObject;
class GameStatusTracker;
class Transform;

/// The ports of the sailing scene: a tree of named reference points per port (the root and six
/// spots) under "Ports" on the world map, the buildings streamed in while the ship is near, the
/// berth and job-board markers, and the nearest-port questions.
class PortsManager : public Component {
public:
    /// Builds the reference points of every port under a new "Ports" object on `ground` (the
    /// "WorldMap"), so they move with the map. `botParent` is not used.
    void Initialize(GameObject* ground, GameObject* botParent = nullptr);
    /// Streaming and nearest-port bookkeeping for a ship at `boatPosition` (world).
    void UpdatePorts(const Vector3& boatPosition);
    /// The player's ship, given by the sailing scene: the nearest-port questions use its position,
    /// and the berth marker takes its length and beam (0: the marker's own size). Null: no ship.
    void SetShip(Transform* ship, float length, float beam);
    /// A port came within reach and starts loading; with its country, for the harbour sounds.
    Event<CountryName> onPortActivated;

    float GetDistanceToClosestPort() const { return minDistance; }
    bool IsArriving() const { return isArriving; }

    Transform* GetParkingTransform(AllPorts port) const { return FirstOf(allParkings, port); }
    Transform* GetSelectMissionTransform(AllPorts port) const { return FirstOf(allSelectMissionPoint, port); }
    Transform* GetSOSTransform(AllPorts port) const { return FirstOf(allSosPoint, port); }
    Transform* GetPortTransform(AllPorts port) const { return FirstOf(allPorts, port); }
    Transform* GetStartTransform(AllPorts port) const { return FirstOf(allStartPoints, port); }
    Transform* GetFuelTransform(AllPorts port) const { return FirstOf(allFuels, port); }
    Transform* GetRepairTransform(AllPorts port) const { return FirstOf(allRepairs, port); }

    /// The port whose root point is nearest the ship's current position; ties go to the earlier port.
    AllPorts GetClosestPortName() const;
    Transform* GetClosestParkingTransform() const;
    Transform* GetClosestSOSTransform() const;
    /// Nearest port root to any point; -1 when there are no ports.
    int ClosestPortIndex(const Vector3& position) const;

    CountryName GetCountry(AllPorts port) const;

    /// Places or removes the berth marker of the port for the player's current job.
    void UpdateParking(AllPorts port);
    /// Places the job-board marker while no job is active, removes it otherwise.
    void UpdateSelectMissionSpots(AllPorts port);
    /// Removes the berth marker of the port, if any.
    void DestroyParkingSpot(AllPorts port);
    /// Destroys the port's loaded buildings (its "<port>_ParentObjects").
    void DestoryPort(AllPorts port);

    const std::vector<ReferencePoint>& GetAllPorts() const { return allPorts; }
    const PortProperties& GetPortsList() const { return portProperties; }
    static float CalculateDistance(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }

    /// Reads the port file of the port at `index` and builds its buildings for the current quality,
    /// at once. The streaming calls it one frame after the port comes within reach.
    void LoadPortNow(int index);
    /// The quality that chooses the building lists: `qualityOverride` when set, else the player's
    /// setting (Medium when there is none).
    QualityLevel CurrentQuality() const;
    /// Show and hide distances of the port at `index` (doubled for oil rigs).
    float ShowDistance(int index) const;
    float HideDistance(int index) const;

    // Fields.
    Ref<GameStatusTracker> gameStatus;
    PortProperties portProperties;
    PortGraphics portBuildings;
    Ref<Transform> portsHolder;
    std::vector<ReferencePoint> allPorts, allParkings, allFuels, allRepairs, allSosPoint, allStartPoints,
        allSelectMissionPoint;
    float distanceToShowPort = 500;
    float distanceToHidePort = 600;
    float minDistance = 0;
    float oldDistance = 100000;
    bool isArriving = true;
    /// Set by tests, tools and benchmarks that run without a player state.
    std::optional<QualityLevel> qualityOverride;

    static constexpr const char* kParentSuffix = "_ParentObjects";
    /// Sides of the ground squares a port's static props are merged over, metres. Props: small
    /// beside the 300 to 600 m to which large props are drawn, so they still come and go about
    /// where they stand. Buildings, drawn as far as the camera sees: squares for the frustum only.
    static constexpr float kPropBatchCell = 160;
    static constexpr float kBuildingBatchCell = 480;

private:
    Transform* FirstOf(const std::vector<ReferencePoint>& list, AllPorts port) const;
    int IndexOf(AllPorts port) const;
    GameStatusTracker* Status();
    Vector3 ShipPosition() const;
    Routine LoadPort(int index, uint32_t generation);
    Routine PlaceParkingSpot(int index, uint32_t generation);
    Routine PlaceSelectMissionSpot(int index, uint32_t generation);
    void RemoveFirstChild(Transform* point);

    Vector3 lastBoatPosition_;
    Ref<Transform> ship_;
    float shipLength_ = 0, shipBeam_ = 0;
    // Bumped whenever a pending load or marker placement is overtaken, so a stale routine does nothing.
    std::vector<uint32_t> loadGeneration_, parkingGeneration_, selectGeneration_;
};

} // namespace portolan
