/*
 * Builds a tree of reference points from the port settings, then streams port buildings in and out
 * as the boat moves. Initialize fills seven parallel lists in which one index means the same port,
 * and the other methods rely on that, so it has to run first. UpdatePorts compares the boat with
 * the ports, starts LoadPort for a port that comes within reach and calls DestoryPort for one left
 * behind. Loads and markers are placed by routines that wait one frame. A counter per port, raised
 * by later requests, tells a waiting routine that it has been overtaken.
 */
#include "world/ports_manager.h"

#include <algorithm>

#include "common/render_layers.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/static_batching.h"
#include "platform/services/save_package.h"
#include "state/game_status_tracker.h"
#include "world/building_templates.h"

namespace portolan {

namespace {

// Buildings pass withScale as true; reference points pass false, so a scale stored in the port
// settings has no effect on them.
void PlaceLocal(Transform& t, const SerializableTransform& s, bool withScale) {
    t.SetLocalPosition(s.position);
    t.SetLocalEulerAngles(s.rotation);
    if (withScale) t.SetLocalScale(s.scale);
}

// The placement is read relative to `parent`: the holder for a port's root, the root for its
// spots. Moving a root therefore carries its spots along.
Transform* CreatePoint(const std::string& name, Transform* parent, const SerializableTransform& placement) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetParent(parent, false);
    PlaceLocal(go->transform(), placement, false);
    return &go->transform();
}

} // namespace

// Rebuilds the lists and counters from the loaded settings. A null ground is logged but not fatal:
// the holder is then left without a parent and the ports are still created.
void PortsManager::Initialize(GameObject* ground, GameObject* /*botParent*/) {
    BuildingTemplates::Register();
    portProperties = PortProperties::Load();

    GameObject* holder = GameObject::Create("Ports");
    if (ground)
        holder->transform().SetParent(&ground->transform(), false);
    else
        Log::Error("PortsManager.Initialize: no world map; the ports stand on their own.");
    portsHolder = &holder->transform();

    // The lists are emptied together because they are indexed in parallel; a leftover entry in one
    // would shift its ports against the others.
    for (auto* list :
         {&allPorts, &allParkings, &allFuels, &allRepairs, &allSosPoint, &allStartPoints, &allSelectMissionPoint})
        list->clear();

    for (const PortSettings& s : portProperties.portList) {
        // An unknown name is skipped before anything is pushed, which keeps the lists equally
        // long. Positions in allPorts can therefore differ from those in portList, so the two are
        // matched by name, not by index.
        const auto name = Parse<AllPorts>(s.portName);
        if (!name) {
            Log::Error("PortsManager: \"" + s.portName + "\" in PortProperties is not a port; it is left out.");
            continue;
        }
        auto point = [&](Transform* t) { return ReferencePoint{Ref<Transform>(t), *name, false, s.oilRig}; };
        Transform* root = CreatePoint(s.portName, portsHolder.Get(), s.portPosition);
        allPorts.push_back(point(root));
        allParkings.push_back(point(CreatePoint(s.portName + "_ParkingSpot", root, s.portParking)));
        allFuels.push_back(point(CreatePoint(s.portName + "_FuelSpot", root, s.portFuel)));
        allRepairs.push_back(point(CreatePoint(s.portName + "_RepairSpot", root, s.portRepair)));
        allSosPoint.push_back(point(CreatePoint(s.portName + "_SosSpot", root, s.portSos)));
        allSelectMissionPoint.push_back(
            point(CreatePoint(s.portName + "_SelectMissionSpot", root, s.portSelectMission)));
        allStartPoints.push_back(point(CreatePoint(s.portName + "_StartSpot", root, s.portStart)));
    }
    // One counter per accepted port, indexed like allPorts. The sizes have to match, since the
    // routines and updates index these vectors with port indices.
    loadGeneration_.assign(allPorts.size(), 0);
    parkingGeneration_.assign(allPorts.size(), 0);
    selectGeneration_.assign(allPorts.size(), 0);
}

// With the default distances a port shows at 500 and an oil rig at 1000; they hide beyond 600 and
// 1200. The index is not checked here, so it has to be valid.
float PortsManager::ShowDistance(int index) const {
    return allPorts[size_t(index)].isOilRig ? distanceToShowPort * 2 : distanceToShowPort;
}

float PortsManager::HideDistance(int index) const {
    return allPorts[size_t(index)].isOilRig ? distanceToHidePort * 2 : distanceToHidePort;
}

// A port's distance is the smaller of those to its parking and SOS spots, not to its root. The gap
// between show and hide distance stops flicker: at 550 an ordinary port keeps whatever state it
// had, loaded or not.
void PortsManager::UpdatePorts(const Vector3& boatPosition) {
    lastBoatPosition_ = boatPosition;
    // Also the result when no port can be measured, and the upper limit of what
    // GetDistanceToClosestPort reports after an update.
    minDistance = 100000;
    for (size_t i = 0; i < allPorts.size(); ++i) {
        ReferencePoint& port = allPorts[i];
        const Transform* parking = allParkings[i].transform.Get();
        const Transform* sos = allSosPoint[i].transform.Get();
        if (!parking || !sos) continue;
        const float d = std::min(CalculateDistance(boatPosition, parking->position()),
                                 CalculateDistance(boatPosition, sos->position()));
        minDistance = std::min(minDistance, d);
        if (d <= ShowDistance(int(i)) && !port.isActive) {
            port.isActive = true;
            // The counter is raised first and its new value handed over, so this load is the
            // current one and earlier waiting loads for the port become stale.
            StartCoroutine(LoadPort(int(i), ++loadGeneration_[i]));
            // Both markers are refreshed here on entering reach. A job that starts or ends while
            // the port is already active needs its own call to these two methods.
            UpdateParking(port.name);
            UpdateSelectMissionSpots(port.name);
            onPortActivated.Raise(GetCountry(port.name));
        } else if (d > HideDistance(int(i)) && port.isActive) {
            ++loadGeneration_[i]; // a load still waiting for its frame is no longer wanted
            // Takes away the buildings but not the markers, which hang under the spots rather than
            // under the buildings' parent.
            DestoryPort(port.name);
            port.isActive = false;
        }
    }
    // Compares with the previous call, so 700 followed by 650 means arriving, while a second 650
    // does not. The assignment below must come after this comparison.
    isArriving = oldDistance > minDistance;
    oldDistance = minDistance;
}

// The size test comes before the read because the counters may have been rebuilt with fewer ports
// during the wait.
Routine PortsManager::LoadPort(int index, uint32_t generation) {
    co_await NextFrame();
    if (size_t(index) >= loadGeneration_.size() || loadGeneration_[size_t(index)] != generation) co_return;
    LoadPortNow(index);
}

// The const_cast is needed because Status() stores the tracker it finds in gameStatus.
QualityLevel PortsManager::CurrentQuality() const {
    if (qualityOverride) return *qualityOverride;
    if (GameStatusTracker* status = const_cast<PortsManager*>(this)->Status()) {
        const auto& settings = status->GetSavedGameProperties().settings;
        if (settings) return settings->quality.qualityLevel;
    }
    return QualityLevel::Medium;
}

// Does nothing for an index out of range or a root that is gone. It neither checks nor sets
// isActive, and it removes no earlier buildings, so calling it twice adds a second set under the
// root.
void PortsManager::LoadPortNow(int index) {
    if (index < 0 || size_t(index) >= allPorts.size()) return;
    const ReferencePoint& port = allPorts[size_t(index)];
    Transform* root = port.transform.Get();
    if (!root) return;
    const std::string portName(ToString(port.name));
    const std::string path = std::string(PortGraphics::kResourceFolder) + portName;
    // The callback captures locals by reference and portBuildings is read right after this call,
    // so the code depends on the callback having run before Load returns.
    SavePackage::Instance().Load<PortGraphics>(
        path,
        [&](std::optional<PortGraphics> record, SaveResultCode result, const std::string& message) {
            if (result != SaveResultCode::Success || !record) {
                // Without its file the port simply has no buildings; the spots still work.
                Log::Error("PortsManager: cannot read " + path + ": " + message);
                // portBuildings is shared by successive loads. Without this reset a failed read
                // would build the previous port's houses here.
                portBuildings = PortGraphics{};
                portBuildings.name = portName;
                return;
            }
            portBuildings = std::move(*record);
        },
        false, true);

    const QualityLevel quality = CurrentQuality();
    Log::Debug("PortsManager: loading " + portName + " at quality " + std::to_string(int(quality)));

    // DestoryPort finds the buildings by this exact name, so both places must compose it in the
    // same way.
    const std::string parentName = portName + kParentSuffix;
    GameObject* parent = GameObject::Create(parentName, root);
    parent->transform().SetParent(root, false);
    parent->transform().SetLocalPosition({});
    parent->transform().SetLocalRotation(Quaternion::Identity());

    auto instantiate = [&](const std::vector<Building>& list) {
        for (const Building& b : list) {
            GameObject* go = Resources::Instantiate("Buildings/" + b.prefabName, &parent->transform());
            // A prefab that cannot be created is left out and the rest of the list is still built.
            if (!go) continue;
            PlaceLocal(go->transform(), b.transform, true);
            go->SetName(go->name() + "_" + parentName);
        }
    };
    // The lists add up: Low builds the low pair, Medium adds the medium pair, and High builds all
    // six.
    instantiate(portBuildings.lowBuildings);
    instantiate(portBuildings.lowProps);
    if (quality != QualityLevel::Low) {
        instantiate(portBuildings.mediumBuildings);
        instantiate(portBuildings.mediumProps);
    }
    if (quality == QualityLevel::High) {
        instantiate(portBuildings.highBuildings);
        instantiate(portBuildings.highProps);
    }
    // Hundreds of houses, trees and containers share two materials: drawn a few squares at a time,
    // small squares for the props the cameras cut off at a distance, wide ones for the rest.
    const StaticBatch batch = CombineStaticMeshes(*parent, [](int layer) {
        for (PropSize size : {PropSize::Small, PropSize::Medium, PropSize::Large})
            if (layer == RenderLayers::Props(size) || layer == RenderLayers::NonReflected(size)) return kPropBatchCell;
        return kBuildingBatchCell;
    });
    Log::Debug("PortsManager: " + portName + " draws " + std::to_string(batch.merged) + " props in " +
               std::to_string(batch.batches) + " batches");
}

void PortsManager::DestoryPort(AllPorts port) {
    Transform* root = GetPortTransform(port);
    if (!root) return;
    // The loop below walks a copy of the child list, so destroying a child cannot disturb the
    // iteration.
    const std::string parentName = std::string(ToString(port)) + kParentSuffix;
    // Every match goes: a port re-entered within one frame may briefly hold two.
    for (Transform* child : std::vector<Transform*>(root->children()))
        if (child->gameObject().name() == parentName) Destroy(&child->gameObject());
}

// Removes at most one child, which suits spots that hold a single marker. A null point or one
// without children is left alone.
void PortsManager::RemoveFirstChild(Transform* point) {
    if (point && point->childCount() > 0) Destroy(&point->GetChild(0)->gameObject());
}

void PortsManager::DestroyParkingSpot(AllPorts port) {
    const int i = IndexOf(port);
    if (i < 0) return;
    // Raised even when there is no marker yet: a placement still waiting for its frame would
    // otherwise put one back after the removal.
    ++parkingGeneration_[size_t(i)];
    RemoveFirstChild(allParkings[size_t(i)].transform.Get());
}

// The marker belongs at the destination of an active job. Without a tracker, without a job or at
// another port, it is removed instead.
void PortsManager::UpdateParking(AllPorts port) {
    const int i = IndexOf(port);
    if (i < 0) return;
    GameStatusTracker* status = Status();
    if (!status || !status->ActiveMission() || status->GetDestinationPort() != ToString(port)) {
        DestroyParkingSpot(port);
        return;
    }
    StartCoroutine(PlaceParkingSpot(i, ++parkingGeneration_[size_t(i)]));
}

// Clears the old marker before the wait and creates the new one after it. The point is fetched
// again after the wait because the object may have gone in the meantime.
Routine PortsManager::PlaceParkingSpot(int index, uint32_t generation) {
    Transform* point = allParkings[size_t(index)].transform.Get();
    RemoveFirstChild(point);
    co_await NextFrame();
    if (parkingGeneration_[size_t(index)] != generation) co_return;
    point = allParkings[size_t(index)].transform.Get();
    if (!point) co_return;
    GameObject* marker = Resources::Instantiate("ParkingSpaces/ParkingSpot", point);
    if (!marker) co_return;
    Transform& t = marker->transform();
    t.SetParent(point, false);
    t.SetLocalPosition({});
    // Keeps the spot's x and z but puts the marker at world height 0, whatever the spot's own
    // height. The local position has to be zeroed first, as x and z are read from the result.
    Vector3 world = t.position();
    t.SetPosition({world.x, 0, world.z});
    t.SetLocalRotation(Quaternion::Identity());
    // The template's own dimensions serve when no ship length is known. The ship is read after the
    // wait, so a SetShip call made during that frame still counts.
    float length = BuildingTemplates::kMarkerLength, beam = BuildingTemplates::kMarkerBeam;
    if (shipLength_ > 0) {
        length = shipLength_;
        beam = shipBeam_;
    }
    BuildingTemplates::ScaleParkingSpot(*marker, length, beam);
}

void PortsManager::UpdateSelectMissionSpots(AllPorts port) {
    const int i = IndexOf(port);
    if (i < 0) return;
    GameStatusTracker* status = Status();
    // A missing tracker counts as having no job, so the marker is placed. UpdateParking treats the
    // same case the other way and removes its marker.
    if (!status || !status->ActiveMission()) {
        StartCoroutine(PlaceSelectMissionSpot(i, ++selectGeneration_[size_t(i)]));
        return;
    }
    ++selectGeneration_[size_t(i)];
    RemoveFirstChild(allSelectMissionPoint[size_t(i)].transform.Get());
}

// Follows the same pattern as PlaceParkingSpot, with its own counter, so the two markers of one
// port do not cancel each other.
Routine PortsManager::PlaceSelectMissionSpot(int index, uint32_t generation) {
    Transform* point = allSelectMissionPoint[size_t(index)].transform.Get();
    RemoveFirstChild(point);
    co_await NextFrame();
    if (selectGeneration_[size_t(index)] != generation) co_return;
    point = allSelectMissionPoint[size_t(index)].transform.Get();
    if (!point) co_return;
    GameObject* marker = Resources::Instantiate("Utils/SelectMissionPoint", point);
    if (!marker) co_return;
    // Spots are named port name, underscore, kind, so "Rome_SelectMissionSpot" yields "Rome" as
    // the suffix for the marker.
    const std::string& pointName = point->gameObject().name();
    marker->SetName(marker->name() + "_" + pointName.substr(0, pointName.find('_')));
    Transform& t = marker->transform();
    t.SetParent(point, false);
    t.SetLocalPosition({});
    Vector3 world = t.position();
    t.SetPosition({world.x, 0, world.z});
    t.SetLocalRotation(Quaternion::Identity());
}

// Measures to the port roots, unlike UpdatePorts, so the two can disagree on which port is
// nearest. The strict comparison keeps the earlier port on a tie.
int PortsManager::ClosestPortIndex(const Vector3& position) const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < allPorts.size(); ++i) {
        const Transform* t = allPorts[i].transform.Get();
        if (!t) continue;
        const float d = CalculateDistance(position, t->position());
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

// Falls back to Athens when there is no usable port; callers cannot tell this from a real answer.
AllPorts PortsManager::GetClosestPortName() const {
    const int i = ClosestPortIndex(ShipPosition());
    return i < 0 ? AllPorts::Athens : allPorts[size_t(i)].name;
}

// Gives the parking spot of the port whose root is nearest, which need not be the nearest parking
// spot.
Transform* PortsManager::GetClosestParkingTransform() const {
    const int i = ClosestPortIndex(ShipPosition());
    return i < 0 ? nullptr : allParkings[size_t(i)].transform.Get();
}

Transform* PortsManager::GetClosestSOSTransform() const {
    const int i = ClosestPortIndex(ShipPosition());
    return i < 0 ? nullptr : allSosPoint[size_t(i)].transform.Get();
}

CountryName PortsManager::GetCountry(AllPorts port) const {
    const std::string_view name = ToString(port);
    for (const PortSettings& s : portProperties.portList)
        if (s.portName == name) return s.country;
    Log::Error("PortsManager.GetCountry: no port " + std::string(name) + " in PortProperties.");
    return CountryName::None;
}

// Null has two causes: the port is not in the list, which is logged, or its transform no longer
// exists, which is not.
Transform* PortsManager::FirstOf(const std::vector<ReferencePoint>& list, AllPorts port) const {
    for (const ReferencePoint& p : list)
        if (p.name == port) return p.transform.Get();
    Log::Error("PortsManager: no point for port " + std::string(ToString(port)) + ".");
    return nullptr;
}

// The result indexes the seven point lists and the three counter vectors alike.
int PortsManager::IndexOf(AllPorts port) const {
    for (size_t i = 0; i < allPorts.size(); ++i)
        if (allPorts[i].name == port) return int(i);
    Log::Error("PortsManager: no port " + std::string(ToString(port)) + ".");
    return -1;
}

// Searches the scene while the cached reference is empty. The result can still be null, so callers
// test it.
GameStatusTracker* PortsManager::Status() {
    if (!gameStatus) gameStatus = FindObjectOfType<GameStatusTracker>(true);
    return gameStatus.Get();
}

// Clearing the sizes with a null ship makes the next parking marker use its template dimensions. A
// marker already placed keeps its size until UpdateParking runs again.
void PortsManager::SetShip(Transform* ship, float length, float beam) {
    ship_ = ship;
    shipLength_ = ship ? length : 0;
    shipBeam_ = ship ? beam : 0;
}

// Without a ship, the position from the last UpdatePorts call stands in for it.
Vector3 PortsManager::ShipPosition() const {
    if (const Transform* ship = ship_.Get()) return ship->position();
    return lastBoatPosition_;
}

} // namespace portolan
