/*
 * Checks how PortsManager builds port points, streams buildings in and out by distance, answers
 * nearest-port queries and keeps the job markers. SmallWorldTest works on the two-port world with
 * exact distances, while the tests on plain PortsTest write their own data or use the content
 * folder that is the resource root by default. A typical test calls UpdatePorts with a position,
 * runs frames so that queued loads and removals take effect, and then inspects the scene tree.
 * Tests that care about what happens between frames call UpdatePorts directly instead of going
 * through UpdateAt.
 */
#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "ports_fixture.h"
#include "state/game_status_tracker.h"
#include "world/map/port_table.h"

namespace portolan::testing {
namespace {

class SmallWorldTest : public PortsTest {
protected:
    void SetUp() override {
        PortsTest::SetUp();
        // Has to come before Initialize, which builds the ports from the list under the resource
        // root set here.
        WriteSmallWorld(dir_.str());
        map_ = MakeWorldMap();
        ports_ = GameObject::Create("Ports Manager")->AddComponent<PortsManager>();
        // Fixes the quality so that the building lists do not depend on player settings; tests
        // about quality change or reset it.
        ports_->qualityOverride = QualityLevel::High;
        ports_->Initialize(map_);
    }
    // One port update, then the frame in which the loads and the end-of-frame removals happen.
    void UpdateAt(const Vector3& p) {
        ports_->UpdatePorts(p);
        Frames(2);
    }
    // A member rather than a local of SetUp, so the folder lasts through the test body and until
    // TearDown has restored the resource root.
    TempDir dir_;
    GameObject* map_ = nullptr;
    PortsManager* ports_ = nullptr;
};

TEST_F(SmallWorldTest, BuildsSevenNamedPointsPerPortThatMoveWithTheMap) {
    // The ports keep the order of the saved list, which is why other tests use index 0 for Athens
    // and 1 for Europa.
    ASSERT_EQ(ports_->GetAllPorts().size(), 2u);
    Transform* holder = map_->transform().Find("Ports");
    ASSERT_NE(holder, nullptr);
    Transform* athens = holder->Find("Athens");
    ASSERT_NE(athens, nullptr);
    std::vector<std::string> children;
    for (Transform* c : athens->children())
        children.push_back(c->gameObject().name());
    // The comparison covers order as well as names: the rescue point comes before the job board.
    // The port's own node is the seventh point.
    EXPECT_EQ(children, (std::vector<std::string>{"Athens_ParkingSpot", "Athens_FuelSpot", "Athens_RepairSpot",
                                                  "Athens_SosSpot", "Athens_SelectMissionSpot", "Athens_StartSpot"}));
    EXPECT_EQ(ports_->GetSOSTransform(AllPorts::Athens)->position(), Vector3(1000, 0, 300));
    EXPECT_EQ(ports_->GetStartTransform(AllPorts::Athens)->position(), Vector3(1000, 0, -1300));
    EXPECT_NEAR(ports_->GetParkingTransform(AllPorts::Europa)->eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(ports_->GetAllPorts()[1].isOilRig);
    EXPECT_EQ(ports_->GetCountry(AllPorts::Athens), CountryName::Greece);
    // WriteSmallWorld sets no country for the rig, so this is the default value.
    EXPECT_EQ(ports_->GetCountry(AllPorts::Europa), CountryName::None);

    // A speed boost slides the map; the ports go with it.
    map_->transform().SetPosition({-250, WorldMapData::kMapNodeHeight, 40});
    // The berth sits on the root at x = 1000, so the slide gives 1000 - 250 = 750 and z = 0 + 40.
    EXPECT_EQ(ports_->GetParkingTransform(AllPorts::Athens)->position(), Vector3(750, 0, 40));
}

// The gap between the two limits keeps a port from flickering at the edge, so the order of the
// steps matters. 600 and 550 stay loaded because 500 came before them, whereas 599 stays unloaded
// because 600.01 came before it and loading needs 500 again. Both limits are inclusive: exactly
// 500 loads and exactly 600 keeps.
TEST_F(SmallWorldTest, CityLoadsWithin500AndUnloadsBeyond600) {
    struct Step {
        float distance;
        bool loaded;
    };
    // South of the berth the rescue point is farther away, so the berth decides.
    const Step steps[] = {{500.01f, false}, {500, true},  {600, true}, {550, true},
                          {600.01f, false}, {599, false}, {500, true}};
    for (const Step& s : steps) {
        UpdateAt({1000, 0, -s.distance});
        EXPECT_EQ(ParentCount(*ports_, AllPorts::Athens), s.loaded ? 1 : 0) << "at " << s.distance;
        EXPECT_EQ(ports_->GetAllPorts()[0].isActive, s.loaded) << "at " << s.distance;
    }
}

// The position lies due south of the rig's berth at x = 500, so the distance to it is exactly the
// step's number. The limits become 2 * 500 = 1000 to load and 2 * 600 = 1200 to keep, again
// inclusive.
TEST_F(SmallWorldTest, OilRigDistancesAreDoubled) {
    struct Step {
        float distance;
        bool loaded;
    };
    const Step steps[] = {{1000.01f, false}, {1000, true}, {1200, true}, {1200.01f, false}};
    for (const Step& s : steps) {
        UpdateAt({500, 0, -s.distance});
        EXPECT_EQ(ParentCount(*ports_, AllPorts::Europa), s.loaded ? 1 : 0) << "at " << s.distance;
    }
}

// Each level adds its lists to those of the levels below, and the expected order is buildings
// before props within a level.
TEST_F(SmallWorldTest, QualityChoosesTheLists) {
    struct Case {
        QualityLevel quality;
        std::vector<std::string> prefabs;
    };
    const Case cases[] = {
        {QualityLevel::Low, {"Quay", "Tree"}},
        {QualityLevel::Medium, {"Quay", "Tree", "WarehouseSmall", "ContainerStack"}},
        {QualityLevel::High, {"Quay", "Tree", "WarehouseSmall", "ContainerStack", "CityBlockA", "Lighthouse"}},
    };
    for (const Case& c : cases) {
        ports_->qualityOverride = c.quality;
        UpdateAt({1000, 0, -100});
        EXPECT_EQ(LoadedPrefabs(*ports_, AllPorts::Athens), c.prefabs) << "quality " << int(c.quality);
        // Sailing out of range unloads the port, so the next case starts a fresh load with its own
        // quality.
        UpdateAt({1000, 0, -5000});
        EXPECT_EQ(ParentCount(*ports_, AllPorts::Athens), 0);
    }
}

TEST_F(SmallWorldTest, BuildingsTakeTheirPlacementAndName) {
    UpdateAt({1000, 0, -100});
    Transform* parent = ports_->GetPortTransform(AllPorts::Athens)->Find("Athens_ParentObjects");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->localPosition(), Vector3());
    Transform* quay = parent->Find("Quay_Athens_ParentObjects");
    ASSERT_NE(quay, nullptr);
    // The file's position is local to the port: root (1000, 0, 0) plus (0, 0, 100). The parent
    // checked above adds no offset of its own.
    EXPECT_EQ(quay->position(), Vector3(1000, 0, 100));
    EXPECT_NEAR(quay->localEulerAngles().y, 45, 1e-3);
    EXPECT_EQ(quay->localScale(), Vector3(2, 1, 1));
    EXPECT_EQ(quay->gameObject().layer(), BuildingTemplates::StructureLayer());
}

TEST_F(SmallWorldTest, QualityComesFromThePlayerSettings) {
    auto* status = GameObject::Create("Root")->AddComponent<GameStatusTracker>();
    // The override set in SetUp would hide the settings, so it has to be cleared first.
    ports_->qualityOverride.reset();
    EXPECT_EQ(ports_->CurrentQuality(), QualityLevel::Medium); // no settings yet
    SettingsProperties settings;
    settings.quality.qualityLevel = QualityLevel::Low;
    // The settings are changed after the first quality query and take effect on the next one, so
    // the level is not fixed when the manager is initialized.
    status->GetSavedGameProperties().settings = settings;
    EXPECT_EQ(ports_->CurrentQuality(), QualityLevel::Low);
    UpdateAt({1000, 0, -100});
    EXPECT_EQ(LoadedPrefabs(*ports_, AllPorts::Athens), (std::vector<std::string>{"Quay", "Tree"}));
}

TEST_F(SmallWorldTest, NearestDistanceUsesBerthAndRescuePointButQueriesUseTheRoot) {
    // 400 from Athens's rescue point (its berth is 700 away): the nearer spot counts and loads it.
    UpdateAt({1000, 0, 700});
    // The berth is at z = 0 and the rescue point at z = 300, so from z = 700 the distances are 700
    // and 400. Europa's nearest spot is about 640 away.
    EXPECT_FLOAT_EQ(ports_->GetDistanceToClosestPort(), 400);
    EXPECT_TRUE(ports_->GetAllPorts()[0].isActive);

    // Beside Europa's berth but far from Europa's root: the closest port by root is Athens.
    UpdateAt({600, 0, 0});
    // Two measures disagree here on purpose. Europa's berth at x = 500 is 100 away and sets the
    // distance, but by root Athens is 400 away and Europa 5600, so the name and the transforms are
    // Athens's.
    EXPECT_FLOAT_EQ(ports_->GetDistanceToClosestPort(), 100);
    EXPECT_EQ(ports_->GetClosestPortName(), AllPorts::Athens);
    EXPECT_EQ(ports_->GetClosestParkingTransform(), ports_->GetParkingTransform(AllPorts::Athens));
    EXPECT_EQ(ports_->GetClosestSOSTransform(), ports_->GetSOSTransform(AllPorts::Athens));
    UpdateAt({-4000, 0, 0});
    EXPECT_EQ(ports_->GetClosestPortName(), AllPorts::Europa);
    // Halfway between the two roots the earlier port wins.
    UpdateAt({-2000, 0, 0});
    // Both roots are 3000 away at x = -2000, and a tie keeps the port found first. A step of 0.01
    // west is enough to tip it to Europa.
    EXPECT_EQ(ports_->GetClosestPortName(), AllPorts::Athens);
    UpdateAt({-2000.01f, 0, 0});
    EXPECT_EQ(ports_->GetClosestPortName(), AllPorts::Europa);
}

// Each update compares the nearest distance with that of the update before, so the calls form one
// sequence: 3000, 3000, 2990, 2995. An equal distance counts as not arriving. No frames are
// needed, since the answer changes within UpdatePorts itself.
TEST_F(SmallWorldTest, ArrivingOnlyWhileTheNearestPortComesCloser) {
    EXPECT_TRUE(ports_->IsArriving());
    ports_->UpdatePorts({1000, 0, -3000});
    EXPECT_TRUE(ports_->IsArriving()); // from the initial 100000
    ports_->UpdatePorts({1000, 0, -3000});
    EXPECT_FALSE(ports_->IsArriving()); // lying still
    ports_->UpdatePorts({1000, 0, -2990});
    EXPECT_TRUE(ports_->IsArriving());
    ports_->UpdatePorts({1000, 0, -2995});
    EXPECT_FALSE(ports_->IsArriving());
}

// Loads wait for a frame, so several updates can pile up before one runs. In, out and in again
// must leave a single buildings parent, not one for each arrival.
TEST_F(SmallWorldTest, LeavingAndReturningWithinOneFrameLoadsOnce) {
    ports_->UpdatePorts({1000, 0, -100});
    ports_->UpdatePorts({1000, 0, -5000});
    ports_->UpdatePorts({1000, 0, -100});
    Frames(2);
    EXPECT_EQ(ParentCount(*ports_, AllPorts::Athens), 1);
    // Leaving before the load's frame cancels it.
    UpdateAt({1000, 0, -5000});
    ports_->UpdatePorts({1000, 0, -100});
    // Leaves the port before any frame has run, so the pending load must not build anything
    // afterwards.
    ports_->UpdatePorts({1000, 0, -5000});
    Frames(2);
    EXPECT_EQ(ParentCount(*ports_, AllPorts::Athens), 0);
}

TEST_F(SmallWorldTest, MarkersFollowTheJobAndOutliveTheBuildings) {
    auto* status = GameObject::Create("Root")->AddComponent<GameStatusTracker>();
    Transform* board = ports_->GetSelectMissionTransform(AllPorts::Athens);
    Transform* berth = ports_->GetParkingTransform(AllPorts::Athens);

    // No job: the port shows its job board, named after the port, on the sea surface.
    UpdateAt({1000, 0, -100});
    // ASSERT rather than EXPECT, so the test stops before GetChild(0) is called on a board without
    // children.
    ASSERT_EQ(board->childCount(), 1);
    EXPECT_EQ(board->GetChild(0)->gameObject().name(), "SelectMissionPoint_Athens");
    EXPECT_FLOAT_EQ(board->GetChild(0)->position().y, 0);
    EXPECT_EQ(berth->childCount(), 0);

    // A job to Athens: the berth marker appears and the job board goes.
    status->SaveMission(true, AllPorts::Athens, 1000, 50);
    // Saving the job does not refresh the markers by itself in this test; the two update calls
    // read the new job and act on it.
    ports_->UpdateParking(AllPorts::Athens);
    ports_->UpdateSelectMissionSpots(AllPorts::Athens);
    Frames(2);
    ASSERT_EQ(berth->childCount(), 1);
    EXPECT_EQ(berth->GetChild(0)->gameObject().name(), "ParkingSpot");
    EXPECT_EQ(board->childCount(), 0);

    // Unloading the buildings leaves the marker; refreshing twice keeps one.
    UpdateAt({1000, 0, -5000});
    // The marker hangs under the berth and not under the buildings parent, so unloading does not
    // take it along. The repeated refresh must not stack a second marker.
    ports_->UpdateParking(AllPorts::Athens);
    ports_->UpdateParking(AllPorts::Athens);
    Frames(2);
    EXPECT_EQ(berth->childCount(), 1);

    // A job elsewhere removes it; so does the anchor drop.
    status->SaveMission(true, AllPorts::Europa, 1000, 50);
    ports_->UpdateParking(AllPorts::Athens);
    Frames(1);
    EXPECT_EQ(berth->childCount(), 0);
    // Brings the marker back first, so that the removal by DestroyParkingSpot is tested separately
    // from the removal by a change of job.
    status->SaveMission(true, AllPorts::Athens, 1000, 50);
    ports_->UpdateParking(AllPorts::Athens);
    Frames(2);
    ports_->DestroyParkingSpot(AllPorts::Athens);
    Frames(1);
    EXPECT_EQ(berth->childCount(), 0);
}

TEST_F(SmallWorldTest, BerthMarkerIsSizedToTheShip) {
    auto* status = GameObject::Create("Root")->AddComponent<GameStatusTracker>();
    status->SaveMission(true, AllPorts::Athens, 1000, 50);
    GameObject* marker = Resources::Instantiate("ParkingSpaces/ParkingSpot");
    ASSERT_NE(marker, nullptr);
    BuildingTemplates::ScaleParkingSpot(*marker, 16, 3);
    // The expected scales fit z = 16 / 8 = 2 and x = 3 / 1.5 = 2, with y at 3 for the colliders
    // and 1 for the drawing.
    EXPECT_EQ(marker->transform().Find("CollidersHolder")->localScale(), Vector3(2, 3, 2));
    EXPECT_EQ(marker->transform().Find("GraphicHolder")->localScale(), Vector3(2, 1, 2));
    BuildingTemplates::ScaleParkingSpot(*marker, 200, 30);
    // The same ratios at a larger size: 200 / 8 = 25 and 30 / 1.5 = 20. The colliders' height
    // stays 3 although the last argument grew tenfold.
    EXPECT_EQ(marker->transform().Find("CollidersHolder")->localScale(), Vector3(20, 3, 25));
    // Drawn along the berth: the drawing's long side lies on the volumes' long axis.
    Transform* lines = marker->transform().Find("GraphicHolder/Lines");
    ASSERT_NE(lines, nullptr);
    // The drawing's local x axis must end up along z, the axis that scales with the first size
    // argument. The absolute value accepts either direction.
    EXPECT_NEAR(std::fabs(lines->TransformDirection({1, 0, 0}).z), 1, 1e-4);
}

TEST_F(SmallWorldTest, TheShipHandedDownAnswersNearestPortsSizesTheBerthAndPortsAnnounceTheirCountry) {
    std::vector<CountryName> entered;
    // Subscribed before the first update, because the event fires during an arrival and would
    // otherwise be missed.
    ports_->onPortActivated.Subscribe([&entered](CountryName country) { entered.push_back(country); });
    UpdateAt({1000, 0, -400});
    // At z = -400 Athens's berth is 400 away, within 500, and Europa's about 640, within its 1000.
    // Events come in port order, and None is the rig's unset country.
    EXPECT_EQ(entered, (std::vector<CountryName>{CountryName::Greece, CountryName::None}))
        << "Athens, and the oil rig within its doubled reach";
    UpdateAt({1000, 0, -450});
    EXPECT_EQ(entered.size(), 2u) << "once per arrival, not per update";

    // Without a ship the nearest port is the last updated position's; with one, the ship's own.
    GameObject* ship = GameObject::Create("Ship");
    ship->transform().SetPosition(ports_->GetPortTransform(AllPorts::Europa)->position());
    // Creating a ship is not enough: until SetShip is called, the answer still rests on the last
    // update at (1000, 0, -450).
    EXPECT_EQ(ports_->GetClosestPortName(), AllPorts::Athens);
    ports_->SetShip(&ship->transform(), 200, 30);
    EXPECT_EQ(ports_->GetClosestPortName(), AllPorts::Europa);

    auto* status = GameObject::Create("Root")->AddComponent<GameStatusTracker>();
    status->SaveMission(true, AllPorts::Athens, 1000, 50);
    ports_->UpdateParking(AllPorts::Athens);
    Frames(2);
    Transform* berth = ports_->GetParkingTransform(AllPorts::Athens);
    ASSERT_EQ(berth->childCount(), 1);
    // The marker takes the size given to SetShip, with the same result as scaling by hand to 200
    // and 30.
    EXPECT_EQ(berth->GetChild(0)->Find("CollidersHolder")->localScale(), Vector3(20, 3, 25));
    ports_->SetShip(nullptr, 200, 30);
    // No UpdatePorts call has come since z = -450, so dropping the ship falls back to that
    // position, nearest to Athens.
    EXPECT_EQ(ports_->GetClosestPortName(), AllPorts::Athens);
}

TEST_F(PortsTest, MissingPortFileLeavesThePortBareButWorking) {
    TempDir dir;
    WriteSmallWorld(dir.str(), false);
    GameObject* map = MakeWorldMap();
    auto* ports = GameObject::Create("Ports Manager")->AddComponent<PortsManager>();
    ports->Initialize(map);
    // Starts after Initialize, so the message found below comes from the attempt to load the
    // buildings.
    LogCapture log;
    ports->UpdatePorts({1000, 0, -100});
    Frames(2);
    EXPECT_TRUE(log.Contains("PortFiles/Athens"));
    EXPECT_TRUE(LoadedPrefabs(*ports, AllPorts::Athens).empty());
    // A port counts as active by distance alone, whether or not its buildings could be loaded.
    EXPECT_TRUE(ports->GetAllPorts()[0].isActive);
    EXPECT_NE(ports->GetParkingTransform(AllPorts::Athens), nullptr);
}

TEST_F(PortsTest, PropsLieOnTheLayerOfTheirSizeAndBuildingsStayOnDefault) {
    BuildingTemplates::Register();
    // The layer comes with the prefab and not with the list a port file puts it in: the small
    // world lists Lighthouse among its props, yet it is on Default.
    const std::pair<const char*, const char*> cases[] = {
        {"Tree", "PropsLarge"},     {"ContainerYard", "PropsLarge"}, {"FuelPoint", "PropsLarge"},
        {"RigBuoy", "PropsMedium"}, {"CityBlockA", "Default"},       {"Lighthouse", "Default"},
        {"Quay", "Port"},
    };
    for (const auto& [name, layer] : cases) {
        GameObject* go = Resources::Instantiate(std::string("Buildings/") + name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(Physics::LayerToName(go->layer()), layer) << name;
    }
}

TEST_F(PortsTest, UnknownPortNamesAreLeftOut) {
    TempDir dir;
    PortProperties properties;
    PortSettings bad;
    bad.portName = "athens"; // the parse is exact
    PortSettings good;
    good.portName = "Bari";
    properties.portList = {bad, good};
    SavePackage::Instance().Save(properties, dir.str() + "/PortProperties", nullptr, false);
    SavePackage::Instance().SetResourceRoot(dir.str());
    LogCapture log;
    auto* ports = GameObject::Create("Ports Manager")->AddComponent<PortsManager>();
    ports->Initialize(MakeWorldMap());
    // The unknown name takes no slot, so Bari moves up to index 0 although it was second in the
    // list.
    ASSERT_EQ(ports->GetAllPorts().size(), 1u);
    EXPECT_EQ(ports->GetAllPorts()[0].name, AllPorts::Bari);
    EXPECT_TRUE(log.Contains("\"athens\""));
}

// Every committed port streams in at its own berth with all of its file at High, and out again.
TEST_F(PortsTest, EveryContentPortStreamsAtItsBerth) {
    auto* ports = GameObject::Create("Ports Manager")->AddComponent<PortsManager>();
    ports->qualityOverride = QualityLevel::High;
    ports->Initialize(MakeWorldMap());
    ASSERT_EQ(ports->GetAllPorts().size(), 27u);
    // Held by reference, so that isActive below shows the manager's current state after each
    // update and not a copy from the start of the loop.
    for (const ReferencePoint& point : ports->GetAllPorts()) {
        const std::string name(ToString(point.name));
        PortGraphics file;
        SavePackage::Instance().Load<PortGraphics>(
            std::string(PortGraphics::kResourceFolder) + name,
            [&](std::optional<PortGraphics> record, SaveResultCode, const std::string&) {
                // The sum below reads this right after the call, so the callback has to run before
                // Load returns. If no record comes, the lists stay empty and the expected count is
                // 0.
                if (record) file = std::move(*record);
            },
            false, true);
        const size_t expected = file.lowBuildings.size() + file.lowProps.size() + file.mediumBuildings.size() +
                                file.mediumProps.size() + file.highBuildings.size() + file.highProps.size();
        // Standing exactly on the berth makes the nearest distance 0, which is checked below.
        ports->UpdatePorts(ports->GetParkingTransform(point.name)->position());
        Frames(2);
        EXPECT_TRUE(point.isActive) << name;
        EXPECT_EQ(LoadedPrefabs(*ports, point.name).size(), expected) << name;
        EXPECT_FLOAT_EQ(ports->GetDistanceToClosestPort(), 0) << name;
        ports->UpdatePorts({0, 0, -9990}); // the open sea south of Sicily, far from every port
        Frames(2);
        EXPECT_FALSE(point.isActive) << name;
        EXPECT_EQ(ParentCount(*ports, point.name), 0) << name;
    }
}

// The committed placements put every port's points where the world map's port table has them.
TEST_F(PortsTest, ContentPortsSitOnTheirTableSpots) {
    auto* ports = GameObject::Create("Ports Manager")->AddComponent<PortsManager>();
    ports->Initialize(MakeWorldMap());
    PortTable table;
    ASSERT_TRUE(table.Load(Resources::ContentPath("world/ports.txt")));
    ASSERT_EQ(ports->GetAllPorts().size(), 27u);
    // Manager and table are compared slot by slot, so both must list the ports in the same order,
    // and the enum value must equal the table's index.
    for (size_t i = 0; i < 27; ++i) {
        const PortRecord& record = table.Ports()[i];
        const ReferencePoint& point = ports->GetAllPorts()[i];
        EXPECT_EQ(int(point.name), record.index);
        EXPECT_EQ(point.isOilRig, record.oilRig);
        EXPECT_EQ(std::string(ToString(ports->GetCountry(point.name))), record.country);
        const PortSpot& berth = record.Spot(PortSpotKind::Parking);
        const Vector3 p = ports->GetParkingTransform(point.name)->position();
        EXPECT_NEAR(p.x, berth.position.x, 0.02f) << record.name;
        // The table's positions are two-dimensional: their y is the world's z.
        EXPECT_NEAR(p.z, berth.position.y, 0.02f) << record.name;
        EXPECT_NEAR(p.y, 0, 1e-3) << record.name;
        const Vector3 start = ports->GetStartTransform(point.name)->position();
        EXPECT_NEAR(start.x, record.Spot(PortSpotKind::Start).position.x, 0.02f) << record.name;
    }
}

// A new game at a port starts at that port: the game's own nearest-port answer from every start spot
// is the spot's port.
TEST_F(PortsTest, EveryContentStartSpotIsNearestItsOwnPort) {
    auto* ports = GameObject::Create("Ports Manager")->AddComponent<PortsManager>();
    ports->Initialize(MakeWorldMap());
    ASSERT_EQ(ports->GetAllPorts().size(), 27u);
    for (size_t i = 0; i < 27; ++i) {
        const AllPorts port = ports->GetAllPorts()[i].name;
        // Passes the position straight in, so neither a ship nor an earlier update affects the
        // answer.
        const int nearest = ports->ClosestPortIndex(ports->GetStartTransform(port)->position());
        // Must stop the test here, since a negative index would turn into a huge one in the cast
        // below.
        ASSERT_GE(nearest, 0);
        EXPECT_EQ(ports->GetAllPorts()[size_t(nearest)].name, port) << ToString(port);
    }
}

} // namespace
} // namespace portolan::testing
