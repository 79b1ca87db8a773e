/*
 * Checks the port files against the table, terrain and templates they depend on. The map and the
 * port table are loaded once and shared; each port's record is read through SavePackage, and its
 * building lists are compared with the known templates, the berth and the ground. Building
 * positions are relative to their port, so they are shifted by the port's position before they are
 * held against the terrain. The other tests instantiate templates and inspect their colliders,
 * materials and the hooks that attach game components.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/resources.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "ports_fixture.h"
#include "world/map/land_mesh_builder.h"
#include "world/map/port_table.h"
#include "world/world_map_object.h"

namespace portolan::testing {
namespace {

// Loaded on first use and kept for the rest of the run, so loops over many buildings do not read
// the file again.
const WorldMapData& Map() {
    static const WorldMapData map = [] {
        WorldMapData m;
        m.Load(Resources::ContentPath("world/heightmap.bin"));
        return m;
    }();
    return map;
}

const PortTable& Table() {
    static const PortTable table = [] {
        PortTable t;
        t.Load(Resources::ContentPath("world/ports.txt"));
        return t;
    }();
    return table;
}

PortGraphics LoadPortFile(const std::string& name, bool& ok) {
    PortGraphics g;
    // Cleared first and set only by the callback, so a callback that does not run counts as a
    // failure and g keeps its defaults. The callback writes to g and ok, so it has to run before g
    // is returned.
    ok = false;
    SavePackage::Instance().Load<PortGraphics>(
        std::string(PortGraphics::kResourceFolder) + name,
        [&](std::optional<PortGraphics> record, SaveResultCode result, const std::string&) {
            // A success code without a record is still a failure, and the dereference below
            // depends on this check.
            ok = result == SaveResultCode::Success && record;
            if (ok) g = std::move(*record);
        },
        false, true);
    return g;
}

using PortContentTest = PortsTest;

TEST_F(PortContentTest, EveryPortFileReadsAndUsesKnownTemplates) {
    ASSERT_EQ(Table().Ports().size(), 27u);
    for (const PortRecord& port : Table().Ports()) {
        bool ok = false;
        const PortGraphics g = LoadPortFile(port.name, ok);
        ASSERT_TRUE(ok) << port.name;
        EXPECT_EQ(g.name, port.name);
        size_t total = 0;
        for (const auto* list :
             {&g.lowBuildings, &g.mediumBuildings, &g.highBuildings, &g.lowProps, &g.mediumProps, &g.highProps})
            for (const Building& b : *list) {
                EXPECT_TRUE(Resources::HasTemplate("Buildings/" + b.prefabName)) << port.name << " " << b.prefabName;
                ++total;
            }
        EXPECT_FALSE(g.lowBuildings.empty()) << port.name;
        // Refuelling and repair buoys are there at every quality.
        auto hasLowProp = [&](const char* prefab) {
            for (const Building& b : g.lowProps)
                if (b.prefabName == prefab) return true;
            return false;
        };
        EXPECT_TRUE(hasLowProp("FuelPoint") && hasLowProp("RepairPoint")) << port.name;
        // The order in the file matters: the berth test below takes the first low building as the
        // quay.
        EXPECT_EQ(g.lowBuildings.front().prefabName, port.oilRig ? "OilRigPlatform" : "Quay") << port.name;
        if (!port.oilRig) {
            EXPECT_GT(total, 60u) << port.name << " looks empty";
        }
    }
}

// No building may stand in the berth's water or ashore on the sea; the quay must run along the berth.
TEST_F(PortContentTest, BuildingsKeepTheBerthClearAndStandOnGround) {
    for (const PortRecord& port : Table().Ports()) {
        bool ok = false;
        const PortGraphics g = LoadPortFile(port.name, ok);
        ASSERT_TRUE(ok);
        const PortSpot& berth = port.Spot(PortSpotKind::Parking);
        const float yaw = berth.yaw * 3.14159265f / 180.0f;
        // Unit vector along the berth in map coordinates: yaw 0 gives (0, 1) and yaw 90 gives (1,
        // 0).
        const Vector2 f{std::sin(yaw), std::cos(yaw)};
        for (const auto* list :
             {&g.lowBuildings, &g.mediumBuildings, &g.highBuildings, &g.lowProps, &g.mediumProps, &g.highProps})
            for (const Building& b : *list) {
                // Map positions hold world x and z, so the port's y is added to the building's z.
                const Vector2 p{b.transform.position.x + port.position.x, b.transform.position.z + port.position.y};
                const Vector2 d = p - berth.position;
                // Dot and cross product with the heading split the offset: at yaw 90 an offset of
                // (150, 20) is 150 along and 20 across, which is inside the berth.
                const float along = std::fabs(d.x * f.x + d.y * f.y);
                const float across = std::fabs(d.x * f.y - d.y * f.x);
                // The berth: 200 m either way along it, 35 m either side of its centre line.
                EXPECT_FALSE(along < 200 && across < 35) << port.name << ": " << b.prefabName << " in the berth";
                const BuildingTemplateInfo* info = BuildingTemplates::Find(b.prefabName);
                ASSERT_NE(info, nullptr);
                // Ashore means on dry ground, or on a quay deck (2.5 m) or breakwater (3 m) over the sea.
                if (info->site == BuildingSite::Land && Map().HeightAt(p.x, p.y) < WorldMapData::kSeaLevel) {
                    const float y = b.transform.position.y;
                    EXPECT_TRUE(std::fabs(y - 2.5f) < 1e-3f || std::fabs(y - 3.0f) < 1e-3f)
                        << port.name << ": " << b.prefabName << " stands over the sea at height " << y;
                }
            }
        if (!port.oilRig) {
            const Building& quay = g.lowBuildings.front();
            // Taken modulo 180, since the quay may run along the berth either way round: 270
            // against 90 gives 540, and so 0. Adding 360 offsets a negative difference, because
            // fmod keeps the sign of its first argument.
            EXPECT_NEAR(std::fmod(quay.transform.rotation.y - berth.yaw + 360.0f, 180.0f), 0.0f, 0.01f) << port.name;
        }
    }
}

// What stands on dry ground stands on the land mesh that is drawn, whose beach lies lower than the
// grid's: nothing may float over it.
TEST_F(PortContentTest, NothingAshoreFloatsOverTheDrawnGround) {
    const LandMeshBuilder ground(WorldContentMap(), &WorldContentCoast());
    int ashore = 0;
    for (const PortRecord& port : Table().Ports()) {
        bool ok = false;
        const PortGraphics g = LoadPortFile(port.name, ok);
        ASSERT_TRUE(ok);
        for (const auto* list :
             {&g.lowBuildings, &g.mediumBuildings, &g.highBuildings, &g.lowProps, &g.mediumProps, &g.highProps})
            for (const Building& b : *list) {
                const Vector2 p{b.transform.position.x + port.position.x, b.transform.position.z + port.position.y};
                const BuildingTemplateInfo* info = BuildingTemplates::Find(b.prefabName);
                ASSERT_NE(info, nullptr);
                // Building heights count from sea level, so the drawn surface is brought to the
                // same zero before the two are compared.
                const float surface = ground.SurfaceHeight(p.x, p.y) - WorldMapData::kSeaLevel;
                // Skips sites other than Land and points where the drawn ground is under the sea,
                // where a building stands on a deck and not on the mesh.
                if (info->site != BuildingSite::Land || surface < 0.0f) continue;
                ++ashore;
                // The limit is one-sided: a building may be sunk into the ground but may stand at
                // most 5 cm above it.
                EXPECT_LE(b.transform.position.y, surface + 0.05f)
                    << port.name << ": " << b.prefabName << " at " << p.x << ", " << p.y;
            }
    }
    // Guards against a pass in which nearly all buildings were skipped and hardly anything was
    // compared.
    EXPECT_GT(ashore, 1000);
}

TEST_F(PortContentTest, StructuresCollideOnThePortLayerAndMarkersOnlyTrigger) {
    for (const char* prefab : {"Quay", "Breakwater", "OilRigPlatform"}) {
        GameObject* go = Resources::Instantiate(std::string("Buildings/") + prefab);
        ASSERT_NE(go, nullptr);
        auto colliders = go->GetComponentsInChildren<BoxCollider>();
        // Without this stop, a template with no colliders would pass the loop below unchecked.
        ASSERT_FALSE(colliders.empty()) << prefab;
        for (BoxCollider* c : colliders) {
            EXPECT_EQ(Physics::LayerToName(c->gameObject().layer()), BuildingTemplates::kStructureLayer) << prefab;
            EXPECT_FALSE(c->isTrigger());
        }
    }
    GameObject* berth = Resources::Instantiate("ParkingSpaces/ParkingSpot");
    ASSERT_NE(berth, nullptr);
    auto volumes = berth->GetComponentsInChildren<BoxCollider>();
    EXPECT_EQ(volumes.size(), 5u); // floor and four edges
    for (BoxCollider* v : volumes)
        EXPECT_TRUE(v->isTrigger());
    // The ParkingScript test builds its berth with these same two names, so a change to either has
    // to be made in both places.
    EXPECT_NE(berth->transform().Find("CollidersHolder/Floor"), nullptr);
    EXPECT_NE(Resources::Instantiate("Utils/SelectMissionPoint"), nullptr);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(PortContentTest, ServicePointsAndTheBerthAcceptTheirComponents) {
    std::vector<std::pair<std::string, int>> decorated;
    // The hook is called from inside Instantiate, so the list fills as the templates below are
    // created. The kind is stored as a number to compare with plain pairs.
    BuildingTemplates::servicePointDecorator = [&](GameObject& go, BuildingTemplates::ServiceKind kind) {
        decorated.emplace_back(go.name(), int(kind));
    };
    int berths = 0;
    BuildingTemplates::parkingSpotDecorator = [&](GameObject& go) {
        // The children must exist by the time the hook runs, since a component added here may look
        // them up at once, as ParkingScript does.
        EXPECT_NE(go.transform().Find("CollidersHolder/Floor"), nullptr);
        ++berths;
    };
    Resources::Instantiate("Buildings/FuelPoint");
    Resources::Instantiate("Buildings/RepairPoint");
    Resources::Instantiate("Utils/SelectMissionPoint");
    Resources::Instantiate("ParkingSpaces/ParkingSpot");
    // Both hooks hold references to locals, so they are cleared before the test returns and
    // another one instantiates a template.
    BuildingTemplates::servicePointDecorator = nullptr;
    BuildingTemplates::parkingSpotDecorator = nullptr;
    // Fixes order and count as well: one call for each service point, and none for the berth.
    EXPECT_EQ(decorated, (std::vector<std::pair<std::string, int>>{
                             {"FuelPoint", 0}, {"RepairPoint", 1}, {"SelectMissionPoint", 2}}));
    EXPECT_EQ(berths, 1);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

// Windows and lamps draw with their own material, so the night glow lights them and not the walls.
TEST_F(PortContentTest, WindowsAndLampsGlowApartFromTheWalls) {
    for (const char* prefab : {"CityBlockA", "CityBlockC", "OfficeTower", "Lighthouse"}) {
        GameObject* go = Resources::Instantiate(std::string("Buildings/") + prefab);
        ASSERT_NE(go, nullptr);
        auto* renderer = go->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Stops here if the count is off, because the lines below index the second material.
        ASSERT_EQ(renderer->sharedMaterials().size(), 2u) << prefab;
        EXPECT_EQ(renderer->sharedMaterials()[0], BuildingTemplates::BuildingMaterial());
        EXPECT_EQ(renderer->sharedMaterials()[1], BuildingTemplates::BuildingLightsMaterial());
        // One submesh for each material, walls at index 0 and lights at index 1.
        EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh->subMeshCount(), 2);
    }
    auto* shed = Resources::Instantiate("Buildings/WarehouseLong")->GetComponent<MeshRenderer>();
    EXPECT_EQ(shed->sharedMaterials().size(), 1u);
    // Black emission adds no light, so the wall material itself does not glow.
    EXPECT_EQ(BuildingTemplates::BuildingMaterial()->GetColor("_EmisColor"), Color::Black());
}

} // namespace
} // namespace portolan::testing
