#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cameras/camera_input.h"
#include "common/general_functions.h"
#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "core/level_manager.h"
#include "core/sailing_root_fixture.h"
#include "core/sailing_scene.h"
#include "input/user_input_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_popup.h"
#include "ui/hud/in_game_interface.h"
#include "ui/map/map_popup.h"
#include "ui/map/map_route_line.h"
#include "ui/map/port_name_tag.h"
#include "ui/my_button.h"
#include "ui/radar/radar_manager.h"
#include "ui/screen_root.h"
#include "world/map/sea_route.h"
#include "world/ports_manager.h"

namespace portolan::testing {
namespace {

/// The game's root on a fresh save with every tutorial seen, the sailing scene registered.
class NavigationTest : public SailingRootTest {
protected:
    LevelManager* level = nullptr;
    int approaches = 0;

    void SetUp() override {
        SailingRootTest::SetUp();
        StartRoot();
        MarkEveryTutorialSeen();
        RegisterSailingScene();
        RadarManager::onPortLimitReached.Subscribe([this] { ++approaches; });
    }
    void TearDown() override {
        GeneralFunctions::SetMetric(Metrics::Metric);
        SailingRootTest::TearDown();
    }
    /// Lays the screens out as a 1280 x 720 window would, from now on.
    void LayOut() {
        Use(ui);
        ui.SetReadInput(false);
        ui.SetScreenSize(1280, 720);
    }
    UiSystem ui;
};

/// At sea from Athens with a job to Crete.
class RadarTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        status->SetCurrentPort("Athens");
        status->SaveMission(true, AllPorts::Crete, 1000, 100);
        Load();
    }
    void Load() {
        ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
        Frames(1);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        level->GameResume();
        ASSERT_NE(Radar(), nullptr);
        ASSERT_TRUE(Radar()->initialized);
    }
    RadarManager* Radar() const {
        InGameInterface* hud = level->GetInGameInterface();
        return hud ? hud->radarManager.Get() : nullptr;
    }
    Transform& Berth() const { return *level->GetParkingTransform("Crete"); }
    /// Puts the ship `distance` units from the Crete berth on the line out to its rescue point
    /// (open water), facing `yaw`.
    void Place(float distance, float yaw = 0) {
        Vector3 berth = Berth().position();
        Vector3 out = level->GetPortsManager()->GetSOSTransform(AllPorts::Crete)->position() - berth;
        out.y = 0;
        Vector3 at = berth + out.Normalized() * distance;
        at.y = berth.y;
        level->GetBoatEngine()->Teleport(at, Quaternion::Euler(0, yaw, 0));
    }
    /// Sails there: the radar refreshes within its tenth of a second.
    void SailTo(float distance) {
        Place(distance);
        Frames(7);
    }
    /// Looks at the radar with the game held, so the ship stays exactly where it was put.
    void LookFrom(float distance, float yaw = 0) {
        level->GamePause();
        Place(distance, yaw);
        Radar()->Refresh();
    }
    std::string Label() const { return Radar()->distanceToDetinationText->text(); }
    std::string ShownName() const {
        GameObject* popup = AssetsLoaderManager::CurrentPopUp();
        return popup ? popup->name() : "";
    }
};

TEST_F(RadarTest, TheLabelGivesTheStraightDistanceToTheBerthInThePlayersUnit) {
    // 995 units are 99.5 of the player's kilometres; every unit truncates.
    const struct {
        Metrics metric;
        const char* label;
    } cases[] = {
        {Metrics::Metric, "CRETE: 99 KM"}, {Metrics::Imperial, "CRETE: 61 MI"}, {Metrics::Knots, "CRETE: 53 NM"}};
    for (const auto& c : cases) {
        GeneralFunctions::SetMetric(c.metric);
        LookFrom(995);
        EXPECT_EQ(Label(), c.label);
        EXPECT_NEAR(Radar()->distanceToDestination, 99.5f, 0.01f);
    }
    EXPECT_EQ(Radar()->Pins().size(), 27u);
    ASSERT_NE(Radar()->DestinationPin(), nullptr);
    EXPECT_EQ(Radar()->DestinationPin()->name(), "Crete");
}

TEST_F(RadarTest, TheApproachIsReportedOncePerDestinationAndNotAfterAReloadWithAModeChosen) {
    SailTo(250);
    EXPECT_EQ(approaches, 0);
    EXPECT_EQ(ShownName(), "");
    SailTo(199);
    EXPECT_EQ(approaches, 1);
    EXPECT_EQ(ShownName(), "DockingModePopup");
    EXPECT_TRUE(level->IsPaused());

    // Away and back again: nothing new for the same destination, even with no mode chosen.
    AssetsLoaderManager::CurrentPopUp()->GetComponent<GenericPopup>()->ClosePopup(true);
    RunUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); });
    level->GameResume();
    SailTo(600);
    SailTo(150);
    EXPECT_EQ(approaches, 1);
    EXPECT_EQ(ShownName(), "");

    // The job ended: the next approach counts again.
    level->RemoveRadarDestination();
    SailTo(150);
    EXPECT_EQ(approaches, 2);

    // A reload beside the berth after a mode was chosen: the approach was already handled.
    status->SetDockingMode(DockingMode::Captain);
    status->SaveGameStatus(true);
    Load();
    SailTo(150);
    EXPECT_EQ(approaches, 2);
    EXPECT_NE(ShownName(), "DockingModePopup");
}

TEST_F(RadarTest, ZoomGoesInHalfStepsAndStopsAtTheLimits) {
    InGameInterface* hud = level->GetInGameInterface();
    GameObject* zoomIn = GameObject::Create("ZoomInButton");
    GameObject* zoomOut = GameObject::Create("ZoomOutButton");
    const struct {
        GameObject* button;
        float scale;
    } presses[] = {{zoomIn, 1.5f}, {zoomIn, 2},     {zoomIn, 2},     {zoomOut, 1.5f},
                   {zoomOut, 1},   {zoomOut, 0.5f}, {zoomOut, 0.5f}, {zoomIn, 1.0f}};
    EXPECT_FLOAT_EQ(Radar()->ZoomScale(), 1);
    for (const auto& p : presses) {
        hud->PerformClickActions(p.button, -1);
        EXPECT_FLOAT_EQ(Radar()->ZoomScale(), p.scale) << p.button->name();
    }
}

TEST_F(RadarTest, TheMapTurnsWithTheHeadingAndTheArrowPointsAtTheBerth) {
    // Heading straight out to sea, the berth dead astern and far: the arrow points down.
    Vector3 seaward = level->GetPortsManager()->GetSOSTransform(AllPorts::Crete)->position() - Berth().position();
    const float out = std::atan2(seaward.x, seaward.z) * Mathf::Rad2Deg;
    LookFrom(3000, out);
    RadarManager& radar = *Radar();
    ASSERT_TRUE(radar.ArrowShown());
    auto pointing = [&] {
        float z = radar.radarDestination->transform().localEulerAngles().z;
        return Affine2D::Rotate(z).ApplyVector({0, 1});
    };
    EXPECT_NEAR(pointing().y, -1, 0.01f);
    EXPECT_LT(radar.Pins()[size_t(AllPorts::Crete)].radarPosition.y, 0) << "the destination pin lies below";

    // A quarter turn to starboard puts the berth on the right: the arrow and the pin swing right.
    LookFrom(3000, out + 90);
    EXPECT_NEAR(pointing().x, 1, 0.01f);
    EXPECT_GT(radar.Pins()[size_t(AllPorts::Crete)].radarPosition.x, 0);
    EXPECT_NEAR(radar.zoomMap->transform().localEulerAngles().z, Mathf::Repeat(out + 90, 360), 0.1f);

    // Close by, the pin is inside the arrow's tip: no arrow.
    LookFrom(300, out);
    EXPECT_FALSE(radar.ArrowShown());
}

TEST_F(RadarTest, ADestinationWithoutAPinShowsADash) {
    status->savedPlayerProperties.destinationPort = "Atlantis";
    Load();
    Frames(7);
    EXPECT_EQ(Label(), "-");
    EXPECT_FALSE(Radar()->ArrowShown());
    EXPECT_EQ(approaches, 0);
}

// ---------------------------------------------------------------------------------------------
// The sea map

/// Area in screen pixels that two laid-out objects share.
float SharedArea(GameObject& a, GameObject& b) {
    const UiRect both = UiRect::Intersect(RectTransform::Of(a).screenRect(), RectTransform::Of(b).screenRect());
    return both.width * both.height;
}

/// The legend lies off the map window and the play button, so no label ever goes under it.
void ExpectTheLegendCoversNothing(const MapPopup& map, int labelsShown) {
    ASSERT_TRUE(map.legendText && map.legendText->transform().parent());
    GameObject& legend = map.legendText->transform().parent()->gameObject();
    ASSERT_TRUE(RectTransform::Of(legend).laidOut());
    EXPECT_EQ(SharedArea(legend, map.scrollRect->gameObject()), 0) << "the map window";
    if (map.playButton->activeSelf()) {
        EXPECT_EQ(SharedArea(legend, *map.playButton), 0) << "the play button";
    }
    int labels = 0;
    for (const Ref<PortNameTag>& tag : map.Tags())
        for (const TagAlignament& side : tag->tagAlignament)
            if (side.tagImage->gameObject().activeInHierarchy()) {
                ++labels;
                EXPECT_EQ(SharedArea(legend, side.tagImage->gameObject()), 0) << tag->gameObject().name();
            }
    EXPECT_EQ(labels, labelsShown);
}

TEST_F(RadarTest, TheSeaMapsLegendCoversNoLabel) {
    LayOut();
    GameScenes::BuildScreenCanvases();
    InGameInterface* hud = level->GetInGameInterface();
    hud->PerformClickActions(GameObject::Create("RadarButton"), -1);
    MapPopup* map = WaitFor<MapPopup>();
    ASSERT_NE(map, nullptr);
    Frames(2); // laid out
    ExpectTheLegendCoversNothing(*map, 27);
}

/// Before the first voyage: no sailing scene, the map opened from the front end.
class HomePortMap : public NavigationTest {
protected:
    MapPopup* map = nullptr;
    void SetUp() override {
        NavigationTest::SetUp();
        GameScenes::BuildScreenCanvases();
        IScreenRoot::Find()->AssetsLoader()->Load("MapPopup", nullptr);
    }
    void Open() {
        map = WaitFor<MapPopup>();
        ASSERT_NE(map, nullptr);
    }
};

TEST_F(HomePortMap, OffersEveryHarbourAndNoRigIgnoresTheBackKeyAndSailsFromTheChoice) {
    Open();
    EXPECT_FALSE(map->closeButton->activeSelf());
    EXPECT_TRUE(map->playButton->activeSelf());
    EXPECT_FALSE(map->playerBoat->activeSelf());
    EXPECT_FALSE(map->lineRenderer->gameObject().activeSelf());
    std::vector<std::string> offered;
    for (const Ref<PortNameTag>& tag : map->Tags())
        for (const TagAlignament& side : tag->tagAlignament)
            if (side.tagImage->gameObject().activeSelf() && side.tagImage->gameObject().GetComponent<MyButton>())
                offered.push_back(side.tagImage->gameObject().name());
    int harbours = 0;
    for (const PortSettings& port : map->portsProperties.portList) {
        bool isOffered = std::find(offered.begin(), offered.end(), port.portName) != offered.end();
        EXPECT_EQ(isOffered, !port.oilRig) << port.portName;
        harbours += port.oilRig ? 0 : 1;
    }
    EXPECT_EQ(int(offered.size()), harbours);
    EXPECT_EQ(harbours, 21);

    UserInputManager::TriggerBackButtonPressedEvent();
    Frames(30);
    EXPECT_EQ(Shown<MapPopup>(), map) << "the back key does not leave the choice";

    // A rig's name (no tag of its own here) and the gesture area choose nothing.
    GameObject* rig = GameObject::Create("Europa");
    UserInputManager::TriggerButtonClickEvent(rig, -1);
    EXPECT_EQ(status->defaultPort, AllPorts::Athens);

    GameObject* palermo = nullptr;
    for (const Ref<PortNameTag>& tag : map->Tags())
        if (tag->gameObject().name() == "Palermo")
            for (const TagAlignament& side : tag->tagAlignament)
                if (side.tagImage->gameObject().activeSelf()) palermo = &side.tagImage->gameObject();
    ASSERT_NE(palermo, nullptr);
    UserInputManager::TriggerButtonClickEvent(palermo, -1);
    EXPECT_EQ(status->defaultPort, AllPorts::Palermo);
    ASSERT_TRUE(RunUntil([] { return LevelManager::Instance() && LevelManager::Instance()->IsInitialized(); }, 10));
    EXPECT_EQ(status->GetCurrentPort(), "Palermo") << "the first voyage starts at the chosen harbour";
}

TEST_F(HomePortMap, TheLegendCoversNoLabel) {
    LayOut();
    Open();
    Frames(2);                              // laid out
    ExpectTheLegendCoversNothing(*map, 21); // the harbours: rigs are not offered
}

TEST_F(HomePortMap, ZoomAndScrollStayWithinThePicture) {
    // A window 1000 wide: the picture is 4150 x 0.6 = 2490 wide.
    GameObject* popup = AssetsLoaderManager::CurrentPopUp();
    ASSERT_NE(popup, nullptr);
    popup->GetComponent<MapPopup>()->scrollRect->SetSizeDelta({1000, 600});
    Open();
    EXPECT_FLOAT_EQ(map->maxWidth, 745);
    EXPECT_FLOAT_EQ(map->zoomMap->transform().localScale().x, 1.5f);
    const struct {
        float pinch;
        float zoom;
        float limitX;
    } steps[] = {
        {0.1f, 1.3f, 745 + 500 - 500 / 1.3f}, {1, 1, 745}, {-0.2f, 1.4f, 745 + 500 - 500 / 1.4f}, {-5, 2, 995}};
    for (const auto& s : steps) {
        map->Zoom(s.pinch);
        EXPECT_NEAR(map->zoomMap->transform().localScale().x, s.zoom, 1e-4f) << s.pinch;
        EXPECT_NEAR(map->ScrollLimits().x, s.limitX, 1e-3f) << s.pinch;
    }
    // A drag far to the left (the picture follows to the right) stops at the limit.
    map->Scroll({0, -5000});
    EXPECT_FLOAT_EQ(RectTransform::Of(*map->scrollRectMap).anchoredPosition().x, 995);
    map->Scroll({5000, 0});
    EXPECT_FLOAT_EQ(RectTransform::Of(*map->scrollRectMap).anchoredPosition().y, -map->ScrollLimits().y);
}

TEST_F(RadarTest, TheSeaMapCentresTheShipAndDrawsTheWayBySeaToTheDestination) {
    InGameInterface* hud = level->GetInGameInterface();
    GameObject* radarButton = GameObject::Create("RadarButton");
    hud->PerformClickActions(radarButton, -1);
    MapPopup* map = WaitFor<MapPopup>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(level->IsPaused());
    EXPECT_TRUE(map->closeButton->activeSelf());
    EXPECT_FALSE(map->playButton->activeSelf());
    EXPECT_EQ(map->Tags().size(), 27u);

    // The ship marker at the ship's map position, turned with it.
    const Vector3 ship = level->GetBoatPosition() - level->GetMapPosition();
    const Vector2 marker = RectTransform::Of(*map->playerBoat).anchoredPosition();
    EXPECT_NEAR(marker.x, ship.x * 4150 / 40000, 0.01f);
    EXPECT_NEAR(marker.y, ship.z * 2048 / 20000, 0.01f);

    // The destination with its own pin and label; the straight line joins ship and pin.
    GameObject* crete = map->destinationPortOnMap.Get();
    ASSERT_NE(crete, nullptr);
    EXPECT_EQ(crete->name(), "Crete");
    EXPECT_EQ(crete->GetComponent<PortNameTag>()->pinImage->sprite.texture, map->destinationPinSprite.texture);
    ASSERT_EQ(map->lineRenderer->positionCount(), 2);
    EXPECT_EQ(map->lineRenderer->points[0], marker);
    EXPECT_EQ(map->lineRenderer->points[1], RectTransform::Of(*crete).anchoredPosition());

    // The way by sea: from the ship to the berth, every stretch between them over navigable water.
    const std::vector<Vector2>& path = map->pathPoints;
    ASSERT_GE(path.size(), 2u);
    EXPECT_TRUE(map->seaRouteLine->gameObject().activeSelf());
    EXPECT_NEAR(Vector2::Distance(path.front(), marker), 0, 0.01f);
    const Vector3 berth = Berth().position() - level->GetMapPosition();
    EXPECT_NEAR(path.back().x, berth.x * 4150 / 40000, 0.01f);
    EXPECT_NEAR(path.back().y, berth.z * 2048 / 20000, 0.01f);
    auto world = [](Vector2 p) { return Vector2(p.x * 40000 / 4150, p.y * 20000 / 2048); };
    for (std::size_t k = 2; k + 1 < path.size(); ++k)
        EXPECT_TRUE(SeaRoute::ClearLine(WorldContentWaterGrid(), world(path[k - 1]), world(path[k]))) << k;

    // The back key closes it here, and sailing goes on.
    UserInputManager::TriggerBackButtonPressedEvent();
    RunUntil([] { return !AssetsLoaderManager::CurrentPopUp(); });
    EXPECT_EQ(Shown<MapPopup>(), nullptr);
    EXPECT_FALSE(level->IsPaused());
}

TEST_F(RadarTest, AtSeaTheMapZoomsWithTheControllersGesturesAndLeavesThemWorkingWhenClosed) {
    ScriptedInput mouse;
    Input::SetBackend(&mouse);
    level->GetInGameInterface()->PerformClickActions(GameObject::Create("RadarButton"), -1);
    MapPopup* map = WaitFor<MapPopup>();
    ASSERT_NE(map, nullptr);
    CameraInput* gestures = level->gameObject().GetComponent<CameraInput>();
    ASSERT_NE(gestures, nullptr);
    EXPECT_EQ(map->cameraInput.Get(), gestures);
    const float before = map->zoomMap->transform().localScale().x;
    mouse.Next().Scroll({0, -1}); // a notch towards the player zooms out
    Frames(2);
    EXPECT_NEAR(map->zoomMap->transform().localScale().x, before - 0.4f, 1e-4f);

    UserInputManager::TriggerBackButtonPressedEvent();
    RunUntil([] { return !AssetsLoaderManager::CurrentPopUp(); });
    EXPECT_TRUE(gestures->IsInitialized()) << "the cameras keep reading the gestures";
    Input::SetBackend(nullptr);
}

TEST_F(RadarTest, FromTheHarborScreenOverAVoyageTheMapShowsTheVoyageNotTheHomePortChoice) {
    // The harbor screen replaces the display: no radar, but the voyage goes on underneath.
    DestroyImmediate(&level->GetInGameInterface()->gameObject());
    IScreenRoot::Find()->AssetsLoader()->Load("MapPopup", nullptr);
    MapPopup* map = WaitFor<MapPopup>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->InSailingScene());
    EXPECT_TRUE(map->closeButton->activeSelf());
    EXPECT_FALSE(map->playButton->activeSelf());
    EXPECT_TRUE(map->playerBoat->activeSelf());
    for (const Ref<PortNameTag>& tag : map->Tags())
        for (const TagAlignament& side : tag->tagAlignament)
            EXPECT_EQ(side.tagImage->gameObject().GetComponent<MyButton>(), nullptr) << tag->gameObject().name();
    ASSERT_NE(map->destinationPortOnMap.Get(), nullptr);
    EXPECT_GE(map->pathPoints.size(), 2u);
}

} // namespace
} // namespace portolan::testing
