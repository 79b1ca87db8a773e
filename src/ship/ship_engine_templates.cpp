#include "ship/ship_engine_templates.h"

#include <string>

#include "common/units.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "ship/boat_engine.h"
#include "state/boat_characteristic.h"

namespace portolan {

namespace {

// Linear drag of the hull in open water (BoatEngine's class default); the engines are sized
// against it so that full ahead settles at the catalogue's speed as the display shows it.
constexpr float kOpenWaterDrag = 0.2f;
constexpr float kQuadraticDrag = 4 * BoatEngine::horizontalDragCoef;
// The display shows the speed in m/s times five as km/h.

/// Main-engine force per rudder point that holds `speed` against the two drags.
float EngineForFor(float mass, float speed) {
    return (kOpenWaterDrag * mass * speed + kQuadraticDrag * speed * speed) / 2.0f;
}

struct Hull {
    BoatName boat;
    float beam, draft, freeboard;
    // Helm: rudder angle and its sweep time; yaw damping.
    float rudderAngle, rudderTime, angularDrag;
    // Engine ramps: seconds through the full RPM span speeding up, and slowing or reversing.
    float accelerationTime, decreaseTime;
    float reverseRpm;
};

// Bigger hulls answer the helm later (slower rudder sweep, more yaw damping against their own
// turning moment) and carry their way longer (slower engine ramps).
constexpr Hull kHulls[] = {
    {BoatName::Container_Ship_0, 16, 6, 9, 35, 6, 1.10f, 25, 45, 4000},
    {BoatName::Container_Ship_2, 21, 8, 12, 35, 7.5f, 1.20f, 30, 60, 4000},
    {BoatName::Container_Ship_3, 28, 10, 15, 35, 9.5f, 1.33f, 37, 80, 3800},
    {BoatName::Container_Ship_5, 45, 14, 22, 35, 14, 1.55f, 60, 130, 3500},
    {BoatName::Cruise_Ship_2, 24, 7, 20, 35, 8.5f, 1.28f, 33, 70, 4000},
    {BoatName::Cruise_Ship_3, 34, 8, 28, 35, 11.5f, 1.45f, 48, 105, 3800},
    {BoatName::Cruise_Ship_4, 37, 8.5f, 30, 35, 13, 1.50f, 55, 120, 3800},
    {BoatName::Tanker_Ship_0, 17, 6.5f, 7, 35, 6, 1.11f, 25, 45, 4000},
    {BoatName::Tanker_Ship_2, 18, 7, 7.5f, 35, 6.5f, 1.13f, 27, 48, 4000},
    {BoatName::Tanker_Ship_3, 31, 11, 11, 35, 9.5f, 1.36f, 40, 85, 3600},
    {BoatName::Tanker_Ship_4, 42, 14, 14, 35, 12.5f, 1.50f, 50, 110, 3400},
};
static_assert(std::size(kHulls) == kShipCount, "one hull row per ship");

std::array<ShipEngineTuning, kShipCount> BuildTunings() {
    std::array<ShipEngineTuning, kShipCount> tunings{};
    for (const Hull& hull : kHulls) {
        const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(hull.boat);
        ShipEngineTuning& t = tunings[size_t(hull.boat)];
        t.boat = hull.boat;
        t.length = float(row->length);
        t.beam = hull.beam;
        t.draft = hull.draft;
        t.freeboard = hull.freeboard;
        t.mass = float(row->weight) * 1000.0f;
        t.angularDrag = hull.angularDrag;
        float speed = float(row->topSpeed) / units::kShownSpeedFactor;
        BoatProperties& p = t.properties;
        p.maxEnginePower = EngineForFor(t.mass, speed);
        p.maxEngineRPM = 10000;
        p.maxReverseEngineRPM = hull.reverseRpm;
        p.engineAccelerationTime = hull.accelerationTime;
        p.engineDecreaseTime = hull.decreaseTime;
        p.maxRudderRotationAngle = hull.rudderAngle;
        p.rudderAngleTime = hull.rudderTime;
    }
    return tunings;
}

Transform* AddPoint(GameObject& ship, const char* name, const Vector3& local) {
    GameObject* point = GameObject::Create(name, &ship.transform());
    point->transform().SetLocalPosition(local);
    return &point->transform();
}

void BuildShip(GameObject& ship, const ShipEngineTuning& t) {
    float l = t.length;
    float halfL = l * 0.5f;
    auto* body = ship.AddComponent<Rigidbody>();
    body->SetMass(t.mass);
    body->SetDrag(kOpenWaterDrag);
    body->SetAngularDrag(t.angularDrag);
    body->SetUseGravity(false);
    // Kept at sea level and upright; the visual model does the rocking.
    body->SetConstraints(FreezePositionY | FreezeRotationX | FreezeRotationZ);

    // The player's hull is what berths and service points look for.
    if (const int boatLayer = Physics::NameToLayer("Boat"); boatLayer >= 0) ship.SetLayer(boatLayer);
    auto* hull = ship.AddComponent<BoxCollider>();
    hull->SetSize(Vector3(t.beam, t.draft + t.freeboard, l));
    hull->SetCenter(Vector3(0, (t.freeboard - t.draft) * 0.5f, 0));

    auto* engine = ship.AddComponent<BoatEngine>();
    engine->boatProperties = t.properties;
    engine->centerOfMass = AddPoint(ship, "centerOfMass", Vector3(0, 0, 0));
    engine->rudderBack = AddPoint(ship, "rudderBack", Vector3(0, -t.draft * 0.5f, -halfL * 0.9f));
    engine->rudderFront = AddPoint(ship, "rudderFront", Vector3(0, -t.draft * 0.5f, halfL * 0.9f));
    engine->backEngine = AddPoint(ship, "backEngine", Vector3(0, -t.draft * 0.5f, -halfL * 0.8f));
    engine->frontEngine = AddPoint(ship, "frontEngine", Vector3(0, -t.draft * 0.5f, halfL * 0.8f));
    engine->watchPoint = AddPoint(ship, "watchPoint", Vector3(0, t.freeboard, 0));
    engine->frontPoint = AddPoint(ship, "frontPoint", Vector3(0, 0, halfL));
    engine->backPoint = AddPoint(ship, "backPoint", Vector3(0, 0, -halfL));
    engine->leftPoint = AddPoint(ship, "leftPoint", Vector3(-t.beam * 0.5f, 0, 0));
    engine->rightPoint = AddPoint(ship, "rightPoint", Vector3(t.beam * 0.5f, 0, 0));
    engine->frontFocar = AddPoint(ship, "frontFocar", Vector3(0, 0, halfL * 0.6f));
    engine->backFocar = AddPoint(ship, "backFocar", Vector3(0, 0, -halfL * 0.6f));
}

} // namespace

const std::array<ShipEngineTuning, kShipCount>& ShipEngineTunings() {
    static const std::array<ShipEngineTuning, kShipCount> tunings = BuildTunings();
    return tunings;
}

const ShipEngineTuning& ShipEngineTuningOf(BoatName boat) {
    int index = int(boat);
    if (index < 0 || index >= kShipCount) {
        Log::Error("ShipEngineTuningOf: " + std::to_string(index) + " is not a ship; using the default ship.");
        index = int(BoatName::Tanker_Ship_0);
    }
    return ShipEngineTunings()[size_t(index)];
}

void EnsureSailingLayers() {
    for (const char* name : {"Map", "Bot", "Boat"}) {
        if (Physics::NameToLayer(name) >= 0) continue;
        int layer = 8; // the first user layer
        while (layer < Physics::LayerCount && !Physics::LayerToName(layer).empty())
            ++layer;
        if (layer == Physics::LayerCount) {
            Log::Error(std::string("EnsureSailingLayers: no free physics layer for \"") + name + "\".");
            continue;
        }
        Physics::SetLayerName(layer, name);
    }
}

void BuildShipEngine(GameObject& ship, BoatName boat) {
    BuildShip(ship, ShipEngineTuningOf(boat));
}

void RegisterShipEngineTemplates() {
    EnsureSailingLayers();
    for (const ShipEngineTuning& t : ShipEngineTunings())
        Resources::RegisterTemplate("Boats/Engines/" + std::string(ToString(t.boat)),
                                    [&t](GameObject& ship) { BuildShip(ship, t); });
}

} // namespace portolan
