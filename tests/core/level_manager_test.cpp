/*
 * Runs the sailing scene headless, frame by frame, and checks how the level manager moves the
 * ship, slides the world, and handles jobs, weather, clock, shipyard, photo mode and checkpoints.
 * A scene test first writes the player state, then loads the scene, which reads that state as it
 * starts; changes to the saved transform made later do not move a ship already sailing. From there
 * the test writes commands or calls the level directly, runs frames and compares the ship, the map
 * and the saved state. Scene changes behind a screen transition need their middle event triggered
 * by hand. The last test calls the berth grading alone and needs no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "audio/boat_sounds.h"
#include "audio/sound_loader_manager.h"
#include "core/berth_outcome.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_root_fixture.h"
#include "core/sailing_scene.h"
#include "environment/weather_manager.h"
#include "harbor/boat_visual.h"
#include "harbor/ship_graphics_templates.h"
#include "input/generic_input.h"
#include "input/tilt_input.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"
#include "ship/boat_engine.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"
#include "ui/calibrate_tilt_popup.h"
#include "ui/hud/in_game_interface.h"
#include "ui/ui_sounds.h"

namespace portolan::testing {
namespace {

// Athens' start point and berth in the port table.
constexpr float kAthensStartX = 7294.92f, kAthensStartZ = -1533.20f, kAthensStartYaw = 143.51f;
// Off the coast east of Athens, the land about 265 m to the north.
const Vector3 kEastOfAthens(8291.02f, 0, -1787.11f);
constexpr float kAthensBerthX = 7685.55f, kAthensBerthZ = -576.17f;
// Open sea, far from land and ports.
const Vector3 kOpenSea(0, 0, -3000);

// Base of the scene tests. SetUp prepares the root and the state but loads nothing, so a test can
// still change the save before it calls Load. Calling Load again within a test gives a fresh level
// over the same player state.
class SailingScene : public SailingRootTest {
protected:
    // Null until Load. It belongs to the scene loaded last, so a test that loads a scene by any
    // other way than Load has to fetch the instance again before using it.
    LevelManager* level = nullptr;

    void SetUp() override {
        SailingRootTest::SetUp();
        NewRoot();
        // Gives the start point for a save without a position: a ship whose saved position is zero
        // begins at this port.
        status->SetCurrentPort("Athens");
    }
    /// The application root with the player state, as the game keeps it across scenes.
    void NewRoot() {
        StartRoot();
        UseKeyboard();
        // The tests of the tutorial state set it themselves.
        MarkEveryTutorialSeen();
        // Registered here and not in SetUp, because a test that resets the engine calls NewRoot
        // again and then loads the scene by name.
        RegisterSailingScene();
    }
    void Load() {
        ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
        // One frame runs before the level is read, so sailing and the clock may already have
        // advanced by a sixtieth of a second. Tests that compare positions or hours after Load
        // allow for that.
        Frames(1);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsInitialized());
    }
    // Looks the ship up at each call, so it stays right after the shipyard has swapped the ship.
    // Do not keep the reference across a swap or a new Load.
    BoatEngine& Ship() const { return *level->GetBoatEngine(); }
    /// The scheme's command record, written directly as the scheme's controls would.
    InputProperties& Commands() const { return static_cast<GenericInput*>(level->GetUserInput())->inputProperties; }
    // Runs frames exactly one fixed physics step long, for tests that need a certain number of
    // steps. Frames, in contrast, is counted at 60 to the second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Engine::RunFrame(Time::FixedDeltaTime());
    }
    // Writes the saved transform as position, rotation and scale, with the yaw in degrees and the
    // height at sea level. It takes effect at the next Load. A position of zero would count as no
    // saved position and send the ship to the port's start point.
    void SailFrom(const Vector3& position, float yaw) {
        status->SetBoatSerializableTransform(SerializableTransform(position.x, 0, position.z, 0, yaw, 0, 1, 1, 1));
    }
};

TEST_F(SailingScene, ZeroSavedPositionStartsAtTheCurrentPortsStartPoint) {
    // Has to exist before Load, since the messages it counts would be written while the scene is
    // built.
    LogCapture log;
    Load();
    EXPECT_EQ(log.Count("Template not found"), 0) << "content that comes later is no error";
    Vector3 p = Ship().transform().position();
    EXPECT_NEAR(p.x, kAthensStartX, 0.01f);
    EXPECT_NEAR(p.z, kAthensStartZ, 0.01f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_NEAR(Ship().transform().eulerAngles().y, kAthensStartYaw, 0.01f);
}

TEST_F(SailingScene, TheShipsCamerasAreFramedForItsModel) {
    Load();
    const CameraProperties& framing = Ship().GetCameraProperties();
    const CameraProperties model = ShipCameraProperties(BoatName::Tanker_Ship_0);
    // Guards the comparisons below: if the model's framing equalled the default one, they would
    // pass even for cameras that were never framed.
    ASSERT_NE(model.maxZoomOut, CameraProperties{}.maxZoomOut);
    EXPECT_FLOAT_EQ(framing.distanceSemiaxaMare, model.distanceSemiaxaMare);
    EXPECT_FLOAT_EQ(framing.maxZoomOut, model.maxZoomOut);
    EXPECT_FLOAT_EQ(framing.upLimit, model.upLimit);
}

TEST_F(SailingScene, TheControllerTellsTheShipsModelTheHourAndWhetherItSails) {
    SailFrom(kOpenSea, 0);
    Load();
    auto* model = Ship().gameObject().GetComponentInChildren<BoatVisual>();
    ASSERT_NE(model, nullptr);
    // The controller hands its values to the model during a frame, so a frame runs before each
    // look at the context, here and after the pause and the resume.
    Frames(1);
    EXPECT_TRUE(model->Context().sailing);
    EXPECT_FLOAT_EQ(model->Context().hour, level->GetHourOfDay());
    EXPECT_FLOAT_EQ(model->Context().distanceToClosestPort, level->DistanceToClosestPort());
    level->GamePause();
    Frames(1);
    EXPECT_FALSE(model->Context().sailing) << "a paused ship's model keeps still";
    level->GameResume();
    Frames(1);
    EXPECT_TRUE(model->Context().sailing);
}

TEST_F(SailingScene, SavedPositionStartsThereAtSeaLevel) {
    // The saved height of 7 is there to be dropped: the ship must come up at 0 while x, z and the
    // yaw of 90 are kept.
    status->SetBoatSerializableTransform(SerializableTransform(6000, 7, -4000, 0, 90, 0, 1, 1, 1));
    Load();
    Vector3 p = Ship().transform().position();
    EXPECT_NEAR(p.x, 6000, 0.01f);
    EXPECT_NEAR(p.z, -4000, 0.01f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_NEAR(Ship().transform().eulerAngles().y, 90, 0.01f);
}

TEST_F(SailingScene, ShipOfAnotherCategoryCancelsTheJobAndGoesToTheClosestBerth) {
    status->SaveMission(true, AllPorts::Venice, 5000, 900);
    status->savedPlayerProperties.missionCategory = BoatCategory::Cruise; // the default ship is a tanker
    // 150 m east and 100 m south of the berth, about 180 m away. That is near enough for Athens to
    // be the closest port and far enough to tell a move to the berth from a ship left in place.
    SailFrom(Vector3(kAthensBerthX + 150, 0, kAthensBerthZ - 100), 0);
    Load();
    EXPECT_FALSE(status->ActiveMission());
    Vector3 p = Ship().transform().position();
    EXPECT_NEAR(p.x, kAthensBerthX, 0.01f);
    EXPECT_NEAR(p.z, kAthensBerthZ, 0.01f);
    EXPECT_EQ(status->GetCurrentPort(), "Athens");
}

TEST_F(SailingScene, ALastJobOfAnotherCategoryWithNoJobActiveLeavesTheShipWhereItWasAndSailing) {
    // The save's last job was for cruise ships but no job is active now; the default ship is a tanker.
    status->SaveMission(false, AllPorts::Alexandria, 0, 0);
    status->savedPlayerProperties.missionCategory = BoatCategory::Cruise;
    // The same spot as in the test before. There the mismatch of categories moved the ship to the
    // berth; here no job is active, so the ship must keep its offset of 150 and 100 m.
    SailFrom(Vector3(kAthensBerthX + 150, 0, kAthensBerthZ - 100), 0);
    Load();
    EXPECT_FALSE(level->IsPaused());
    Vector3 p = Ship().transform().position();
    EXPECT_NEAR(p.x, kAthensBerthX + 150, 0.01f);
    EXPECT_NEAR(p.z, kAthensBerthZ - 100, 0.01f);
    // And with a job active the rescue to the berth does not leave the game paused either.
    status->SaveMission(true, AllPorts::Venice, 5000, 900);
    status->savedPlayerProperties.missionCategory = BoatCategory::Cruise;
    SceneManager::LoadSceneNow("Game");
    Frames(1);
    // The second load built a new level, and the pointer from the first Load no longer refers to
    // the running scene.
    level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(status->ActiveMission());
    EXPECT_FALSE(level->IsPaused());
    Commands().accelerationEngineMainPercent = 0.8f;
    const Vector3 before = Ship().transform().position();
    // Two seconds under power. A game left paused by the rescue would hold the ship at its place
    // and fail the distance check below.
    Frames(120);
    EXPECT_GT(Vector3::Distance(Ship().transform().position(), before), 0.1f) << "the ship sails after the rescue";
}

TEST_F(SailingScene, WithoutBoostTheWorldStaysAndWithLevelThreeItSlidesTwiceTheShipsWay) {
    SailFrom(kOpenSea, 0);
    Load();
    Vector3 mapStart = level->GetMapPosition();
    // Leaving port water the level stays 1 for a while: the map must not move at all.
    Commands().accelerationEngineMainPercent = 1;
    // The level is read before and after each frame, and the map must stand still only if both
    // readings are 1. A frame in which boost sets in may move it, so the reference position is
    // taken anew at the end of each round.
    for (int i = 0; i < 30; ++i) {
        float before = level->GetSpeedLevel();
        Frames(1);
        if (before == 1 && level->GetSpeedLevel() == 1) {
            EXPECT_EQ(level->GetMapPosition(), mapStart);
        }
        mapStart = level->GetMapPosition();
    }
    // At level 3 the map moves against the ship by twice its displacement in that frame.
    Ship().SetVelocity(Vector3(3, 0, 4));
    Vector3 before = level->GetMapPosition();
    level->ShiftWorld(3, 0.1f);
    Vector3 moved = level->GetMapPosition() - before;
    EXPECT_NEAR(moved.x, -2 * 3 * 0.1f, 1e-3f);
    EXPECT_NEAR(moved.z, -2 * 4 * 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(moved.y, 0.0f);
    // At level 1 the factor is zero, so the total shift since the reference must still equal the
    // one made at level 3.
    level->ShiftWorld(1, 0.1f);
    EXPECT_EQ(level->GetMapPosition() - before, moved);
}

TEST_F(SailingScene, TheLandColliderMovesWithTheWorld) {
    SailFrom(kEastOfAthens, 0);
    Load();
    // Taken once and used for both rays. ShiftWorld moves the map and not the ship, so the change
    // in distance comes from the land alone. The point lies 1.5 m above the ship's position.
    Vector3 origin = Ship().transform().position() + Vector3(0, 1.5f, 0);
    RaycastHit hit;
    int map = Physics::GetMask({"Map"});
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward(), hit, 1000, map));
    float before = hit.distance;
    // Level 11 gives a factor of 10, and 10 m/s south for one second makes the land slide 100 m
    // north. The distance to the coast grows from about 265 to about 365 m, well inside the ray's
    // 1000 m.
    Ship().SetVelocity(Vector3(0, 0, -10)); // sailing south, the world slides north
    level->ShiftWorld(11, 1.0f);            // 100 m
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward(), hit, 1000, map));
    EXPECT_NEAR(hit.distance, before + 100, 2.0f);
}

TEST_F(SailingScene, OpenSeaBoostRaisesTheLevelAndTheWorldSlides) {
    SailFrom(kOpenSea, 0);
    Load();
    Commands().accelerationEngineMainPercent = 1;
    Vector3 mapStart = level->GetMapPosition();
    Vector3 shipStart = Ship().transform().position();
    // Thirty seconds at full power, long enough for boost to build up from level 1 to above 5.
    Frames(60 * 30);
    EXPECT_GT(level->GetSpeedLevel(), 5);
    Vector3 mapMoved = level->GetMapPosition() - mapStart;
    Vector3 shipMoved = Ship().transform().position() - shipStart;
    EXPECT_LT(Vector3::Dot(mapMoved, shipMoved), 0) << "the world slides against the ship";
    // The map moves by the level less one times the ship's own way, so over the whole run it can
    // outdo the ship only if the level spent enough time above 2.
    EXPECT_GT(mapMoved.Magnitude(), shipMoved.Magnitude());
}

TEST_F(SailingScene, TutorialLetsSideEnginesActOnlyWhenBothAreNearlyFull) {
    SailFrom(kOpenSea, 0);
    Load();
    level->tutorialIsActive = true;
    struct Case {
        float front, back, expectFront, expectBack;
    };
    // One engine at 0.95 does nothing while the other is at 0.5, and both commands become 0. With
    // 0.95 and 0.9 both pass unchanged. Full reverse on both does not count as nearly full and is
    // cut to 0 as well.
    for (Case c : {Case{0.95f, 0.5f, 0, 0}, Case{0.95f, 0.9f, 0.95f, 0.9f}, Case{-1, -1, 0, 0}, Case{1, 1, 1, 1}}) {
        Commands().accelerationEngineFrontPercent = c.front;
        Commands().accelerationEngineBackPercent = c.back;
        Steps(1);
        // The ship gets the limited commands; the scheme's record keeps what the player set.
        EXPECT_FLOAT_EQ(Ship().GetFrontAcceleration(), c.expectFront) << c.front << "/" << c.back;
        EXPECT_FLOAT_EQ(Ship().GetBackAcceleration(), c.expectBack) << c.front << "/" << c.back;
        EXPECT_FLOAT_EQ(Commands().accelerationEngineFrontPercent, c.front);
        EXPECT_FLOAT_EQ(Commands().accelerationEngineBackPercent, c.back);
    }
}

TEST_F(SailingScene, TheControllerAdvancesTheSchemeOnceAFrameWhoeverReadsIt) {
    SailFrom(kOpenSea, 0);
    Load();
    ScriptedInput keys;
    Input::SetBackend(&keys);
    // Left Shift drives the main engine's ramp through the real scheme, instead of the command
    // record being written directly as in other tests.
    keys.Next().PressKey(KeyCode::LeftShift);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Readers besides the controller (the display, the shortcuts) must not move the ramp.
        level->GetUserInput()->GetUserInput();
        level->GetUserInput()->GetMainAcceleration();
    }
    // The backend is a local object known to Input by its address, so it is detached before the
    // object goes out of scope.
    Input::SetBackend(nullptr);
    // Half a second of Left Shift at one per second.
    EXPECT_NEAR(level->GetUserInput()->GetUserInput().accelerationEngineMainPercent, 0.5f, 1e-4f);
}

TEST_F(SailingScene, PauseFreezesAndResumeRestoresTheMotion) {
    SailFrom(kOpenSea, 0);
    Load();
    Commands().accelerationEngineMainPercent = 0.8f;
    Frames(60 * 10);
    Vector3 v = Ship().Velocity();
    // The ship must really be moving, otherwise a velocity of zero during the pause and its return
    // afterwards would prove nothing.
    ASSERT_GT(v.Magnitude(), 1.0f);
    level->GamePause();
    EXPECT_TRUE(level->IsPaused());
    EXPECT_EQ(Ship().Velocity(), Vector3::Zero());
    Vector3 held = Ship().transform().position();
    // A second of frames passes while paused, and the position is then compared exactly, without
    // tolerance: not even a small drift is allowed.
    Frames(60);
    EXPECT_EQ(Ship().transform().position(), held);
    EXPECT_FLOAT_EQ(status->MainAcceleration(), 0.8f) << "pausing writes a checkpoint";
    level->GameResume();
    EXPECT_EQ(Ship().Velocity(), v);
    EXPECT_FLOAT_EQ(level->GetUserInput()->GetMainAcceleration(), 0.8f);
    Frames(1);
    // The ship was started with yaw 0, so its way ahead is towards larger z.
    EXPECT_GT(Ship().transform().position().z, held.z);
}

TEST_F(SailingScene, CheckpointRoundTripsThroughTheSaveFilesAndTheShipResumesThere) {
    SailFrom(kOpenSea, 30);
    Load();
    Commands().accelerationEngineMainPercent = 1;
    Commands().lightsOn = true;
    Frames(60 * 20);
    // Called while sailing, with no pause, so that the values read below are those of the same
    // moment as the save.
    level->SaveCheckpoint();
    Vector3 position = Ship().transform().position();
    float heading = Ship().transform().eulerAngles().y;
    Vector3 velocity = Ship().Velocity();
    Vector3 map = level->GetMapPosition();
    float rpm = Ship().GetBoatRPM();
    float fuel = Ship().GetBoatFuel();
    ASSERT_LT(fuel, 1600);
    ASSERT_GT(rpm, 1000);

    // A new run: everything is rebuilt from the files.
    Engine::Reset();
    NewRoot();
    // The state is checked before the scene is loaded. That separates a value lost in the files
    // from one lost when the ship is rebuilt from it.
    EXPECT_NEAR(status->BoatSerializableTransform().position.x, position.x, 1e-3f);
    EXPECT_EQ(status->BoatVelocity(), velocity);
    EXPECT_FLOAT_EQ(status->BoatRPM(), rpm);
    EXPECT_FLOAT_EQ(status->MainAcceleration(), 1.0f);
    EXPECT_TRUE(status->BoatLights());
    EXPECT_FLOAT_EQ(status->GetBoatFuel(BoatName::Tanker_Ship_0), fuel);
    EXPECT_GT(status->RealGameTime().count(), 19.0);
    Load();
    // The display resumes sailing as soon as it is up, so the first frame's steps may have run.
    const float oneFrame = velocity.Magnitude() / 60 + 1e-2f;
    EXPECT_NEAR(Ship().transform().position().x, position.x, oneFrame);
    EXPECT_NEAR(Ship().transform().position().z, position.z, oneFrame);
    EXPECT_NEAR(Mathf::DeltaAngle(Ship().transform().eulerAngles().y, heading), 0, 1e-2f);
    EXPECT_EQ(level->GetMapPosition(), map);
    EXPECT_NEAR(Ship().GetBoatFuel(), fuel, 0.05f);
    level->GameResume();
    EXPECT_EQ(Ship().Velocity(), velocity);
    EXPECT_FLOAT_EQ(Ship().GetBoatRPM(), rpm);
    EXPECT_TRUE(Commands().lightsOn);
}

TEST_F(SailingScene, RescueMovesToTheClosestPortsRescuePointAndGuaranteesFuelAndLife) {
    SailFrom(Vector3(kAthensBerthX + 150, 0, kAthensBerthZ - 100), 0); // Athens is the closest port
    Load();
    // Fuel 0 and life 3 lie below what a rescue leaves the ship with. They must come back as 100
    // and 15, and not as a full tank and a whole ship.
    Ship().GetFuelManager()->SetFuel(0);
    Ship().GetDamageManager()->SetLife(3);
    level->SOSBoat(false);
    EXPECT_FLOAT_EQ(Ship().GetBoatFuel(), 100.0f);
    EXPECT_FLOAT_EQ(Ship().GetBoatLife(), 15.0f);
    Vector3 p = Ship().transform().position();
    // The rescue point of Athens is a place of its own, about 270 m east and 740 m south of the
    // berth, so this check also shows that the ship was not put on the berth.
    EXPECT_NEAR(p.x, 7958.98f, 0.01f);
    EXPECT_NEAR(p.z, -1318.36f, 0.01f);
    EXPECT_FALSE(level->GetSpeedBoostManager()->CanUseSpeedBoost());
    EXPECT_FLOAT_EQ(status->GetBoatFuel(BoatName::Tanker_Ship_0), 100.0f) << "rescue writes a checkpoint";
    // This rescue leaves the game paused, unlike the move to a berth made while loading a ship of
    // the wrong category, after which it sails on.
    EXPECT_TRUE(level->IsPaused());
}

TEST_F(SailingScene, SkipToDestinationPutsTheShipBesideTheBerthStopped) {
    status->SaveMission(true, AllPorts::Athens, 1000, 100);
    SailFrom(kOpenSea, 0);
    Load();
    Commands().accelerationEngineMainPercent = 1;
    // Two seconds under power give the ship speed and a command, so the zeros checked at the end
    // are the work of the skip.
    Frames(120);
    level->SkipToDestination();
    Vector3 p = Ship().transform().position();
    Quaternion berth = Quaternion::Euler(0, 51.25f, 0);
    Vector3 map = level->GetMapPosition(); // the berth moves with the world
    // The berth at its table position, shifted by the map's own slide, and from there 5 m against
    // the berth's right axis, with the berth turned by 51.25 degrees.
    Vector3 expected = Vector3(kAthensBerthX + map.x, 0, kAthensBerthZ + map.z) - berth * Vector3::Right() * 5;
    EXPECT_NEAR(p.x, expected.x, 0.01f);
    EXPECT_NEAR(p.z, expected.z, 0.01f);
    EXPECT_EQ(Ship().Velocity(), Vector3::Zero());
    EXPECT_FLOAT_EQ(level->GetUserInput()->GetMainAcceleration(), 0.0f);
}

TEST_F(SailingScene, RadioChatterNeedsAJobAndNoDockingHelp) {
    SailFrom(kOpenSea, 0);
    struct Case {
        bool job;
        DockingMode mode;
        bool plays;
    };
    for (Case c : {Case{false, DockingMode::None, false}, Case{true, DockingMode::None, true},
                   Case{true, DockingMode::Captain, false}}) {
        status->SaveMission(c.job, AllPorts::Venice, 100, 100);
        // Each case loads the scene again, so the level starts with the job just saved and with a
        // fresh radio timer.
        Load();
        // Half a second until the next chatter. The 40 frames below last about 0.67 s, so the
        // timer runs out once, and a case that plays must count exactly one.
        level->timeRadioVoice = 0.5f;
        level->dockingMode = c.mode;
        int chatter = 0;
        // Counts any sound from the first to the last docking voice by its enum value, which
        // relies on these names standing together in the enum. Other sounds are ignored.
        UiSounds::SetPlayer([&](SoundNames s) {
            chatter += int(s) >= int(SoundNames::AreaDocking_1) && int(s) <= int(SoundNames::AreaDocking_4);
        });
        Frames(40);
        // The player writes to the counter of this pass of the loop and has to be removed before
        // that counter goes away.
        UiSounds::SetPlayer(nullptr);
        EXPECT_EQ(chatter, c.plays ? 1 : 0) << c.job << " " << int(c.mode);
    }
}

// Both limits are strict: 20 and 7 are still day, 20.01 and 6.99 are night. Midnight as hour 0
// counts as night through the lower limit. IsNight is static, so no scene is loaded.
TEST_F(SailingScene, BuildingsGlowStrictlyAfterTwentyAndBeforeSeven) {
    struct Case {
        float hour;
        bool night;
    };
    for (Case c :
         {Case{20, false}, Case{20.01f, true}, Case{7, false}, Case{6.99f, true}, Case{12, false}, Case{0, true}})
        EXPECT_EQ(LevelManager::IsNight(c.hour), c.night) << c.hour;
}

TEST_F(SailingScene, CloudVolumesBringRainAndOnlyLeavingTheLastStopsIt) {
    SailFrom(kOpenSea, 0);
    Load();
    // The tag marks the volume as a cloud, and the name decides its rain: CloudsMedium_1 must give
    // the medium level. Clouds are created at z = 50000, far from the ship, so none touches it
    // until a test moves it there.
    auto makeCloud = [](const char* name) {
        GameObject* cloud = GameObject::Create(name);
        cloud->SetTag("Clouds");
        auto* volume = cloud->AddComponent<BoxCollider>();
        volume->SetIsTrigger(true);
        // The volume reaches 200 m to each side of its centre. A cloud moved 100 m away therefore
        // still holds the ship, and one moved 2000 m away does not.
        volume->SetSize(Vector3(400, 100, 400));
        cloud->transform().SetPosition(Vector3(0, 0, 50000));
        return cloud;
    };
    GameObject* medium = makeCloud("CloudsMedium_1");
    GameObject* light = makeCloud("CloudsLight_2");
    EXPECT_FLOAT_EQ(level->GetDistanceFromStorm(), 1.0f) << "clear sky";
    WeatherManager* weather = level->GetWeatherManager();
    ASSERT_NE(weather, nullptr);
    SoundsEffects* effects = SoundsEffects::Current();
    ASSERT_NE(effects, nullptr);
    medium->transform().SetPosition(Ship().transform().position());
    // The cloud is noticed through its trigger, and that takes physics steps after the move.
    Steps(3);
    EXPECT_TRUE(level->IsRainingNow());
    EXPECT_TRUE(weather->IsRaining());
    EXPECT_EQ(level->CurrentPrecipitationLevel(), PrecipitationLevel::Medium);
    EXPECT_FLOAT_EQ(level->GetDistanceFromStorm(), 0.0f) << "in rain";
    ASSERT_NE(effects->Entry(SoundEffectType::Thunder), nullptr);
    EXPECT_TRUE(effects->Entry(SoundEffectType::Thunder)->IsPlaying()) << "thunder is asked of the sound side";
    ASSERT_NE(level->gameObject().GetComponent<ThunderSound>(), nullptr);
    EXPECT_TRUE(level->gameObject().GetComponent<ThunderSound>()->enabled());
    // The rain comes on over three seconds, and the ship's model hears it.
    Frames(90);
    // 90 frames are 1.5 s of the three-second rise, which gives 0.5. The steps before them have
    // already added a little, hence the wide tolerance.
    EXPECT_NEAR(level->GetRainVolume(), 0.5f, 0.05f);
    // Together with the 90 before, 185 frames or about 3.08 s: just past the end of the rise,
    // where the volume must stop at exactly 1.
    Frames(95);
    EXPECT_FLOAT_EQ(level->GetRainVolume(), 1.0f);
    // The limit expected for the ripples is taken from the weather manager's own row for medium
    // rain, so the test does not repeat the number.
    for (const auto& row : weather->rippleParticles) {
        if (row.precipitationLevel != PrecipitationLevel::Medium) continue;
        EXPECT_EQ(weather->RippleWater()->main.maxParticles, int(row.maxParticle)) << "the medium rain's ripples";
    }
    EXPECT_EQ(weather->RippleWater()->transform().parent(), &Ship().transform()) << "the ripples ride on the ship";
    EXPECT_FLOAT_EQ(Ship().gameObject().GetComponentInChildren<BoatVisual>()->RainVolume(), 1.0f);

    // The second cloud comes in before the first one leaves, so for a while the ship is in both.
    // Rain switched off at the first exit would fail the checks after the medium cloud has gone.
    light->transform().SetPosition(Ship().transform().position() + Vector3(100, 0, 0));
    Steps(3);
    medium->transform().SetPosition(Ship().transform().position() + Vector3(2000, 0, 0));
    Steps(3);
    EXPECT_TRUE(level->IsRainingNow()) << "still inside the second cloud";
    EXPECT_FLOAT_EQ(level->GetRainVolume(), 1.0f);
    light->transform().SetPosition(Ship().transform().position() + Vector3(-2000, 0, 0));
    Steps(3);
    EXPECT_FALSE(level->IsRainingNow());
    EXPECT_FLOAT_EQ(level->GetDistanceFromStorm(), 1.0f);
    EXPECT_FALSE(level->gameObject().GetComponent<ThunderSound>()->enabled());
    Frames(185);
    EXPECT_EQ(level->GetRainVolume(), 0.0f) << "and off again in three seconds";
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(SailingScene, TiltCalibrationRecordsTheOriginAndTheNextSchemeGetsIt) {
    SailFrom(kOpenSea, 0);
    Load();
    ScriptedInput device;
    Input::SetBackend(&device);
    // The z part of this reading, -0.55, is what calibration must record as the origin; x and y
    // differ from it so that a mix-up would show.
    device.Next().SetAcceleration(Vector3(0, -0.8f, -0.55f));
    Frames(1);
    GameObject* popup = Resources::Instantiate("Popups/CalibrateTiltPopup");
    ASSERT_NE(popup, nullptr);
    Frames(1);
    auto* calibrate = popup->GetComponent<CalibrateTiltPopup>();
    EXPECT_EQ(calibrate->mainText->text(), "HOLD THE DEVICE THE WAY YOU LIKE TO PLAY.");
    Transform* button = popup->transform().Find("CalibrateButton");
    ASSERT_NE(button, nullptr);
    calibrate->PerformClickActionsPopup(&button->gameObject(), -1);
    EXPECT_FLOAT_EQ(level->tiltValue, -0.55f);
    // The value reaches a tilt scheme when the controller next builds one.
    status->savedGameProperties.settings->input = InputOptions::Tilt;
    level->GamePause();
    level->GameResume();
    auto* tilt = dynamic_cast<TiltInput*>(level->GetUserInput());
    ASSERT_NE(tilt, nullptr);
    EXPECT_FLOAT_EQ(tilt->origin, -0.55f);
    Input::SetBackend(nullptr);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(SailingScene, BuildingsLightUpAtNightOnlyWhenTheHourCrossesTheLimits) {
    SailFrom(kOpenSea, 0);
    Load();
    auto window = Material::Create("Standard");
    auto wall = Material::Create("Standard");
    // Replaces the scene's own list with two materials the test holds, so that their values can be
    // read back directly.
    level->buildingsMaterials = {window, wall};
    struct Case {
        float hour, emission;
    };
    // The order matters, since each hour is judged against the state left by the one before. The
    // light stays off from 12 to 20, goes on at 20.5, stays on at 3, goes off at 7 and comes on
    // again at 6.99. The glow follows at a tenth of the emission.
    for (Case c : {Case{12, 0}, Case{20, 0}, Case{20.5f, 1}, Case{3, 1}, Case{7, 0}, Case{6.99f, 1}}) {
        level->UpdateBuildingLights(c.hour);
        EXPECT_FLOAT_EQ(window->GetFloat("_Emission"), c.emission) << c.hour;
        EXPECT_FLOAT_EQ(wall->GetFloat("_MKGlowTexStrength"), c.emission * 0.1f) << c.hour;
    }
}

TEST_F(SailingScene, LeavingTheShipyardWithAnotherShipSwapsItIn) {
    SailFrom(kOpenSea, 45);
    Load();
    level->GamePause(); // the shipyard opens over a paused, checkpointed scene
    // Only asks for the change. The world is hidden once the transition reaches its middle, so
    // without the event triggered next the map would still be active.
    level->OpenHarbor();
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent(); // the screen is covered
    EXPECT_FALSE(level->GetMapTransform()->gameObject().activeSelf()) << "the sailing world hides";
    // Bought with 900 fuel, a value the check after the swap looks for to see that the new ship
    // brings its own tank.
    status->BuyBoat(MyBoat(BoatName::Tanker_Ship_3, UpgradeVisual{}, 900, 80));
    status->SetSelectedBoat(BoatName::Tanker_Ship_3);
    // Leaving again waits for the middle of a transition, and the ship selected by then is the one
    // put into the scene.
    level->DisableHarbor();
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
    EXPECT_TRUE(level->GetMapTransform()->gameObject().activeSelf());
    Frames(1);
    ASSERT_NE(level->GetBoatEngine(), nullptr);
    EXPECT_EQ(level->GetBoatEngine()->gameObject().name(), "Tanker_Ship_3");
    EXPECT_FLOAT_EQ(Ship().GetBoatDimmensionMare(), 190.0f);
    EXPECT_FLOAT_EQ(Ship().GetBoatFuel(), 900.0f);
    EXPECT_NEAR(Ship().transform().position().x, kOpenSea.x, 0.01f) << "the same tanker category: same place";
    EXPECT_NEAR(Ship().transform().position().z, kOpenSea.z, 0.01f);
    // The old ship must be gone, not just replaced as the level's current one.
    EXPECT_EQ(FindObjectsOfType<BoatEngine>().size(), 1u);

    // Another category with no job waiting for it: rescued to the closest berth.
    status->BuyBoat(MyBoat(BoatName::Cruise_Ship_2, UpgradeVisual{}, 1600, 100));
    status->SetSelectedBoat(BoatName::Cruise_Ship_2);
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent(); // no longer listening: nothing changes
    EXPECT_EQ(level->GetBoatEngine()->gameObject().name(), "Tanker_Ship_3");
    // Starts listening again, which makes the next middle event count. The event just before it
    // changed nothing, although another ship was already selected.
    level->DisableHarbor();
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
    Frames(1);
    EXPECT_EQ(level->GetBoatEngine()->gameObject().name(), "Cruise_Ship_2");
    EXPECT_GT((Ship().transform().position() - kOpenSea).Magnitude(), 100.0f);
    level->GameResume();
    EXPECT_FALSE(level->IsPaused());
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(SailingScene, AnchoringPutsTheShipOnTheBerthAndGradesIt) {
    struct Case {
        ParkingResult result;
        float angle;
        DockingMode mode;
        int stars;
    };
    // A correct berthing earns 5 stars up to and including 12 degrees and 4 at 12.01. Lying only
    // on the berth or the wrong way round gives 3, even at angle 0. Automatic docking gives 0
    // although the ship lies correctly at 3 degrees.
    const Case cases[] = {{ParkingResult::Correct, 12, DockingMode::None, 5},
                          {ParkingResult::Correct, 12.01f, DockingMode::Captain, 4},
                          {ParkingResult::OnParking, 0, DockingMode::None, 3},
                          {ParkingResult::WrongWay, 0, DockingMode::None, 3},
                          {ParkingResult::Correct, 3, DockingMode::Autodocking, 0}};
    status->MarkAsSeen(ShowOneTime::TutorialLicense);
    for (const Case& c : cases) {
        status->SaveMission(true, AllPorts::Athens, 1000, 100);
        // Out at sea: a reload beside the berth would first offer the docking help.
        SailFrom(kOpenSea, 0);
        Load();
        level->SkipToDestination();
        level->dockingMode = c.mode;
        // The report has to come before the anchor: the grade is made from the last result and
        // angle the level was told.
        level->CheckParkingResult(c.result, c.angle);
        level->DropTheAnchor();
        EXPECT_EQ(level->GetStarsFromParkingQuality(), c.stars) << int(c.result) << " " << c.angle;
        Vector3 p = Ship().transform().position();
        // Compared with the table position without adding the map's slide, as the skip test does.
        // That holds because the world has not been shifted here.
        EXPECT_NEAR(p.x, kAthensBerthX, 0.01f);
        EXPECT_NEAR(p.z, kAthensBerthZ, 0.01f);
        EXPECT_TRUE(Ship().IsAnchorUpdating());
        EXPECT_FALSE(level->levelComplete);
        // 245 frames are about 4.08 s, just past the four seconds. The check before them shows
        // that the job is not completed at once.
        Frames(60 * 4 + 5);
        EXPECT_TRUE(level->levelComplete) << "the job completes 4 s after the anchor drops";
    }
}

TEST_F(SailingScene, BerthReportsAreIgnoredWhilePaused) {
    Load();
    // Reported while sailing, so this is accepted and gives the values that must survive the
    // report made during the pause.
    level->CheckParkingResult(ParkingResult::Correct, 30);
    level->GamePause();
    level->CheckParkingResult(ParkingResult::Outside, 0);
    EXPECT_EQ(level->parkingResult, ParkingResult::Correct);
    EXPECT_FLOAT_EQ(level->parkingAngle, 30.0f);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(SailingScene, ShallowWaterIsAnnouncedEveryTwoSecondsInRed) {
    SailFrom(kEastOfAthens + Vector3(0, 0, 225), 0); // the coast some 40 m ahead
    Load();
    struct Message {
        std::string text;
        int priority;
        bool sos;
        SoundNames sound;
    };
    std::vector<Message> messages;
    // The subscription writes into a local list, so it is ended as soon as the frames have run and
    // before the list goes away.
    SubscriptionId id =
        InGameInterface::onShowText.Subscribe([&messages](std::string text, int priority, bool sos, SoundNames sound) {
            messages.push_back({std::move(text), priority, sos, sound});
        });
    // 250 frames are about 4.17 s, enough for the announcements at two and four seconds and too
    // short for a third.
    Frames(60 * 4 + 10);
    InGameInterface::onShowText.Unsubscribe(id);
    ASSERT_TRUE(Ship().BoatIsInShallowWaters());
    std::vector<Message> shallow; // the console has messages of its own as well
    for (const Message& m : messages)
        if (m.text.find("SHALLOW WATER") != std::string::npos) shallow.push_back(m);
    ASSERT_EQ(shallow.size(), 2u) << "one every 2 s over 4 s";
    // Checks that the text carries a colour tag, not which colour it names.
    EXPECT_NE(shallow[0].text.find("<color="), std::string::npos) << shallow[0].text;
    EXPECT_EQ(shallow[0].priority, 100);
    EXPECT_FALSE(shallow[0].sos);
    EXPECT_EQ(shallow[0].sound, SoundNames::RadarWarning);
}

TEST_F(SailingScene, TheClockStartsFromTheSavedTimeStopsWhenPausedAndIsSavedBack) {
    SailFrom(kOpenSea, 0);
    // The saved time counts from six in the morning: 20 hours later is 26, which the clock shows
    // as 2 on the next day.
    status->SetGameTime(std::chrono::duration_cast<GameStatusTracker::Ticks>(std::chrono::hours(20)));
    Load();
    EXPECT_NEAR(level->GetHourOfDay(), 2.0f, 1e-3f) << "the loading frame ran the clock a little";
    Frames(60);
    float sailing = level->GetHourOfDay();
    EXPECT_GT(sailing, 2.0f) << "the clock runs while sailing";
    level->GamePause();
    Frames(60);
    EXPECT_FLOAT_EQ(level->GetHourOfDay(), sailing) << "the clock stands while paused";
    EXPECT_GT(status->GameTime(), std::chrono::duration_cast<GameStatusTracker::Ticks>(std::chrono::hours(20)))
        << "the pause's checkpoint saved the clock";
}

// Counterpart to the saved 20 hours above: with nothing saved the hour is the clock's starting
// point of 6. The second half sails for two seconds and expects the water within half a metre of
// the ship in x and z, at a height of exactly 0.
TEST_F(SailingScene, ASavedTimeOfZeroIsSixInTheMorningAndTheSeaFollowsTheShip) {
    SailFrom(kOpenSea, 0);
    Load();
    EXPECT_NEAR(level->GetHourOfDay(), 6.0f, 1e-3f);
    GameObject* water = GameObject::Find("Water");
    ASSERT_NE(water, nullptr);
    Commands().accelerationEngineMainPercent = 1;
    Frames(120);
    Vector3 ship = Ship().transform().position();
    EXPECT_NEAR(water->transform().position().x, ship.x, 0.5f);
    EXPECT_NEAR(water->transform().position().z, ship.z, 0.5f);
    EXPECT_EQ(water->transform().position().y, 0.0f);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(SailingScene, PhotoModeBringsTheWorldBackIgnoresPauseAndSceneEndStopsListening) {
    SailFrom(kOpenSea, 0);
    Load();
    level->GamePause();
    level->OpenHarbor();
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
    Transform* map = level->GetMapTransform();
    ASSERT_FALSE(map->gameObject().activeSelf());
    // Showing the world again also waits for the middle of a transition, so the map is still
    // hidden until the event below.
    level->StartTakingPicture();
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
    EXPECT_TRUE(map->gameObject().activeSelf()) << "the photo is taken of the sailing world";
    level->GameResume();
    EXPECT_TRUE(level->IsPaused()) << "photo mode ignores resume";
    AssetsLoaderManager::TriggerInterfaceWasLoadedEvent();

    // After the scene is gone, nothing it listened to reaches it.
    level->OpenHarbor();
    level->DisableHarbor();
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    ASSERT_NE(SceneManager::LoadSceneNow("Empty"), nullptr);
    Frames(1);
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
    AssetsLoaderManager::TriggerInterfaceWasLoadedEvent();
    EXPECT_EQ(AssetsLoaderManager::onMiddleTransitionReached.SubscriberCount(), 0u);
}

TEST_F(SailingScene, PhotoModePutsTheShutterWithTheRigsNumberOnTheDisplayAndAPictureOpensTheShareScreen) {
    SailFrom(kOpenSea, 0);
    Load();
    level->GamePause();
    level->OpenHarbor();
    AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
    for (int entry = 0; entry < 2; ++entry) { // entering twice builds the overlays once
        level->StartTakingPicture();
        AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
        AssetsLoaderManager::TriggerInterfaceWasLoadedEvent();
    }
    GameObject* display = GameObject::Find("InGameInterface");
    ASSERT_NE(display, nullptr);
    GameObject* shutter = level->MakeScreenshotInterface.Get();
    GameObject* share = level->ShareScreenshotInterface.Get();
    ASSERT_NE(shutter, nullptr);
    ASSERT_NE(share, nullptr);
    int shutters = 0;
    // Counts the display's direct children by name. Looking at the level's pointer alone would
    // miss a second overlay built by the second entry.
    for (Transform* child : display->transform().children())
        shutters += child->gameObject().name() == "MakeScreenshot" ? 1 : 0;
    EXPECT_EQ(shutters, 1);
    EXPECT_EQ(shutter->transform().parent(), &display->transform());
    EXPECT_TRUE(shutter->activeSelf());
    EXPECT_FALSE(share->activeSelf());
    ASSERT_NE(level->makeScreenshot.Get(), nullptr);
    Text* number = level->makeScreenshot->cameraNumberText.Get();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "1");
    // Goes from the first camera to the second, and the number is read after a frame. The direct
    // call further down sets the text at once and needs none.
    level->ChangeCamera();
    Frames(1);
    EXPECT_EQ(number->text(), "2");
    level->SetCameraNumberOnScreenshot(4);
    EXPECT_EQ(number->text(), "4");

    // The shutter hides for the picture; once the file is there the share screen shows it.
    auto* hud = display->GetComponent<InGameInterface>();
    hud->PerformClickActions(GameObject::Find("TakeScreenshot"), -1);
    EXPECT_FALSE(shutter->activeSelf());
    std::ofstream(hud->ScreenshotPath()) << "png"; // headless runs capture nothing
    // Half a second more than the delay after which the display looks for the picture, so the
    // share screen must be up by then.
    Frames(int(60 * (InGameInterface::kScreenshotLoadDelay + 0.5f)));
    EXPECT_TRUE(share->activeSelf());
    EXPECT_TRUE(hud->ShareScreenVisible());
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST(BerthOutcome, AShipOutsideTheBerthKeepsTheStarsItHadAndAutomaticDockingEarnsNone) {
    struct Case {
        DockingMode mode;
        ParkingResult result;
        float angle;
        int previous, stars;
    };
    // Outside the berth the earlier stars stay, 4 as 4 and 0 as 0. Automatic docking comes before
    // that rule and turns 5 into 0, outside as well as the wrong way round. A correct berthing
    // does not build on earlier stars: 0 becomes 5.
    for (Case c : {Case{DockingMode::None, ParkingResult::Outside, 0, 4, 4},
                   Case{DockingMode::Captain, ParkingResult::Outside, 0, 0, 0},
                   Case{DockingMode::Autodocking, ParkingResult::Outside, 0, 5, 0},
                   Case{DockingMode::Autodocking, ParkingResult::WrongWay, 0, 5, 0},
                   Case{DockingMode::None, ParkingResult::Correct, 0, 0, 5}})
        EXPECT_EQ(BerthOutcome::StarsFor(c.mode, c.result, c.angle, c.previous), c.stars)
            << int(c.mode) << " " << int(c.result);
}

} // namespace
} // namespace portolan::testing
