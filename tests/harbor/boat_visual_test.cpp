/*
 * Checks the ship model as it is seen: paint, flag, lettering, lights, smoke, wakes, the bridge
 * wheel, sparks, the anchor chain and the sway of the hull. Most tests load a model through the
 * fixture, pass in one state with Sail or a direct call, and read the scene objects that should
 * have changed. Frames moves the clock, so tests of timed effects call it before Sail. One test
 * binds the model to an engine instead, so the state arrives through the late update and the
 * engine's events.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harbor/car_graphic_properties.h"
#include "harbor/flag_textures.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "ship/anchor_animation_trigger.h"
#include "ship/boat_engine.h"
#include "ship/ship_engine_templates.h"
#include "visual_fixture.h"

namespace portolan::testing {
namespace {

// An empty reference counts as inactive, so a model without the part passes a check for false and
// fails one for true. The object's own switch is asked, not that of its parents.
bool Active(const Ref<GameObject>& o) {
    return o && o->activeSelf();
}
bool Active(const Ref<ParticleSystem>& p) {
    return p && p->gameObject().activeSelf();
}

TEST_F(VisualTest, PaintGoesToEachBodyMaterialAndItsSmallParts) {
    BoatVisual* v = Load("Container_Ship_2");
    ASSERT_NE(v, nullptr);
    UpgradeVisual look;
    for (int i = 0; i < 5; ++i)
        look.bodyColor.push_back(CustomColor(0.1f * float(i), 0.5f, 1 - 0.1f * float(i), 1));
    v->UpdateVisualUpgrades(look);
    const auto& materials = v->bodyColor->sharedMaterials();
    ASSERT_EQ(materials.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The name carries the slot number, and the small parts are matched by this tag, so
        // renaming a material would cut them off.
        EXPECT_NE(materials[size_t(i)]->name().find("Material" + std::to_string(i)), std::string::npos);
        EXPECT_EQ(materials[size_t(i)]->color(), Color(0.1f * float(i), 0.5f, 1 - 0.1f * float(i), 1)) << i;
    }
    // Every small part takes the colour of the body material its tag names.
    ASSERT_FALSE(v->bodyColorComponents.empty());
    // The group's type doubles as the index of the body material.
    for (const BodyColorComponents& group : v->bodyColorComponents)
        for (const Ref<Renderable>& part : group.components)
            EXPECT_EQ(part->sharedMaterial()->color(), materials[size_t(int(group.type))]->color())
                << ToString(group.type);
}

TEST_F(VisualTest, AMaterialWithoutItsTagRecoloursOnlyItselfAndExtraColoursAreIgnored) {
    BoatVisual* v = Load("Tanker_Ship_0");
    const Color before = v->bodyColorComponents.front().components.front()->sharedMaterial()->color();
    Material plain("Portolan/Lit");
    plain.SetName("Plain");
    plain.SetColor(Color(1, 0, 1));
    v->ColorPlaneSmallComponents(plain);
    EXPECT_EQ(v->bodyColorComponents.front().components.front()->sharedMaterial()->color(), before);
    UpgradeVisual look;
    // Eight colours for five materials: index 4 must still be painted, while 5 to 7 have nowhere
    // to go.
    look.bodyColor.assign(8, CustomColor(0.2f, 0.3f, 0.4f, 1));
    v->UpdateVisualUpgrades(look); // three more than there are materials: logged, not a crash
    EXPECT_EQ(v->bodyColor->sharedMaterials()[4]->color(), Color(0.2f, 0.3f, 0.4f, 1));
}

TEST_F(VisualTest, TheSavedFlagAndLetteringGoOntoTheModel) {
    BoatVisual* v = Load("Cruise_Ship_2");
    UpgradeVisual look;
    look.currentFlag = FlagsEnum::Greece;
    // Lettering takes its colour on a scale up to 255 here, unlike the paint above, which goes up
    // to 1; 255 throughout has to come out as white.
    look.textBody.push_back({TextPosition::Body, "ODYSSEY", CustomColor(255, 255, 255, 255)});
    v->UpdateVisualUpgrades(look);
    ASSERT_EQ(v->flagRenderer.size(), 2u);
    for (auto& flag : v->flagRenderer)
        EXPECT_EQ(flag->sharedMaterial()->mainTexture(), FlagTextures::Get(FlagsEnum::Greece));
    ASSERT_EQ(v->bodyTextComponents.size(), 1u);
    for (auto& text : v->bodyTextComponents[0].texts) {
        EXPECT_EQ(text->text, "ODYSSEY");
        EXPECT_EQ(text->color, Color::White());
    }
    // A second update on the same model must replace the first flag. The texture is fetched by its
    // path this time, which ties the enum value to its file.
    look.currentFlag = FlagsEnum::Tolvek;
    v->UpdateVisualUpgrades(look);
    EXPECT_EQ(v->flagRenderer[0]->sharedMaterial()->mainTexture(), FlagTextures::Load("FlagsTextures/Tolvek"));
}

// One row of the table below: the quality and the switch going in, and the light groups that must
// then be lit.
struct LightCase {
    QualityLevel quality;
    bool on;
    bool common, low, high;
};

class LightGroupTest : public VisualTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightGroupTest, GroupsFollowTheQuality) {
    const LightCase& c = GetParam();
    BoatVisual* v = Load("Tanker_Ship_2", c.quality);
    // The opposite state goes first, so the second call is a real change: the rows for off start
    // from lit lamps.
    v->ActivateLights(!c.on);
    v->ActivateLights(c.on);
    EXPECT_EQ(Active(v->lightsCommon), c.common);
    EXPECT_EQ(Active(v->lightsLow), c.low);
    EXPECT_EQ(Active(v->lightsHigh), c.high);
}

// When switched on, the common group is lit in each row; the low one joins it at Low and the high
// one from Medium up. Off darkens all three.
INSTANTIATE_TEST_SUITE_P(Qualities, LightGroupTest,
                         ::testing::Values(LightCase{QualityLevel::Low, true, true, true, false},
                                           LightCase{QualityLevel::Low, false, false, false, false},
                                           LightCase{QualityLevel::Medium, true, true, false, true},
                                           LightCase{QualityLevel::High, true, true, false, true},
                                           LightCase{QualityLevel::High, false, false, false, false}));

TEST_F(VisualTest, ParticleCeilingsFollowRpmAndDamage) {
    // Loaded without being set up, because the set-up turns the smoke ceilings down to 0 and the
    // authored numbers must be read first.
    BoatVisual* fresh = Load("Tanker_Ship_3", QualityLevel::High, false);
    std::vector<int> authored;
    for (auto& s : fresh->smokeParticleSystem)
        authored.push_back(s->main.maxParticles);
    const int trailMain = fresh->trailMainParticleSystem->main.maxParticles;
    const int trail = fresh->trailParticleSystem->main.maxParticles;
    const int damage = fresh->smokeDamageParticleSystem->main.maxParticles;
    ASSERT_EQ(authored.size(), 2u); // twin funnels
    fresh->InitalizeBoat(std::nullopt, 100, kMaxRpm, QualityLevel::High);
    // Were the maxima read again from the systems, whose smoke now stands at 0, the smoke counts
    // below would stay 0.
    fresh->InitalizeBoat(std::nullopt, 100, kMaxRpm, QualityLevel::High); // a second set-up keeps the maxima
    for (auto& s : fresh->smokeParticleSystem)
        EXPECT_EQ(s->main.maxParticles, 0);

    // Half the revolutions halve smoke and wakes, and half the life halves the damage smoke.
    // Halves are cut to whole numbers: 25 gives 12.
    Sail(fresh, kMaxRpm / 2, 50);
    for (size_t i = 0; i < authored.size(); ++i)
        EXPECT_EQ(fresh->smokeParticleSystem[i]->main.maxParticles, authored[i] / 2);
    EXPECT_EQ(fresh->trailMainParticleSystem->main.maxParticles, trailMain / 2);
    EXPECT_EQ(fresh->trailParticleSystem->main.maxParticles, trail / 2);
    EXPECT_EQ(fresh->smokeDamageParticleSystem->main.maxParticles, damage / 2);

    Sail(fresh, -kMaxRpm, 100); // full astern: full smoke; full life: no damage smoke
    EXPECT_EQ(fresh->smokeParticleSystem[0]->main.maxParticles, authored[0]);
    EXPECT_EQ(fresh->smokeDamageParticleSystem->main.maxParticles, 0);

    // Damage smoke depends on life alone: with the engine still and a quarter of the life left it
    // has three quarters of its ceiling, so 50 gives 37.
    Sail(fresh, 0, 25);
    for (auto& s : fresh->smokeParticleSystem)
        EXPECT_EQ(s->main.maxParticles, 0);
    EXPECT_EQ(fresh->trailMainParticleSystem->main.maxParticles, 0);
    EXPECT_EQ(fresh->trailParticleSystem->main.maxParticles, 0);
    EXPECT_EQ(fresh->smokeDamageParticleSystem->main.maxParticles, int(float(damage) * 0.75f));
}

TEST_F(VisualTest, BridgeWheelTurnsOneAndAHalfTurnsAtFullRudder) {
    BoatVisual* v = Load("Container_Ship_0");
    struct Case {
        float steering, angle; // angle of the wheel's rotation from rest, 0 ... 180
    } cases[] = {{0, 0}, {0.25f, 135}, {1, 180}, {-0.5f, 90}, {1.0f / 3.0f, 180}};
    // Full rudder is 540 degrees, and Quaternion::Angle folds the result into 0 to 180: 0.25 gives
    // 135, 1 gives 540 and so 180, -0.5 gives -270 and so 90.
    for (const Case& c : cases) {
        Sail(v, 0, 100, c.steering);
        EXPECT_NEAR(Quaternion::Angle(v->steeringWheel->localRotation(), Quaternion::Identity()), c.angle, 0.05f)
            << c.steering;
        // It turns about its own axle.
        EXPECT_NEAR(std::fabs(Vector3::Dot(v->steeringWheel->localRotation() * Vector3::Forward(), Vector3::Forward())),
                    1, 1e-4f);
    }
}

TEST_F(VisualTest, SparksStayTwoSecondsAndGoOffByThemselves) {
    BoatVisual* v = Load("Tanker_Ship_0");
    v->ShowSparkleParticle(true, {3, 1, 20});
    EXPECT_TRUE(Active(v->sparkleParticle));
    EXPECT_EQ(v->sparkleParticle->transform().position(), Vector3(3, 1, 20));
    int steps = 0;
    // The clock moves first, and Sail then lets the model notice it. The limit of 500 steps ends
    // the loop if the sparks stay on.
    while (v->SparkleParticleIsActive() && steps < 500) {
        Frames(1, kStep);
        Sail(v, 0);
        ++steps;
        // Two seconds are 100 steps, so a restart at step 50 would end at 150.
        if (steps == 50) v->ShowSparkleParticle(true, {0, 0, 0}); // a new contact does not restart them
    }
    EXPECT_EQ(steps, 100);
    EXPECT_FALSE(Active(v->sparkleParticle));
}

TEST_F(VisualTest, BridgeGlowsAtNightOnlyWithTheBridgeCamera) {
    BoatVisual* v = Load("Cruise_Ship_3");
    ASSERT_FALSE(v->interiorMaterials.empty());
    auto emission = [&] { return v->interiorMaterials[0]->material().GetFloat("_Emission"); };
    // The steps build on each other. The glow is worked out anew only while the bridge camera is
    // on; without it the last value stays, low at 20.5 and high at 7.0.
    Sail(v, 0, 100, 0, false, 20.5f);
    EXPECT_EQ(emission(), v->glowMinIntensity);
    Sail(v, 0, 100, 0, true, 20.0f); // 20:00 is still day
    EXPECT_EQ(emission(), v->glowMinIntensity);
    Sail(v, 0, 100, 0, true, 20.5f);
    EXPECT_EQ(emission(), v->glowMaxIntensity);
    Sail(v, 0, 100, 0, false, 7.0f);
    EXPECT_EQ(emission(), v->glowMaxIntensity);
    Sail(v, 0, 100, 0, true, 7.0f);
    EXPECT_EQ(emission(), v->glowMinIntensity);
}

TEST_F(VisualTest, AnchorDropStopsTheWakesAndTheAnimationSplashes) {
    BoatVisual* v = Load("Container_Ship_3");
    ASSERT_TRUE(v->anchorAnimator);
    v->SetAnchorTrigger(AnchorPhase::Drop);
    EXPECT_FALSE(Active(v->trailMainParticleSystem));
    EXPECT_FALSE(Active(v->trailParticleSystem));
    for (auto& spray : v->sideParticles)
        EXPECT_FALSE(Active(spray));
    for (auto& splash : v->anchorSplashParticle)
        EXPECT_FALSE(Active(splash));
    // The drop animation reaches the water within its length and raises the splash.
    const Vector3 stowed = v->anchorPointsLeft.back()->position();
    bool splashed = false;
    for (int i = 0; i < 200 && !splashed; ++i) {
        Frames(1, kStep);
        Sail(v, 0, 100, 0, false, 12, true);
        splashed = Active(v->anchorSplashParticle.front());
    }
    EXPECT_TRUE(splashed);
    EXPECT_LT(v->anchorPointsLeft.back()->position().y, stowed.y);
    // While the anchor is worked each chain runs through its points.
    ASSERT_EQ(v->anchorChainLeft->positionCount(), int(v->anchorPointsLeft.size()));
    for (size_t i = 0; i < v->anchorPointsLeft.size(); ++i)
        EXPECT_EQ(v->anchorChainLeft->GetPosition(int(i)), v->anchorPointsLeft[i]->position());
    Sail(v, 0);
    EXPECT_EQ(v->anchorChainLeft->positionCount(), 0);
    // Lifting undoes the drop: wakes and spray come back, and the splash raised above goes off.
    v->SetAnchorTrigger(AnchorPhase::Lift);
    EXPECT_TRUE(Active(v->trailMainParticleSystem));
    EXPECT_TRUE(Active(v->trailParticleSystem));
    for (auto& spray : v->sideParticles)
        EXPECT_TRUE(Active(spray));
    for (auto& splash : v->anchorSplashParticle)
        EXPECT_FALSE(Active(splash));
}

TEST_F(VisualTest, HullBobsHarderInRainAndNotWhileAnchoring) {
    BoatVisual* v = Load("Tanker_Ship_4");
    // Moves the clock off zero, where the sine and so all the expected values would be 0.
    Frames(30, kStep);
    for (float rain : {0.0f, 1.0f}) {
        Sail(v, 0, 100, 0, false, 12, false, rain);
        v->Buoyancy(); // with the stored rain volume
        const float s = float(std::sin(Time::TimeSinceStart()));
        // Rain shrinks the divisor from 7 to 0.9: a sine of 0.5 lifts the hull by 0.07 in the dry
        // and by 0.56 in full rain.
        EXPECT_NEAR(v->boatGraphic->localPosition().y, s / (7 - 6.1f * rain), 1e-5f) << rain;
        const Vector3 e = v->boatGraphic->localEulerAngles();
        const float tilt = s / (3 - 2.1f * rain);
        EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), tilt, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(0, e.x), -tilt, 1e-3f);
    }
    const Vector3 held = v->boatGraphic->localPosition();
    // Ten frames move the sine on, so an equal position means that the hull is held still while
    // the anchor is worked.
    Frames(10, kStep);
    Sail(v, 0, 100, 0, false, 12, true);
    EXPECT_EQ(v->boatGraphic->localPosition(), held);
}

TEST_F(VisualTest, ABoundModelFollowsItsEngineWhileSailingAndAnswersItsEvents) {
    RegisterShipEngineTemplates();
    GameObject* hull = Resources::Instantiate("Boats/Engines/Tanker_Ship_0");
    auto* engine = hull->GetComponent<BoatEngine>();
    GameObject* graphics = Resources::Instantiate("Boats/Graphics/Tanker_Ship_0", &hull->transform());
    auto* v = graphics->GetComponent<BoatVisual>();
    ASSERT_TRUE(engine && v && v->anchorCamera && v->sparkleParticle);
    hull->transform().SetPosition(Vector3(10, 5, 20));
    // The height of 5 set above has to be overwritten: the set-up sinks the hull by the waterline
    // height, so a waterline 2 above the origin puts the hull at -2.
    engine->InitalizeBoat(v->WaterlineHeight(), 0, 0, Vector3::Zero(), -1, -1, 300);
    v->InitalizeBoat(std::nullopt, engine->idleRPM, engine->MaxEngineRPM(), QualityLevel::High);
    v->Bind(engine);
    EXPECT_FLOAT_EQ(hull->transform().position().y, -v->WaterlineHeight()) << "the waterline at sea level";

    InputProperties lights;
    lights.lightsOn = true;
    // The engine has its lights on from here, but the model shows them only once its context says
    // it is sailing.
    engine->Move(lights, 1);
    Frames(1, kStep);
    EXPECT_FALSE(Active(v->lightsHigh)) << "not sailing yet: the model keeps still";
    BoatVisualContext sailing;
    sailing.sailing = true;
    v->SetContext(sailing);
    Frames(1, kStep);
    EXPECT_TRUE(Active(v->lightsHigh)) << "the late update reads the engine's lights";

    // No frame runs before the check, so the camera cannot have been switched by the late update;
    // the engine's event has to do it.
    engine->DropAnchor();
    EXPECT_TRUE(v->anchorCamera->enabled());
    BoatImpact land;
    // Given a point, so that a missing one cannot be the reason for the lack of sparks; the kind
    // of impact must be.
    land.hasPoint = true;
    engine->onImpact.Raise(land);
    EXPECT_FALSE(v->SparkleParticleIsActive()) << "no sparks against land";
    BoatImpact bot{ImpactKind::Bot, 4, true, Vector3(1, 2, 3)};
    engine->onImpact.Raise(bot);
    EXPECT_TRUE(v->SparkleParticleIsActive());
    EXPECT_EQ(v->sparkleParticle->transform().position(), Vector3(1, 2, 3));
}

TEST_F(VisualTest, HarbourShowHidesSmokeCargoAndLights) {
    BoatVisual* v = Load("Container_Ship_5", QualityLevel::Low, false);
    v->PrepareBoatForHarbor(QualityLevel::Medium);
    EXPECT_EQ(v->qualityLevel(), QualityLevel::Medium);
    for (auto& smoke : v->smokeParticleSystem)
        EXPECT_FALSE(Active(smoke));
    EXPECT_FALSE(Active(v->smokeDamageParticleSystem));
    EXPECT_FALSE(Active(v->cargoObject));
    EXPECT_FALSE(Active(v->lightsCommon));
    EXPECT_FALSE(v->anchorCamera->enabled());
    v->ShowCargo(true);
    EXPECT_TRUE(Active(v->cargoObject));
}

TEST_F(VisualTest, SceneryVehiclesStartWithLampsOffAndNobodyAboard) {
    // The template fills the references after AddComponent has returned, so the component must
    // read them later than its own creation to switch the lamps off.
    Resources::RegisterTemplate("Test/Car", [](GameObject& car) {
        auto* props = car.AddComponent<CarGraphicProperties>();
        props->brakeLights = GameObject::Create("Brake", &car.transform());
        props->leftLight = GameObject::Create("Left", &car.transform());
        GameObject* people = GameObject::Create("People", &car.transform());
        GameObject::Create("Driver", &people->transform());
        GameObject::Create("Passenger", &people->transform());
        // The holder itself stays on and its children go off, so a person can be shown later
        // without touching the holder.
        props->peopleHolder = &people->transform();
        GameObject::Create("Body", &car.transform()); // not a lamp: stays
    });
    GameObject* car = Resources::Instantiate("Test/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->transform().Find("Brake")->gameObject().activeSelf());
    EXPECT_FALSE(car->transform().Find("Left")->gameObject().activeSelf());
    EXPECT_TRUE(car->transform().Find("People")->gameObject().activeSelf());
    EXPECT_FALSE(car->transform().Find("People/Driver")->gameObject().activeSelf());
    EXPECT_FALSE(car->transform().Find("People/Passenger")->gameObject().activeSelf());
    EXPECT_TRUE(car->transform().Find("Body")->gameObject().activeSelf());
}

} // namespace
} // namespace portolan::testing
