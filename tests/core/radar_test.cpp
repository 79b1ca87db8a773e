#include <gtest/gtest.h>

#include <cmath>

#include "common/general_functions.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_popup.h"
#include "ui/hud/in_game_interface.h"
#include "ui/radar/radar_manager.h"
#include "world/ports_manager.h"

namespace portolan::testing {
namespace {

/// The sailing scene from a fresh save at Athens with a job to Crete, every tutorial seen.
class RadarTest : public SailingTest {
protected:
    TempDir dir;
    GameStatusTracker* status = nullptr;
    LevelManager* level = nullptr;
    int approaches = 0;

    void SetUp() override {
        SailingTest::SetUp();
        previousDataPath_ = Application::PersistentDataPath();
        Application::SetPersistentDataPath(dir.str());
        GameObject* root = GameObject::Create("GameManager");
        auto* manager = root->AddComponent<GameManager>();
        manager->showTitleScreen = false;
        Frames(1);
        status = manager->GameStatus();
        for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
            status->MarkAsSeen(ShowOneTime(i));
        status->SetCurrentPort("Athens");
        status->SaveMission(true, AllPorts::Crete, 1000, 100);
        RegisterSailingScene();
        RadarManager::onPortLimitReached.Subscribe([this] { ++approaches; });
        Load();
    }
    void TearDown() override {
        GeneralFunctions::SetMetric(Metrics::Metric);
        SailingTest::TearDown();
        Application::SetPersistentDataPath(previousDataPath_);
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
    std::string Shown() const {
        GameObject* popup = AssetsLoaderManager::CurrentPopUp();
        return popup ? popup->name() : "";
    }

private:
    std::string previousDataPath_;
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
    EXPECT_EQ(Shown(), "");
    SailTo(199);
    EXPECT_EQ(approaches, 1);
    EXPECT_EQ(Shown(), "DockingModePopup");
    EXPECT_TRUE(level->IsPaused());

    // Away and back again: nothing new for the same destination, even with no mode chosen.
    AssetsLoaderManager::CurrentPopUp()->GetComponent<GenericPopup>()->ClosePopup(true);
    RunUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); });
    level->GameResume();
    SailTo(600);
    SailTo(150);
    EXPECT_EQ(approaches, 1);
    EXPECT_EQ(Shown(), "");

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
    EXPECT_NE(Shown(), "DockingModePopup");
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

} // namespace
} // namespace portolan::testing
