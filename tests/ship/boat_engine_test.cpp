/*
 * Drives a BoatEngine through the physics loop and checks its engine ramps, thrusters, rudder,
 * drag, land probe, damage, pause snapshot and warnings. The fixture spawns a tanker and a Helm; a
 * test writes a command into the Helm, which passes it to Move on each physics step until the test
 * changes it. Steps and Seconds advance time by whole physics steps, and LandAt places obstacles
 * at known distances. Two further groups check that a scripted run repeats exactly and that the
 * anchor animation raises its event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "ship/anchor_animation_trigger.h"
#include "ship/boat_engine.h"
#include "ship/ship_engine_templates.h"
#include "support/sailing_fixture.h"

namespace portolan::testing {
namespace {

/// Moves the ship once per physics step with the command it holds, as the sailing scene does.
class Helm : public Component {
public:
    // Set after the component is created, so FixedUpdate has to cope with a Helm that has no
    // engine yet.
    Ref<BoatEngine> engine;
    InputProperties input;
    float speedLevel = 1;
    void FixedUpdate() override {
        if (engine) engine->Move(input, speedLevel);
    }
};

class BoatEngineTest : public SailingTest {
protected:
    BoatEngine* ship = nullptr;
    Helm* helm = nullptr;

    void SetUp() override {
        // The order matters: the base resets the engine first, and the templates must be
        // registered before Instantiate can find one by its path.
        SailingTest::SetUp();
        RegisterShipEngineTemplates();
        ship = Resources::Instantiate("Boats/Engines/Tanker_Ship_0")->GetComponent<BoatEngine>();
        ship->InitalizeBoat(0, 0, 0, Vector3::Zero(), -1, -1, 300);
        helm = GameObject::Create("Helm")->AddComponent<Helm>();
        helm->engine = ship;
    }
    /// Physics steps, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Engine::RunFrame(Time::FixedDeltaTime());
    }
    // Rounds to the nearest whole step, because a float quotient can land just below an integer
    // and truncation would then lose a step. With a step of 0.02 s, 0.2 s gives 10 steps.
    void Seconds(float s) { Steps(int(std::lround(s / Time::FixedDeltaTime()))); }
    /// A static block of land (layer "Map") whose near face lies `distance` from the probe origin
    /// along `direction` (a horizontal unit axis).
    static GameObject* LandAt(const Vector3& origin, const Vector3& direction, float distance,
                              const char* layer = "Map") {
        GameObject* land = GameObject::Create("Land");
        land->SetLayer(Physics::NameToLayer(layer));
        // The box is 100 wide, so its centre lies 50 beyond the near face: a distance of 40 puts
        // the centre at 90 and the face at 40. This holds only for directions along an axis, since
        // the box is not rotated.
        land->transform().SetPosition(origin + direction * (distance + 50));
        land->AddComponent<BoxCollider>()->SetSize(Vector3(100, 40, 100));
        return land;
    }
    Vector3 ProbeOrigin() const { return ship->transform().position() + Vector3(0, 1.5f, 0); }
};

TEST_F(BoatEngineTest, DeadBandKeepsIdleAndIdleBandGivesNoThrust) {
    helm->input.accelerationEngineMainPercent = 0.05f;
    Seconds(3);
    // A throttle of 0.05 lies below the 0.1 edge and counts as none. The engine then turns at
    // idle, where its power is zero, so the ship must not creep.
    EXPECT_FLOAT_EQ(ship->GetTargetRPM(), ship->idleRPM);
    EXPECT_FLOAT_EQ(ship->GetBoatRPM(), ship->idleRPM);
    EXPECT_FLOAT_EQ(ship->GetEnginePower(), 0.0f);
    EXPECT_LT(ship->Velocity().Magnitude(), 1e-4f);

    helm->input.accelerationEngineMainPercent = 0.1f; // the band's edge already runs the engine
    Seconds(1);
    EXPECT_FLOAT_EQ(ship->GetTargetRPM(), ship->idleRPM + 0.1f * ship->MaxEngineRPM());
}

TEST_F(BoatEngineTest, RampTimesFollowDirectionAndIdleBand) {
    const BoatProperties& p = ship->boatProperties;
    // From rest: the 1 s ramp until past idle, then the acceleration time.
    helm->input.accelerationEngineMainPercent = 1;
    Steps(1);
    EXPECT_FLOAT_EQ(ship->GetRPMChangeTime(), 1.0f);
    // This is long enough to leave the idle band, after which the slower ramp takes over.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(ship->GetRPMChangeTime(), p.engineAccelerationTime);
    float before = ship->GetBoatRPM();
    Steps(1);
    // The rpm climbs in a straight line. With the class defaults of 10000 rpm and 10 s, a step of
    // 0.02 s would add 20 rpm.
    EXPECT_NEAR(ship->GetBoatRPM() - before, p.maxEngineRPM / p.engineAccelerationTime * Time::FixedDeltaTime(), 1e-2f);
    // The extra second makes up for the time spent in the idle band.
    Seconds(p.engineAccelerationTime + 1);
    EXPECT_FLOAT_EQ(ship->GetBoatRPM(), ship->idleRPM + p.maxEngineRPM);
    EXPECT_FLOAT_EQ(ship->GetPower(), 1.0f);

    // Full astern from full ahead: the decrease time all the way down to zero ...
    helm->input.accelerationEngineMainPercent = -1;
    while (ship->GetBoatRPM() > 0) {
        Steps(1);
        // The decrease time also applies inside the idle band as long as the rpm is falling toward
        // zero; the 1 s ramp returns only on the other side.
        ASSERT_FLOAT_EQ(ship->GetRPMChangeTime(), p.engineDecreaseTime) << "at " << ship->GetBoatRPM();
    }
    // ... then the idle band's 1 s, then the acceleration time toward full astern.
    Steps(1);
    EXPECT_FLOAT_EQ(ship->GetRPMChangeTime(), 1.0f);
    Seconds(1);
    EXPECT_FLOAT_EQ(ship->GetRPMChangeTime(), p.engineAccelerationTime);
    Seconds(p.engineAccelerationTime);
    EXPECT_FLOAT_EQ(ship->GetBoatRPM(), -p.maxReverseEngineRPM - ship->idleRPM);
    // Astern power is measured against full ahead, not against full astern. With the class
    // defaults of 4000 and 10000 this gives -4100 / 10100, about -0.41.
    EXPECT_NEAR(ship->GetPower(), -(p.maxReverseEngineRPM + 100) / (p.maxEngineRPM + 100), 1e-6f);
}

TEST_F(BoatEngineTest, SideThrustersRampAndTurnTheShip) {
    helm->input.accelerationEngineFrontPercent = 1;
    helm->input.accelerationEngineBackPercent = -1;
    Seconds(1);
    float maxRpm = ship->MaxEngineRPM();
    // The getter reports a tenth of the thruster's rpm, hence the factor of 10. After one second
    // of a linear ramp the thruster has covered 1 / sideEngineAccelerationTime of its range.
    EXPECT_NEAR(ship->GetBoatFrontEngineRPM() * 10, maxRpm / ship->sideEngineAccelerationTime, 1.0f);
    Seconds(5);
    EXPECT_FLOAT_EQ(ship->GetBoatFrontEngineRPM() * 10, maxRpm);
    // At full rpm each side thruster has a third of the main engine's maximum power, with the sign
    // of its command.
    EXPECT_FLOAT_EQ(ship->GetFrontEnginePower(), ship->boatProperties.maxEnginePower / 3);
    EXPECT_FLOAT_EQ(ship->GetBackEnginePower(), -ship->boatProperties.maxEnginePower / 3);
    // Bow pushed to starboard, stern to port: the ship swings clockwise on the spot.
    EXPECT_GT(ship->GetRigidbody()->angularVelocity().y, 0.001f);
    // The two thrusts are equal and opposite, so they cancel as a sideways push and leave only the
    // turning moment.
    EXPECT_LT(ship->transform().position().Magnitude(), 1.0f);
}

TEST_F(BoatEngineTest, KeelEffectOnlyWithTheHelmExactlyAmidships) {
    // Starts each run from the same pose without spin, lets the ship slide 30 degrees off its
    // heading for one second, and returns the angle that is left between velocity and heading.
    auto driftAfter = [this](float steer) {
        ship->Teleport(Vector3::Zero(), Quaternion::Identity());
        ship->GetRigidbody()->SetAngularVelocity(Vector3::Zero());
        // Moving 30 degrees off the heading.
        ship->SetVelocity(Quaternion::Euler(0, 30, 0) * Vector3(0, 0, 5));
        helm->input.accelerationEngineMainPercent = 0.5f;
        helm->input.turn = steer;
        Seconds(1);
        return Vector3::Angle(ship->Velocity(), ship->transform().forward());
    };
    float withKeel = driftAfter(0);
    // So small a helm hardly moves the rudder, but it is not exactly zero and so switches the keel
    // effect off. The two runs differ in practice by that effect alone.
    float withoutKeel = driftAfter(1e-4f);
    EXPECT_LT(withKeel, withoutKeel - 3) << "the keel turns the velocity toward the heading";
}

TEST_F(BoatEngineTest, ShallowWaterDragDependsOnThrottle) {
    LandAt(ProbeOrigin(), Vector3::Right(), 40); // 40 m to starboard: shallow, but no power cut
    struct Case {
        float throttle, drag;
    };
    // The expected values follow 2.2 - 2 * |throttle|: half astern gives 2.2 - 1 = 1.2, so the
    // direction does not matter.
    for (Case c : {Case{0, 2.2f}, Case{1, 0.2f}, Case{-0.5f, 1.2f}}) {
        helm->input.accelerationEngineMainPercent = c.throttle;
        // In so short a time the engine barely leaves its idle band, so the drag must follow the
        // commanded throttle and not the rpm.
        Seconds(0.2f);
        ASSERT_TRUE(ship->BoatIsInShallowWaters());
        EXPECT_NEAR(ship->GetRigidbody()->drag(), c.drag, 1e-5f) << "throttle " << c.throttle;
    }
}

TEST_F(BoatEngineTest, NoDragForceAtRest) {
    Seconds(1);
    // The comparison is exact, so even a tiny leftover force or a NaN from a zero-length velocity
    // would fail it.
    EXPECT_EQ(ship->Velocity(), Vector3::Zero());
    EXPECT_EQ(ship->transform().position(), Vector3::Zero());
}

TEST_F(BoatEngineTest, LandProbeFactorsAndScrapingBand) {
    struct Case {
        float distance, factor;
        bool scrapes;
    };
    // The factor is (distance - 15) / 10, held between 0 and 1: 20 m gives 0.5, 14.9 m gives 0 and
    // 30 m gives 1. Scraping happens only from 15 to 25 m, both ends included.
    const Case cases[] = {{25, 1, true}, {20, 0.5f, true}, {15, 0, true}, {14.9f, 0, false}, {30, 1, false}};
    for (const Case& c : cases) {
        GameObject* land = LandAt(ProbeOrigin(), Vector3::Forward(), c.distance);
        ship->SetVelocity(Vector3(0, 0, 5)); // 18 km/h
        float life = ship->GetBoatLife();
        // Called directly, without running a frame, so the ship does not move and the distance
        // stays as placed.
        ship->ProbeLand();
        const InputLimitation& lim = ship->GetInputLimitation();
        EXPECT_NEAR(lim.frontPower, c.factor, 1e-3f) << c.distance;
        // Land ahead limits only the ahead direction; astern keeps its full power.
        EXPECT_FLOAT_EQ(lim.backPower, 1.0f);
        EXPECT_TRUE(lim.shallowWaters);
        EXPECT_NEAR(lim.distanceToLand, c.distance, 1e-3f);
        // Scraping costs 0.1 life per km/h for each probe: 5 m/s is 18 km/h, so 1.8 is lost.
        EXPECT_NEAR(life - ship->GetBoatLife(), c.scrapes ? 0.1f * 18 : 0.0f, 1e-3f) << c.distance;
        // At 25 m the factor sits right on its upper edge, where rounding of the measured distance
        // could tip the result, so that case is left out. Of the others only 30 m, with its uncut
        // power, expects true.
        if (c.distance != 25) {
            EXPECT_EQ(ship->BoatIsInCollision(), c.factor == 1) << c.distance;
        }
        // The block must go before the next case, or the probe could hit the old one instead.
        DestroyImmediate(land);
        ship->SetVelocity(Vector3::Zero());
    }
}

TEST_F(BoatEngineTest, ProbeReportsTheLastDirectionThatHitLand) {
    LandAt(ProbeOrigin(), Vector3::Right(), 30);
    LandAt(ProbeOrigin(), Vector3::Left(), 200);
    ship->ProbeLand();
    // Each direction that hits overwrites the distance, so the value is not the nearest land: 200
    // m to port replaces 30 m to starboard.
    EXPECT_NEAR(ship->GetDistanceFromBoatToLand(), 200, 1e-3f); // port is probed last
    EXPECT_TRUE(ship->BoatIsInShallowWaters());
}

TEST_F(BoatEngineTest, LandAheadCutsAheadButNotAstern) {
    LandAt(ProbeOrigin(), Vector3::Forward(), 20);
    ship->ProbeLand();
    helm->input.accelerationEngineMainPercent = 1;
    Steps(1);
    // Land at 20 m gives a factor of 0.5, which scales the full ahead command of 1. The astern
    // command below is scaled by the untouched astern factor of 1.
    EXPECT_FLOAT_EQ(ship->GetMainAcceleration(), 0.5f);
    helm->input.accelerationEngineMainPercent = -1;
    Steps(1);
    EXPECT_FLOAT_EQ(ship->GetMainAcceleration(), -1.0f);
}

TEST_F(BoatEngineTest, CollisionDamageDependsOnWhatIsHit) {
    struct Case {
        const char* layer;
        float perMetrePerSecond;
    };
    for (Case c : {Case{"Map", 0.2f}, Case{"Bot", 10.0f}, Case{"Default", 5.0f}}) {
        ship->Teleport(Vector3::Zero(), Quaternion::Identity());
        ship->GetDamageManager()->SetLife(100000); // room for a hard blow
        // Leaves a gap of 1 m in front of the bow, which the ship crosses at 4 m/s in about a
        // quarter of the second that follows.
        GameObject* wall = LandAt(Vector3::Zero(), Vector3::Forward(), ship->GetBoatDimmensionMare() / 2 + 1, c.layer);
        ship->SetVelocity(Vector3(0, 0, 4));
        Seconds(1);
        float lost = 100000 - ship->GetBoatLife();
        // Damage grows with the speed of impact. At 4 m/s the expected losses are 0.8 for the map,
        // 40 for a bot and 20 for anything on the default layer, each within 10 percent.
        EXPECT_NEAR(lost, c.perMetrePerSecond * 4, c.perMetrePerSecond * 4 * 0.1f) << c.layer;
        DestroyImmediate(wall);
        ship->SetVelocity(Vector3::Zero());
        Steps(2);
    }
}

TEST_F(BoatEngineTest, PauseSnapshotAndStop) {
    helm->input.accelerationEngineMainPercent = 1;
    helm->input.turn = 0.5f;
    helm->input.accelerationEngineFrontPercent = 0.6f;
    Seconds(8);
    Vector3 v = ship->Velocity();
    float rpm = ship->GetBoatRPM();
    float rudder = ship->GetRudderAngle();
    float side = ship->GetBoatFrontEngineRPM();
    ASSERT_GT(v.Magnitude(), 0.5f);

    ship->PauseBoat();
    // No step runs between pausing and resuming, so these checks see what PauseBoat itself sets,
    // and the values after the resume must equal the saved ones.
    EXPECT_EQ(ship->Velocity(), Vector3::Zero());
    EXPECT_FLOAT_EQ(ship->GetBoatRPM(), ship->idleRPM);
    EXPECT_FLOAT_EQ(ship->GetRudderAngle(), 0.0f);
    ship->ResumeBoat();
    EXPECT_EQ(ship->Velocity(), v);
    EXPECT_FLOAT_EQ(ship->GetBoatRPM(), rpm);
    EXPECT_FLOAT_EQ(ship->GetRudderAngle(), rudder);
    EXPECT_FLOAT_EQ(ship->GetBoatFrontEngineRPM(), side);

    // Stopping also replaces the stored snapshot. Otherwise the resume would bring back the speed
    // and rpm saved by the earlier pause.
    ship->StopBoatEngie(); // a later resume leaves the ship standing at idle
    ship->ResumeBoat();
    EXPECT_EQ(ship->Velocity(), Vector3::Zero());
    EXPECT_FLOAT_EQ(ship->GetBoatRPM(), ship->idleRPM);
    EXPECT_FLOAT_EQ(ship->GetBoatFrontEngineRPM(), 0.0f);
}

TEST_F(BoatEngineTest, InitialisationSnapshotRestoresTheCheckpointedMotion) {
    BoatEngine* other = Resources::Instantiate("Boats/Engines/Tanker_Ship_0")->GetComponent<BoatEngine>();
    // The second argument is the rpm and the fourth the velocity, followed by fuel and life. Fuel
    // and life are checked at once, rpm and velocity only after ResumeBoat has applied the
    // snapshot.
    other->InitalizeBoat(0, 5000, 0.5f, Vector3(1, 0, 4), 800, 60, 300);
    EXPECT_FLOAT_EQ(other->GetBoatFuel(), 800.0f);
    EXPECT_FLOAT_EQ(other->GetBoatLife(), 60.0f);
    other->ResumeBoat();
    EXPECT_FLOAT_EQ(other->GetBoatRPM(), 5000.0f);
    EXPECT_EQ(other->Velocity(), Vector3(1, 0, 4));
}

TEST_F(BoatEngineTest, RudderSweepsFiveTimesFasterUnderSpeedBoost) {
    helm->input.turn = 1;
    Steps(10);
    float normal = std::fabs(ship->GetRudderAngle());
    helm->input.turn = 0;
    // Gives the rudder time to return amidships, so that the boosted sweep starts from the same
    // angle as the normal one.
    Seconds(20);
    helm->speedLevel = 2;
    helm->input.turn = 1;
    Steps(10);
    // The maximum rudder angle still limits the boosted sweep. If the normal one reached 5
    // degrees, five times that would be 25, and a limit of 20 would win.
    EXPECT_NEAR(std::fabs(ship->GetRudderAngle()), std::min(5 * normal, ship->boatProperties.maxRudderRotationAngle),
                1e-3f);
    EXPECT_LT(ship->GetRudderAngle(), 0.0f) << "starboard helm puts the back rudder to negative angles";
}

TEST_F(BoatEngineTest, HullStaysUpright) {
    ship->transform().SetEulerAngles(Vector3(10, 45, -7));
    Steps(1);
    Vector3 e = ship->transform().eulerAngles();
    // DeltaAngle is needed because an angle just below zero may read as nearly 360. The step must
    // level pitch and roll but leave the heading of 45 alone.
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.x), 0, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), 0, 1e-3f);
    EXPECT_NEAR(e.y, 45, 1e-2f);
}

TEST_F(BoatEngineTest, DeadEngineStopsThrustAndWarnsEveryTwoSeconds) {
    std::vector<std::string> warnings;
    ship->onEngineWarning.Subscribe([&warnings](const char* textId) { warnings.emplace_back(textId); });
    helm->input.accelerationEngineMainPercent = 1;
    helm->input.accelerationEngineFrontPercent = 1;
    Seconds(3);
    ship->GetFuelManager()->SetFuel(0);
    // Two intervals of 2 s fit into 4.1 s, so two warnings are expected; one given at once and
    // then every 2 s would make three. The spare 0.1 s keeps the count clear of step rounding.
    Seconds(4.1f);
    // A dead engine aims for zero and not for idle.
    EXPECT_FLOAT_EQ(ship->GetTargetRPM(), 0.0f);
    EXPECT_LT(ship->GetBoatRPM(), ship->idleRPM + ship->MaxEngineRPM());
    EXPECT_EQ(warnings, (std::vector<std::string>{"OutOfFuel", "OutOfFuel"}));
    // Fuel has to be back before life drops to zero, so that the next warning can only be about
    // the engine failure.
    ship->GetFuelManager()->SetFuel(100);
    ship->GetDamageManager()->SetLife(0);
    Seconds(2.1f);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings.back(), "EngineFailure");
}

TEST_F(BoatEngineTest, CloudVolumeNames) {
    struct Case {
        const char* name;
        PrecipitationLevel level;
    };
    // "Light" wins over "Medium" when a name holds both, and a name with neither counts as heavy.
    for (Case c : {Case{"CloudLight_3", PrecipitationLevel::Light}, Case{"CloudMedium", PrecipitationLevel::Medium},
                   Case{"Cloud", PrecipitationLevel::Heavy}, Case{"MediumLight", PrecipitationLevel::Light}})
        EXPECT_EQ(BoatEngine::PrecipitationFromVolumeName(c.name), c.level) << c.name;
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

/// Sails a fixed sequence of commands and hashes every step's pose and velocity.
uint64_t HashOfScriptedRun() {
    // The function runs twice within one test, so it clears the engine itself instead of relying
    // on the fixture.
    Engine::Reset();
    RegisterShipEngineTemplates();
    BoatEngine* ship = Resources::Instantiate("Boats/Engines/Container_Ship_2")->GetComponent<BoatEngine>();
    ship->InitalizeBoat(0, 0, 0, Vector3::Zero(), -1, -1, 300);
    Helm* helm = GameObject::Create("Helm")->AddComponent<Helm>();
    helm->engine = ship;
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float v) {
        uint32_t bits;
        // Hashes the bit pattern and not the value, so a difference in the last bit of a float
        // already changes the result.
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (int step = 0; step < 3000; ++step) {
        // Full ahead up to step 1999, then full astern. The helm changes every 500 steps, starting
        // with -0.3, and the front thruster joins from step 2501.
        helm->input.accelerationEngineMainPercent = step < 2000 ? 1.0f : -1.0f;
        helm->input.turn = (step / 500) % 2 ? 0.7f : -0.3f;
        helm->input.accelerationEngineFrontPercent = step > 2500 ? 1.0f : 0.0f;
        Engine::RunFrame(Time::FixedDeltaTime());
        Vector3 p = ship->transform().position();
        Vector3 v = ship->Velocity();
        for (float f : {p.x, p.y, p.z, v.x, v.z, ship->transform().eulerAngles().y, ship->GetBoatRPM()})
            mix(f);
    }
    return hash;
}

TEST_F(SailingTest, ShipDynamicsAreDeterministic) {
    uint64_t first = HashOfScriptedRun();
    // The two runs are compared with each other and not with a stored number, so retuning a ship
    // does not break this test.
    EXPECT_EQ(HashOfScriptedRun(), first);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(SailingTest, AnchorAnimationAnnouncesTheSplashByName) {
    auto* trigger = GameObject::Create("Anchor")->AddComponent<AnchorAnimationTrigger>();
    int splashes = 0;
    SubscriptionId id = AnchorAnimationTrigger::onAnchorSplash.Subscribe([&splashes] { ++splashes; });
    EXPECT_TRUE(trigger->CallMethod("AnchorTrigger")); // the animation calls it by name
    EXPECT_EQ(splashes, 1);
    // The event is static and outlives the test, while the handler refers to a local counter, so
    // it must be removed before the function returns.
    AnchorAnimationTrigger::onAnchorSplash.Unsubscribe(id);
    EXPECT_EQ(ToString(AnchorPhase::Drop), "Drop");
    EXPECT_EQ(ToString(AnchorPhase::Lift), "Lift");
}

} // namespace
} // namespace portolan::testing
