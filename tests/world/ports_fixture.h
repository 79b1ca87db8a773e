/*
 * Sets up the engine and a tiny port data set for tests that drive PortsManager. The PortsTest
 * fixture registers the building templates and remembers the resource root, so a test may point
 * that root at its own folder and have it put back in TearDown. WriteSmallWorld saves a port list
 * and one building file per port into such a folder, then makes it the resource root, so it has to
 * run before the manager's Initialize. The static helpers then read the resulting scene tree to
 * tell which buildings stand under a port.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/static_batching.h"
#include "platform/services/save_package.h"
#include "support/headless_engine.h"
#include "support/temp_dir.h"
#include "support/texts_class_state.h"
#include "world/building_templates.h"
#include "world/map/world_map_data.h"
#include "world/port_graphics.h"
#include "world/port_properties.h"
#include "world/ports_manager.h"

namespace portolan::testing {

/// An empty engine, quiet logs, and the content folder as the resource root again afterwards.
class PortsTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        BuildingTemplates::Register();
        // Read before the test body runs, because WriteSmallWorld and some tests replace the root.
        savedRoot_ = SavePackage::Instance().ResourceRoot();
    }
    void TearDown() override {
        SavePackage::Instance().SetResourceRoot(savedRoot_);
        HeadlessEngineTest::TearDown();
    }
    static GameObject* MakeWorldMap() {
        GameObject* map = GameObject::Create("WorldMap");
        // With the node at this height and the ports at kSeaLevel, the tests expect port points at
        // world y = 0.
        map->transform().SetPosition({0, WorldMapData::kMapNodeHeight, 0});
        return map;
    }
    /// Names of the objects under a port's buildings parent, in order, without the "_<port>_ParentObjects" tail.
    static std::vector<std::string> LoadedPrefabs(PortsManager& ports, AllPorts port) {
        std::vector<std::string> names;
        Transform* root = ports.GetPortTransform(port);
        if (!root) return names;
        for (Transform* child : root->children()) {
            // A parent already marked for destruction counts as gone, even while it still hangs in
            // the tree.
            if (child->gameObject().IsDestroyPending()) continue;
            if (child->gameObject().name() != std::string(ToString(port)) + PortsManager::kParentSuffix) continue;
            for (Transform* b : child->children()) {
                const std::string& n = b->gameObject().name();
                // The batching node is not a prefab from the port's file, so counting it would
                // upset the comparisons.
                if (n == kStaticBatchName) continue;
                // Cuts at the first underscore: "Quay_Athens_ParentObjects" gives "Quay".
                names.push_back(n.substr(0, n.find('_')));
            }
        }
        return names;
    }
    // Counts live buildings parents, so a double load shows up as 2. The port must exist, as its
    // transform is used without a null check.
    static int ParentCount(PortsManager& ports, AllPorts port) {
        int count = 0;
        for (Transform* child : ports.GetPortTransform(port)->children())
            if (!child->gameObject().IsDestroyPending() &&
                child->gameObject().name() == std::string(ToString(port)) + PortsManager::kParentSuffix)
                ++count;
        return count;
    }

    std::string savedRoot_;
};

/// Two ports with round numbers: Athens, a city whose root is at world (1000, 0, 0) with its berth
/// on the root and its rescue point 300 north; and Europa, an oil rig rooted far west at
/// (-5000, 0, 0) whose berth and rescue point lie out at x = 500. One entry per building list.
inline void WriteSmallWorld(const std::string& root, bool withAthensFile = true) {
    std::filesystem::create_directories(std::filesystem::path(root) / "PortFiles");
    PortProperties properties;
    PortSettings athens;
    athens.portName = "Athens";
    athens.portPosition.position = {1000, WorldMapData::kSeaLevel, 0};
    athens.portSos.position = {0, 0, 300};
    athens.portFuel.position = {-400, 0, 0};
    athens.portRepair.position = {400, 0, 0};
    athens.portSelectMission.position = {0, 0, -450};
    athens.portStart.position = {0, 0, -1300};
    athens.country = CountryName::Greece;
    PortSettings europa;
    europa.portName = "Europa";
    europa.portPosition.position = {-5000, WorldMapData::kSeaLevel, 0};
    // Spot positions are offsets from the port's root: -5000 + 5500 = 500. That is 500 from
    // Athens's berth, so positions near Athens can be within the rig's reach too.
    europa.portParking.position = {5500, 0, 0};
    europa.portParking.rotation = {0, 90, 0};
    europa.portSos.position = {5500, 0, 300};
    europa.portSelectMission.position = {5500, 0, -450};
    europa.oilRig = true;
    properties.portList = {athens, europa};
    SavePackage::Instance().Save(properties, root + "/PortProperties", nullptr, false);

    auto entry = [](const char* prefab, float x) {
        Building b;
        b.prefabName = prefab;
        // Entries differ in prefab and x; the shared z, turn and scale are what the placement test
        // expects back.
        b.transform.position = {x, 0, 100};
        b.transform.rotation = {0, 45, 0};
        b.transform.scale = {2, 1, 1};
        return b;
    };
    for (const char* name : {"Athens", "Europa"}) {
        // Athens stays in the port list and lacks just its building file.
        if (std::string(name) == "Athens" && !withAthensFile) continue;
        PortGraphics g;
        g.name = name;
        g.lowBuildings = {entry("Quay", 0)};
        g.lowProps = {entry("Tree", 10)};
        g.mediumBuildings = {entry("WarehouseSmall", 20)};
        g.mediumProps = {entry("ContainerStack", 30)};
        g.highBuildings = {entry("CityBlockA", 40)};
        g.highProps = {entry("Lighthouse", 50)};
        SavePackage::Instance().Save(g, root + "/PortFiles/" + name, nullptr, false);
    }
    SavePackage::Instance().SetResourceRoot(root);
}

} // namespace portolan::testing
