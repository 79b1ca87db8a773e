/*
 * Drives each kind of camera rig directly, without a manager, and compares its angles, half-axes
 * and positions with values worked out from CameraProperties and the fixture's ship size. A rig is
 * made by MakeRig, set up by Init, and then moved by calling Follow, RotateCamera, ZoomCamera or
 * ResetCameraPosition by hand. Frames advances engine time, which is what lets a reset run to its
 * end. The orbit tests share one fixture, and a parameterised test puts four of the rigs through
 * the same shake.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/drop_camera.h"
#include "cameras/exterior_camera.h"
#include "cameras/exterior_deck_camera.h"
#include "cameras/exterior_fixed_camera.h"
#include "cameras/interior_camera.h"
#include "platform/math/quaternion.h"
#include "rig_fixture.h"

namespace portolan::testing {
namespace {

// ---- exterior orbit ----------------------------------------------------------------------------

class ExteriorCameraTest : public RigTest {
protected:
    // The rig starts at angle 90, which is astern. The same props object is kept in the fixture so
    // that tests can derive the expected limits from it.
    void SetUp() override {
        RigTest::SetUp();
        rig = MakeRig<ExteriorCamera>("Exterior");
        Init(rig, props);
        rig->SetCameraAtStart(90);
    }
    // A physics step as the controller runs it.
    void Step(const Vector2& input = {}) {
        // The frame comes first so that Follow and RotateCamera work with a step of kStep, and so
        // that a running reset can advance.
        Frames(1, kStep);
        rig->Follow({}, {}, 0);
        rig->RotateCamera(input, &watch->transform());
    }
    // World position of the node the orbit moves; the camera itself hangs below it.
    Vector3 Pivot() const { return rig->rotateAroundTransform->position(); }
    CameraProperties props;
    ExteriorCamera* rig = nullptr;
};

TEST_F(ExteriorCameraTest, StartsAsternFacingTheLookAtPointAndFollowsTheHeading) {
    // The long half-axis at the start is half the ship's length, here 50, plus the set distance,
    // plus half the width of the zoom range.
    const float mare = kLength / 2 + props.distanceSemiaxaMare + (props.maxZoomOut - props.maxZoomIn) / 2;
    EXPECT_NEAR(Pivot().x, 0, 1e-3f);
    EXPECT_NEAR(Pivot().z - watch->transform().position().z, -mare, 1e-3f);
    // Dot product of two unit vectors, so 1 means the pivot points exactly at the look-at point.
    auto facing = [&] {
        Vector3 toLook = (rig->lookAtFocarRotation->position() - Pivot()).Normalized();
        return Vector3::Dot(rig->rotateAroundTransform->forward(), toLook);
    };
    EXPECT_NEAR(facing(), 1, 1e-4f);
    // The ship turns to the east: astern is now to the west, and the camera still faces its point.
    ship->transform().SetEulerAngles({0, 90, 0});
    // The angle is measured from the ship's heading, so the same 90 that gave a place on the
    // negative z side now gives one on the negative x side.
    rig->SetCameraAtStart(90);
    EXPECT_NEAR(Pivot().x - watch->transform().position().x, -mare, 1e-3f);
    EXPECT_NEAR(Pivot().z, 0, 1e-3f);
    EXPECT_NEAR(facing(), 1, 1e-4f);
    for (int i = 0; i < 50; ++i)
        Step();
    // After one second of idle steps the aim may lag a little: 0.99 allows about 8 degrees.
    EXPECT_GT(facing(), 0.99f);
}

TEST_F(ExteriorCameraTest, SmallInputsDoNothingAndTheOrbitTurnsFasterNearTheEnds) {
    // Both components lie inside the dead zone, so neither the angle nor the height may change at
    // all, hence the exact comparisons.
    Step({0.05f, -0.05f});
    EXPECT_EQ(rig->radius, 90);
    EXPECT_EQ(rig->heightSemiaxaMare, props.heightSemiaxaMare);
    // Astern, beyond the back focus: the multiplier becomes 4 after the first step.
    Step();
    EXPECT_EQ(rig->inputMultiplier, 4);
    // An input of 1.4 turns the orbit by 1.4 * 0.96 / -14 = -0.096 degrees before the multiplier.
    // That makes -0.384 astern with 4 and -0.144 abeam with 1.5; a positive input lowers the
    // angle.
    const float dy = 1.4f * 0.96f / -14.0f;
    float before = rig->radius;
    Step({0, 1.4f});
    EXPECT_NEAR(rig->radius - before, dy * 4, 1e-4f);
    // Abeam, between the foci: 1.5.
    rig->SetCameraAtStart(0);
    // An idle step runs first, so that the measured step uses the multiplier of the new place and
    // not the one from astern.
    Step();
    EXPECT_EQ(rig->inputMultiplier, 1.5f);
    before = rig->radius;
    Step({0, 1.4f});
    EXPECT_NEAR(rig->radius - before, dy * 1.5f, 1e-4f);
}

TEST_F(ExteriorCameraTest, RaisingTheOrbitStopsAtItsLimit) {
    for (int i = 0; i < 200; ++i)
        Step({30, 0});
    // Both heights rise by the same maximum. Going down, they stop at the values they started
    // with, so the orbit never sinks below its initial height.
    EXPECT_FLOAT_EQ(rig->heightSemiaxaMare, props.heightSemiaxaMare + props.maxRotationsOnX);
    EXPECT_FLOAT_EQ(rig->heightSemiaxaMica, props.heightSemiaxaMica + props.maxRotationsOnX);
    for (int i = 0; i < 400; ++i)
        Step({-30, 0});
    EXPECT_FLOAT_EQ(rig->heightSemiaxaMica, props.heightSemiaxaMica);
}

TEST_F(ExteriorCameraTest, ZoomStopsAtMaxZoomOutAndMaxZoomIn) {
    // Zoom is checked as an offset from the unzoomed half-axis, because the rig starts part of the
    // way into its range. Twenty calls in either direction are enough to run into the stop.
    const float base = kLength / 2 + props.distanceSemiaxaMare;
    for (int i = 0; i < 20; ++i)
        rig->ZoomCamera(1);
    EXPECT_FLOAT_EQ(rig->semiaxaMare - base, props.maxZoomOut);
    EXPECT_FLOAT_EQ(rig->semiaxaMica - (kBeam / 2 + props.distanceSemiaxaMica), props.maxZoomOut);
    for (int i = 0; i < 20; ++i)
        rig->ZoomCamera(-1);
    EXPECT_FLOAT_EQ(rig->semiaxaMare - base, props.maxZoomIn);
}

TEST_F(ExteriorCameraTest, DoubleTapFreezesInputUntilEverythingIsBackAtHundredPerSecond) {
    // Zoom, angle and height are all displaced, and the angle has the furthest to go, so it
    // decides how long the reset takes.
    rig->ZoomCamera(1); // +10 on both half-axes
    rig->radius = 60;   // 30 degrees off
    rig->heightSemiaxaMare += 5;
    rig->ResetCameraPosition(true);
    EXPECT_TRUE(rig->resetPress);
    const float mareDuringReset = rig->semiaxaMare;
    rig->ZoomCamera(1);
    // While the reset runs, zooming must leave the half-axis exactly as it was, and the rotation
    // below must not move the pivot.
    EXPECT_EQ(rig->semiaxaMare, mareDuringReset);
    const Vector3 pivotBefore = rig->rotateAroundTransform->localPosition();
    rig->RotateCamera({0, 30}, &watch->transform());
    EXPECT_EQ(rig->rotateAroundTransform->localPosition(), pivotBefore);
    // 30 degrees at 100 per second: about 0.3 s, and not much less.
    int frames = 0;
    // The frame limit turns a reset that never ends into a failed check instead of a hang.
    while (rig->resetPress && frames < 100) {
        Frames(1, kStep);
        ++frames;
    }
    EXPECT_FALSE(rig->resetPress);
    // 0.3 s at 0.02 s a frame is 15 frames; the upper bound leaves room for rounding and for the
    // frame that arrives.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17);
    // Compared exactly, because the reset has to land on the initial values and not merely close
    // to them.
    EXPECT_EQ(rig->radius, rig->initialRadius);
    EXPECT_EQ(rig->semiaxaMare, rig->initialSemiaxaMare);
    EXPECT_EQ(rig->heightSemiaxaMare, props.heightSemiaxaMare);
    // Afterwards the view glides back astern.
    for (int i = 0; i < 300; ++i)
        Step();
    // The reset restores the angle and the axes first, and the pivot then moves to match them over
    // the following steps, so its place is checked with a loose tolerance.
    EXPECT_NEAR(Pivot().x, 0, 0.5f);
    EXPECT_LT(Pivot().z, -kLength / 2);
}

// ---- bridge and deck ---------------------------------------------------------------------------

TEST_F(RigTest, InteriorCameraStaysWithinItsLimitsAndResetsInHalfASecond) {
    auto* rig = MakeRig<InteriorCamera>("Interior", &ship->transform());
    CameraProperties props;
    Init(rig, props);
    EXPECT_EQ(rig->xVal, props.upLimit);
    rig->RotateCamera({10, 0}, nullptr); // limited to 1.5 a step
    EXPECT_FLOAT_EQ(rig->xVal, props.upLimit + 1.5f);
    // With at most 1.5 a call, 100 calls cover up to 150 degrees, enough to reach the stops.
    // Positive x input raises xVal, so downLimit is the larger number and upLimit the smaller.
    for (int i = 0; i < 100; ++i)
        rig->RotateCamera({7, -9}, nullptr);
    EXPECT_EQ(rig->xVal, props.downLimit);
    EXPECT_EQ(rig->yVal, props.rightLimit);
    for (int i = 0; i < 100; ++i)
        rig->RotateCamera({-7, 9}, nullptr);
    EXPECT_EQ(rig->xVal, props.upLimit);
    EXPECT_EQ(rig->yVal, props.leftLimit);
    rig->ResetCameraPosition(true);
    int frames = 0;
    while (rig->resetPress && frames < 100) {
        Frames(1, kStep);
        ++frames;
    }
    EXPECT_LE(frames, 26); // 0.5 s and the frame that arrives
    // The reset goes to 0 on both axes, not back to upLimit, where the rig began.
    EXPECT_EQ(rig->xVal, 0);
    EXPECT_EQ(rig->yVal, 0);
    EXPECT_LT(Quaternion::Angle(rig->rotateAroundTransform->localRotation(), Quaternion::Identity()), 1e-3f);
}

TEST_F(RigTest, DeckCameraTurnsAllRoundButPitchesWithinItsLimits) {
    auto* rig = MakeRig<ExteriorDeckCamera>("Deck", &ship->transform());
    CameraProperties props;
    Init(rig, props);
    rig->RotateCamera({0, 0}, nullptr);
    // With no input the pivot keeps its identity rotation.
    EXPECT_EQ(rig->rotateAroundTransform->localRotation(), Quaternion::Identity());
    for (int i = 0; i < 100; ++i)
        rig->RotateCamera({5, 3}, nullptr);
    EXPECT_EQ(rig->xVal, props.downLimitDeck);
    // 100 calls of 3 add up to -300: the sign is reversed, and the sum is neither limited nor
    // wrapped. The pitch, in contrast, stops at downLimitDeck.
    EXPECT_FLOAT_EQ(rig->yVal, -300);
    rig->ResetCameraPosition(true);
    // A reset request leaves this rig without a pending reset, unlike the orbit and interior rigs.
    EXPECT_FALSE(rig->resetPress);
}

// ---- drop --------------------------------------------------------------------------------------

TEST_F(RigTest, DropCameraJumpsAheadOnceTheShipIsFarAway) {
    auto* rig = MakeRig<DropCamera>("Drop");
    Init(rig);
    ship->transform().SetEulerAngles({0, 90, 0}); // heading east
    // Places the camera 25 ahead of the watch point and 7 to its left, using the heading set just
    // before.
    rig->Reposition();
    const Vector3 w = watch->transform().position();
    // Left of an east-bound ship is north.
    EXPECT_NEAR(rig->transform().position().x, w.x + 25, 1e-3f);
    EXPECT_NEAR(rig->transform().position().z, w.z + 7, 1e-3f);
    EXPECT_NEAR(rig->transform().position().y, 8, 1e-4f);
    const Vector3 placed = rig->transform().position();
    // At 29 m it waits and watches.
    ship->transform().SetPosition({25 - 29.0f, 0, 7});
    // The watch point is now at (-4, 8, 7) and the camera at (25, 8, 7), so they are exactly 29
    // apart. Follow may turn the camera but not move it.
    rig->Follow({}, {}, 0);
    EXPECT_EQ(rig->transform().position(), placed);
    EXPECT_GT(Vector3::Dot(rig->transform().forward(), (watch->transform().position() - placed).Normalized()), 0.999f);
    // At 31 m it jumps ahead of the ship again.
    ship->transform().SetPosition({placed.x + 31.0f, 0, placed.z});
    // The ship is now at x = 56 and z = 7, so the new place is x = 81 and z = 14.
    rig->Follow({}, {}, 0);
    const Vector3 now = watch->transform().position();
    EXPECT_NEAR(rig->transform().position().x, now.x + 25, 1e-3f);
    EXPECT_NEAR(rig->transform().position().z, now.z + 7, 1e-3f);
    EXPECT_TRUE(rig->IsFixedCamera());
}

// ---- shake -------------------------------------------------------------------------------------

struct ShakeCase {
    // Selects the rig class in the test body and also becomes the suffix of the test's name, so it
    // has to be unique and alphanumeric.
    const char* rig;
    // Greatest distance the shake may move the camera from its resting place.
    float radius;
};

// Combines the ship fixture with a parameter, so each rig kind runs as a test of its own on a
// fresh ship.
class ShakeTest : public RigTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, LastsJustOverFourTenthsAndRestoresThePlace) {
    const ShakeCase& c = GetParam();
    GenericCameraScript* rig = nullptr;
    // Deliberately not zero, so a shake that ended by putting the camera at the pivot's origin
    // would be noticed.
    const Vector3 offset(0.3f, -1.2f, 0.5f);
    std::string name = c.rig;
    if (name == "Exterior") rig = MakeRig<ExteriorCamera>("R", nullptr, offset);
    if (name == "Interior") rig = MakeRig<InteriorCamera>("R", &ship->transform(), offset);
    if (name == "Deck") rig = MakeRig<ExteriorDeckCamera>("R", &ship->transform(), offset);
    if (name == "Fixed") rig = MakeRig<ExteriorFixedCamera>("R", &ship->transform(), offset);
    ASSERT_NE(rig, nullptr);
    Init(rig);
    rig->StartShake();
    float maxOffset = 0;
    int steps = 0;
    bool moved = false;
    while (rig->shakeCamera && steps < 100) {
        // Follow alone advances the shake. No frame runs in this loop, so each call counts the
        // step length left by the fixture's last frame.
        rig->Follow({}, {}, 0);
        ++steps;
        const Vector3 p = rig->myCamera->transform().localPosition();
        // The Follow call that ends the shake also puts the camera back, so offsets are measured
        // only while the shake is still on.
        if (rig->shakeCamera) {
            maxOffset = std::max(maxOffset, Vector3::Distance(p, offset));
            moved |= !(p == offset);
        }
        if (steps == 5) {
            // A restart at the fifth step would also lengthen the run to about 25 steps, beyond
            // the bound below.
            const float t = rig->shakeTime;
            rig->StartShake(); // ignored while one runs
            EXPECT_EQ(rig->shakeTime, t);
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(maxOffset, c.radius + 1e-5f);
    // 20 steps make 0.40 s and 21 make 0.42 s.
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 21);
    EXPECT_EQ(rig->myCamera->transform().localPosition(), offset);
}

INSTANTIATE_TEST_SUITE_P(Rigs, ShakeTest,
                         ::testing::Values(ShakeCase{"Exterior", 1.0f / 20}, ShakeCase{"Interior", 1.0f / 40},
                                           ShakeCase{"Deck", 1.0f / 10}, ShakeCase{"Fixed", 1.0f}),
                         [](const ::testing::TestParamInfo<ShakeCase>& p) { return std::string(p.param.rig); });

} // namespace
} // namespace portolan::testing
