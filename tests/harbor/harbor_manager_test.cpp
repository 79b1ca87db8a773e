/*
 * Checks the harbor stage: exchanging the ship on the berth, the orbiting camera and its framings,
 * the lamps and the quality switch. An exchange or a new framing is spread over several frames, so
 * the tests make a request, run frames until ExchangeRunning() turns false or the tweens are gone,
 * and then read the harbor's fields. The player state supplies the selected ship and its look, and
 * a stub voyage supplies the hour. Much of the expected geometry is worked out from the harbor's
 * own camera properties and the ship's size, not from fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "harbor/boat_visual.h"
#include "harbor/harbor_manager.h"
#include "harbor/harbor_stage.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "ship/boat_engine.h"
#include "state/boat_characteristic.h"
#include "state/game_status_tracker.h"
#include "support/engine_fixture.h"
#include "ui/i_sailing_controller.h"

namespace portolan::testing {
namespace {

/// A voyage as the harbor sees it: only its clock matters here.
class VoyageClock final : public ISailingController {
public:
    float hour = 12;
    // Registers itself as the current voyage as soon as it is added, which is how the harbor gets
    // to its hour.
    void Awake() override { current_ = this; }
    void OnDestroy() override {
        // A controller that has taken over in the meantime must stay registered, so only its own
        // entry is cleared.
        if (current_ == this) current_.Reset();
    }
    void GamePause() override {}
    void GameResume() override {}
    void DropTheAnchor() override {}
    void ChangeCamera() override {}
    void SetCameraNumberOnScreenshot(int) override {}
    int CameraNumber() const override { return 0; }
    void BoatHorn() override {}
    void OpenHarbor() override {}
    void DisableHarbor() override {}
    void StartTakingPicture() override {}
    float HourOfDay() const override { return hour; }
    void RescueShip() override {}
    void UpdateOrigin(float) override {}
    void SkipToDestination() override {}
    void LevelComplete() override {}
    SpeedBoostManager* GetSpeedBoostManager() const override { return nullptr; }
    IUserInput* GetUserInput() const override { return nullptr; }
};

/// The stage alone in its scene, with a player state that owns nothing yet.
class HarborStage : public EngineTest {
protected:
    HarborManager* harbor = nullptr;
    GameStatusTracker* status = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("Harbor", [](Scene& scene) { BuildHarborStage(scene); });
        ASSERT_NE(SceneManager::LoadSceneNow("Harbor"), nullptr);
        // The tracker comes in before the fixture runs its first frames, so that the harbor's
        // start finds a player state to ask.
        status = GameObject::Create("Status")->AddComponent<GameStatusTracker>();
        harbor = HarborManager::Instance();
        ASSERT_NE(harbor, nullptr);
        Frames(3); // the start shows the selected ship
    }
    Transform& Berth() { return *harbor->instantiateBoatPoint; }
    /// Names of the models on the berth that are not on their way out.
    std::vector<std::string> ShipsOnBerth() {
        std::vector<std::string> names;
        for (Transform* child : Berth().children())
            if (!child->gameObject().IsDestroyPending()) names.push_back(child->gameObject().name());
        return names;
    }
    void Settle() {
        RunUntil([&] { return !harbor->ExchangeRunning(); });
    }
};

TEST_F(HarborStage, TheStartShowsTheSelectedShipAndAnExchangeTakesThreeFrames) {
    EXPECT_EQ(ShipsOnBerth(), std::vector<std::string>{"Tanker_Ship_0"});
    BoatVisual* before = harbor->GetBoatVisual();
    ASSERT_NE(before, nullptr);

    EXPECT_EQ(harbor->InstantiateBoat(BoatName::Cruise_Ship_2, false), before) << "the visual shown at the call";
    EXPECT_TRUE(harbor->ExchangeRunning());
    // The call's own frame is the first of the three. This one swaps the models, and the next
    // finishes the exchange.
    Frames(1);
    EXPECT_EQ(ShipsOnBerth(), std::vector<std::string>{"Cruise_Ship_2"});
    EXPECT_TRUE(harbor->ExchangeRunning()) << "the last frame places camera and lights";
    Frames(1);
    EXPECT_FALSE(harbor->ExchangeRunning());
    EXPECT_EQ(harbor->GetBoatVisual()->gameObject().name(), "Cruise_Ship_2");
    EXPECT_EQ(harbor->BoatOnBerth(), BoatName::Cruise_Ship_2);
    EXPECT_FLOAT_EQ(harbor->boatDimmensionMare,
                    float(BoatCharacteristicList::GetCharacteristic(BoatName::Cruise_Ship_2)->length))
        << "the size comes from the ship's simulation template";
    EXPECT_EQ(FindObjectsOfType<BoatEngine>(true).size(), 0u) << "the simulation template is gone again";
}

TEST_F(HarborStage, QuickRequestsEndOnTheShipLastAskedFor) {
    // No frame runs between the requests. CurrentBoat() follows the last request at once, while
    // BoatOnBerth() is checked after the exchange has got there.
    harbor->InstantiateBoat(BoatName::Container_Ship_0, false);
    harbor->InstantiateBoat(BoatName::Container_Ship_2, false);
    harbor->InstantiateBoat(BoatName::Container_Ship_3, false);
    EXPECT_EQ(harbor->CurrentBoat(), BoatName::Container_Ship_3);
    Settle();
    EXPECT_EQ(harbor->BoatOnBerth(), BoatName::Container_Ship_3);
    Frames(1);
    EXPECT_EQ(ShipsOnBerth(), std::vector<std::string>{"Container_Ship_3"});
}

TEST_F(HarborStage, TheSavedLookIsAppliedToTheShipOnTheBerth) {
    UpgradeVisual look;
    // A single colour, for slot 0, is enough here. The ship is bought before it is requested
    // because the exchange takes its look from the player state.
    look.bodyColor = {CustomColor{0.1f, 0.7f, 0.2f, 1}};
    look.currentFlag = FlagsEnum(3);
    look.ownedFlags = {FlagsEnum::Tolvek, FlagsEnum(3)};
    status->BuyBoat(MyBoat(BoatName::Tanker_Ship_2, look, 1600, 100));
    harbor->InstantiateBoat(BoatName::Tanker_Ship_2, true);
    Settle();
    BoatVisual* visual = harbor->GetBoatVisual();
    ASSERT_NE(visual, nullptr);
    ASSERT_TRUE(visual->bodyColor);
    const Color paint = visual->bodyColor->materials()[0]->GetColor("_Color");
    EXPECT_NEAR(paint.g, 0.7f, 1e-4f);
    EXPECT_NEAR(paint.r, 0.1f, 1e-4f);
}

TEST_F(HarborStage, DraggingKeepsTheOrbitWithinItsLimits) {
    const CameraHarborProperties& p = harbor->CamProperties();
    for (float drag : {400.0f, -400.0f}) {
        // A frame follows each drag because the limits are enforced there. Pulling 200 times one
        // way overshoots either end, so the radius must rest exactly on it: the back limit for a
        // positive drag, the front limit for a negative one.
        for (int i = 0; i < 200; ++i) {
            harbor->RotateCamera(0, drag);
            Frames(1);
        }
        EXPECT_GE(harbor->radius, p.backAngleLimit) << drag;
        EXPECT_LE(harbor->radius, p.frontAngleLimit) << drag;
        EXPECT_FLOAT_EQ(harbor->radius, drag < 0 ? p.frontAngleLimit : p.backAngleLimit) << drag;
    }
    // A small twitch does not move it.
    const float radius = harbor->radius;
    harbor->RotateCamera(0.04f, 0.04f);
    EXPECT_FLOAT_EQ(harbor->radius, radius);
}

TEST_F(HarborStage, AVerticalDragRaisesTheOrbitByAtMostItsLimitOnlyInTheDefaultFraming) {
    const CameraHarborProperties p = harbor->CamProperties();
    // The height changes inside the call, so no frames are needed. One call asks for 500 * 0.96 /
    // 20 = 24 units and 200 of them for 4800, which the limit cuts to maxRotationsOnX.
    for (int i = 0; i < 200; ++i)
        harbor->RotateCamera(500, 0);
    EXPECT_FLOAT_EQ(harbor->heightSemiaxaMica, p.heightSemiaxaMica + p.maxRotationsOnX);
    EXPECT_FLOAT_EQ(harbor->heightSemiaxaMare, p.heightSemiaxaMare + p.maxRotationsOnX);
    for (int i = 0; i < 400; ++i)
        harbor->RotateCamera(-500, 0);
    EXPECT_FLOAT_EQ(harbor->heightSemiaxaMica, p.heightSemiaxaMica);

    harbor->MoveCameraInPosition(CameraPosition::Body);
    // The framing's tweens write the same height, so they have to finish before it is read and
    // dragged.
    RunUntil([] { return TweenRunner::Count() == 0; });
    const float body = harbor->heightSemiaxaMica;
    for (int i = 0; i < 200; ++i)
        harbor->RotateCamera(500, 0);
    EXPECT_NEAR(harbor->heightSemiaxaMica, body + 200 * 500 * 0.96f / 20, 0.5f) << "not limited outside Default";
}

TEST_F(HarborStage, EachFramingAnimatesItsSevenValuesInHalfASecond) {
    const CameraHarborProperties p = harbor->CamProperties();
    const float l = harbor->boatDimmensionMare, w = harbor->boatDimmensionMica;
    struct Case {
        CameraPosition framing;
        float radius, mare, mica, height, aim, focus;
    };
    const float initialMare = harbor->initialSemiaxaMare, initialMica = harbor->initialSemiaxaMica;
    const float focus = harbor->defaultBackFocarZ;
    // The order matters: the stage begins in Default, and asking for the framing it already has
    // starts no tweens, so Default can only be tested after another. Body moves in to half the
    // hull plus a margin on both axes; Flag does that across the hull only and keeps the initial
    // orbit, plus its distance, along it.
    const Case cases[] = {
        {CameraPosition::Body, p.textAngle, l / 2 + p.textDistance, w / 2 + p.textDistance, p.textHeight,
         p.textLookAtPointHeight, focus},
        {CameraPosition::Flag, p.flagAngle, initialMare + p.flagDistance, w / 2 + p.flagDistance, p.flagHeight,
         p.flagLookAtPointHeight, p.backFocarZ},
        {CameraPosition::Default, p.defaultAngle, initialMare, initialMica, p.heightSemiaxaMica, p.lookAtPointHeight,
         focus},
    };
    for (const Case& c : cases) {
        harbor->MoveCameraInPosition(c.framing);
        EXPECT_EQ(TweenRunner::Count(&harbor->gameObject()), 7);
        Frames(int(HarborManager::kFramingSeconds * 60) + 2);
        EXPECT_EQ(TweenRunner::Count(&harbor->gameObject()), 0) << "done within half a second";
        EXPECT_EQ(harbor->CurrentCameraPosition(), c.framing);
        // The orbit limits pull an angle outside them back at the next frame.
        EXPECT_NEAR(harbor->radius, std::clamp(c.radius, p.backAngleLimit, p.frontAngleLimit), 1e-3f);
        EXPECT_NEAR(harbor->semiaxaMare, c.mare, 1e-3f);
        EXPECT_NEAR(harbor->semiaxaMica, c.mica, 1e-3f);
        EXPECT_NEAR(harbor->heightSemiaxaMica, c.height, 1e-3f);
        EXPECT_NEAR(harbor->lookAtPointHeight, c.aim, 1e-3f);
        EXPECT_NEAR(harbor->backFocar, c.focus, 1e-3f);
    }
    harbor->MoveCameraInPosition(CameraPosition::Default);
    EXPECT_EQ(TweenRunner::Count(&harbor->gameObject()), 0) << "the framing it already has animates nothing";
}

TEST_F(HarborStage, TheCameraSettlesOnItsEllipseLookingAtTheShip) {
    harbor->MoveCameraInPosition(CameraPosition::Body);
    // Five seconds at 60 frames a second: the tweens end after half of one, and the rest lets the
    // camera itself catch up with its goal.
    Frames(300);
    Transform& camera = *harbor->cameraHarbor;
    const Vector3 goal = harbor->EllipsePoint(harbor->radius);
    EXPECT_LT((camera.position() - goal).Magnitude(), 1.0f);
    const Vector3 toAim = (harbor->LookAtFocarRotation()->position() - camera.position()).Normalized();
    // A dot product of 0.999 allows about 2.6 degrees between the view and the aim.
    EXPECT_GT(Vector3::Dot(camera.forward(), toAim), 0.999f);
    // The Body framing looks at the hull side from no further than its distance off each half.
    const Vector3 berth = Berth().position();
    EXPECT_LE(std::fabs(camera.position().x - berth.x),
              harbor->boatDimmensionMica / 2 + harbor->CamProperties().textDistance + 0.5f);
}

TEST_F(HarborStage, TheLargestHullsFarEndKeepsItsDepthResolution) {
    // The ship models keep faces of different looks 2 cm apart: a quarter of that is the largest
    // step of a 24-bit depth buffer allowed at the far end of the hull.
    harbor->InstantiateBoat(BoatName::Container_Ship_5, false);
    Settle();
    Frames(300); // on its default orbit
    const Camera* camera = harbor->cameraHarbor->gameObject().GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    const Transform& ship = harbor->GetBoatVisual()->transform();
    const float half = float(BoatCharacteristicList::GetCharacteristic(BoatName::Container_Ship_5)->length) / 2;
    const Vector3 at = harbor->cameraHarbor->position();
    const float farEnd = std::max(Vector3::Distance(at, ship.position() + ship.forward() * half),
                                  Vector3::Distance(at, ship.position() - ship.forward() * half));
    const float n = camera->nearClipPlane, f = camera->farClipPlane;
    // The step between neighbouring depth values grows with the square of the distance and shrinks
    // as the near plane moves out. For example, at 400 m with a very distant far plane, n = 2
    // gives 160000 / (2 * 2^24), about 0.0048 m, and passes, while n = 1 gives about 0.0095 m and
    // fails.
    EXPECT_LE(farEnd * farEnd * (f - n) / (f * n * float(1 << 24)), 0.005f) << farEnd << " m at near " << n;
    // The near end can be no closer than the far end's distance less the hull's length, so a near
    // plane below that cannot cut it.
    EXPECT_LT(n, farEnd - 2 * half) << "the near end of the hull stays in view";
}

TEST_F(HarborStage, TheLightsBurnFromAfterEightInTheEveningUntilSeven) {
    auto* voyage = GameObject::Create("Voyage")->AddComponent<VoyageClock>();
    struct Case {
        float hour;
        bool on;
    };
    // Exactly 20 and exactly 7 count as day, 6.99 is still night, and 0 shows that the lit span
    // runs across midnight.
    for (Case c :
         {Case{21, true}, Case{6.99f, true}, Case{7, false}, Case{20, false}, Case{0, true}, Case{13, false}}) {
        voyage->hour = c.hour;
        // The lamps are set in the last frame of an exchange, so the ship is requested again after
        // each change of the hour.
        harbor->InstantiateBoat(BoatName::Tanker_Ship_0, true);
        Settle();
        EXPECT_EQ(harbor->LightsOn(), c.on) << c.hour;
        EXPECT_EQ(harbor->spotLight->activeSelf(), c.on) << c.hour;
        EXPECT_EQ(harbor->lampMaterial->GetFloat("_Emission"), c.on ? 1.0f : 0.0f) << c.hour;
    }
    // Destroying the voyage clears the current controller through OnDestroy(), so the harbor has
    // no clock to ask.
    DestroyImmediate(&voyage->gameObject());
    harbor->InstantiateBoat(BoatName::Tanker_Ship_0, true);
    Settle();
    EXPECT_FALSE(harbor->LightsOn()) << "without a voyage the harbor keeps its noon";
}

TEST_F(HarborStage, ANewQualityReloadsTheWaterAndSwitchesTheProps) {
    GameObject* low = harbor->lowQualityObjects[0].Get();
    GameObject* medium = harbor->mediumQualityObjects[0].Get();
    GameObject* high = harbor->highQualityObjects[0].Get();
    struct Case {
        QualityLevel quality;
        bool medium, high;
    };
    // Neighbours in the list differ, since the same quality twice would reload nothing. The low
    // props stay on throughout, the medium ones need Medium or High, and the high ones need High.
    for (Case c : {Case{QualityLevel::High, true, true}, Case{QualityLevel::Low, false, false},
                   Case{QualityLevel::Medium, true, false}}) {
        GameObject* before = harbor->Water();
        harbor->RefreshScene(c.quality);
        Frames(2);
        EXPECT_NE(harbor->Water(), nullptr);
        EXPECT_NE(harbor->Water(), before) << "a new surface";
        EXPECT_TRUE(low->activeSelf());
        EXPECT_EQ(medium->activeSelf(), c.medium);
        EXPECT_EQ(high->activeSelf(), c.high);
    }
    GameObject* same = harbor->Water();
    harbor->RefreshScene(QualityLevel::Medium);
    Frames(2);
    EXPECT_EQ(harbor->Water(), same) << "the same quality again does nothing";
}

} // namespace
} // namespace portolan::testing
