/*
 * Compares the motion of rigid bodies with values worked out in the tests, from drag, forces and
 * gravity to centre of mass, kinematic moves and joints. Several tests repeat the step-by-step
 * integration in double precision, with speed updated first and position advanced by the new
 * speed, because closed formulas for continuous motion would differ by more than the tolerances.
 * Lasting pushes come from a Pusher component, which applies them again in every physics step.
 * Gravity is off unless a test turns it on.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/fixed_joint.h"

namespace portolan::testing {
namespace {

class RigidbodyTest : public PhysicsTest {};

/// Pushes its body every physics step, as the ship's engine does.
class Pusher : public Component {
public:
    std::function<void(Rigidbody&)> push;
    void FixedUpdate() override {
        // The body is dereferenced without a check, so an object with a push set must also carry a
        // Rigidbody.
        if (push) push(*gameObject().GetComponent<Rigidbody>());
    }
};

TEST_F(RigidbodyTest, DragFollowsTheDocumentedLawPerStep) {
    GameObject* go = Ball("Ball", {}, 0.5f);
    Rigidbody* rb = Body(go);
    rb->SetDrag(0.5f);
    rb->SetAngularDrag(1.0f);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    const int steps = 50;
    Steps(steps);
    double v = 10, w = 2, x = 0;
    for (int i = 0; i < steps; ++i) {
        // Drag divides the speed by 1 + drag * dt instead of subtracting from it: the first step
        // gives 10 / 1.01 = 9.901 and moves the ball 0.198 m. After 50 steps the speed is about
        // 6.08.
        v /= 1.0 + 0.5 * kStep;
        w /= 1.0 + 1.0 * kStep;
        x += v * kStep;
    }
    EXPECT_NEAR(rb->velocity().x, v, 1e-4);
    EXPECT_NEAR(rb->angularVelocity().y, w, 1e-4);
    EXPECT_NEAR(go->transform().position().x, x, 1e-3);
}

TEST_F(RigidbodyTest, ForceAtPositionGivesTheExpectedSpeedAndTurn) {
    // A ship-sized box kept upright; a sideways push at the bow turns it to starboard.
    const float mass = 1000, f = 2000, arm = 15, drag = 0.2f, angularDrag = 0.5f;
    const Vector3 size{10, 2, 40};
    GameObject* ship = Box("Ship", {}, size);
    Rigidbody* rb = Body(ship, mass);
    rb->SetDrag(drag);
    rb->SetAngularDrag(angularDrag);
    rb->SetConstraints(FreezeRotationX | FreezeRotationZ);
    // The lambda refers to local values of the test, which is fine because it runs only during
    // Steps below. The arm stays along world z while the ship turns, so the torque is a constant
    // 15 * 2000 = 30000.
    ship->AddComponent<Pusher>()->push = [&](Rigidbody& body) {
        body.AddForceAtPosition({f, 0, 0}, body.worldCenterOfMass() + Vector3(0, 0, arm));
    };
    const int steps = 50;
    Steps(steps);

    // Solid box about its vertical axis: 1000 / 12 * (100 + 1600) is about 141667.
    const double inertia = mass / 12.0 * (size.x * size.x + size.z * size.z);
    EXPECT_NEAR(rb->inertiaTensor().y, inertia, inertia * 1e-4);
    double v = 0, w = 0, x = 0, yaw = 0;
    for (int i = 0; i < steps; ++i) {
        // The push is added before drag is applied: the first step gives 0.04 / 1.004 = 0.0398
        // m/s.
        v = (v + f / mass * kStep) / (1.0 + drag * kStep);
        w = (w + arm * f / inertia * kStep) / (1.0 + angularDrag * kStep);
        x += v * kStep;
        yaw += w * kStep;
    }
    EXPECT_NEAR(rb->velocity().x, v, 1e-4);
    EXPECT_NEAR(rb->angularVelocity().y, w, 1e-5);
    EXPECT_NEAR(ship->transform().position().x, x, 1e-3);
    // The sum is in radians, eulerAngles in degrees.
    EXPECT_NEAR(ship->transform().eulerAngles().y, yaw * 180.0 / 3.14159265358979, 1e-3);
    EXPECT_GT(ship->transform().forward().x, 0.0f); // bow swung toward +x
    EXPECT_NEAR(ship->transform().eulerAngles().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesScaleAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected; // speed after one step from rest, mass 2, push 10
    };
    // Force is 10 / 2 * 0.02 = 0.1 and Acceleration drops the mass, 10 * 0.02 = 0.2. Impulse drops
    // the time, 10 / 2 = 5, and VelocityChange drops both.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        // Starts each mode with an empty scene; otherwise the balls, all created at the origin,
        // would overlap.
        Engine::Reset();
        GameObject* go = Ball("Ball", {}, 0.5f);
        Rigidbody* rb = Body(go, 2);
        rb->AddForce({10, 0, 0}, c.mode);
        rb->AddTorque({0, 0, 10}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << int(c.mode);
        Steps(1); // pushes last one step only
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << int(c.mode);
        EXPECT_GT(rb->angularVelocity().z, 0.0f);
    }
}

TEST_F(RigidbodyTest, GravityFallAndFrozenAxes) {
    GameObject* falling = Ball("Falling", {0, 100, 0}, 0.5f);
    Rigidbody* rb = Body(falling, 1, true);
    GameObject* held = Ball("Held", {10, 100, 0}, 0.5f);
    Rigidbody* heldRb = Body(held, 1, true);
    heldRb->SetConstraints(FreezePositionY);
    const int n = 25;
    Steps(n);
    EXPECT_NEAR(rb->velocity().y, -9.81f * n * kStep, 1e-4f);
    // The sum 1 + 2 + ... + n appears because each step moves by the speed just updated. For 25
    // steps the drop is 1.275 m, while g * t * t / 2 would give 1.226 m and miss the tolerance.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 9.81f * kStep * kStep * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(held->transform().position().y, 100.0f, 1e-5f);
}

TEST_F(RigidbodyTest, CentreOfMassDecidesTheTurn) {
    GameObject* go = Box("Box", {}, {2, 2, 2});
    Rigidbody* rb = Body(go);
    rb->SetCenterOfMass({0, 0, 1});
    EXPECT_NEAR(rb->worldCenterOfMass().z, 1.0f, 1e-6f);
    // A force through the centre of mass has no lever arm, so it must cause no spin.
    rb->AddForceAtPosition({1, 0, 0}, rb->worldCenterOfMass());
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 0.0f, 1e-6f);
    // Pushed at the object's origin, 1 m behind the centre of mass: it yaws the other way.
    rb->AddForceAtPosition({1, 0, 0}, go->transform().position());
    Steps(1);
    const float inertia = 1.0f / 12.0f * (4 + 4);
    // The arm is -1 m, so one step gives -0.02 / 0.667 = -0.03 rad/s. The inertia is that of the
    // box about its middle, unchanged by the shifted centre of mass.
    EXPECT_NEAR(rb->angularVelocity().y, -kStep / inertia, 1e-4f);
    // At the centre of mass the spin adds nothing to the point's velocity.
    EXPECT_NEAR(rb->GetPointVelocity(rb->worldCenterOfMass()).x, rb->velocity().x, 1e-6f);
}

TEST_F(RigidbodyTest, CompoundBodyWeighsItsPartsByVolume) {
    GameObject* root = GameObject::Create("Barge");
    Rigidbody* rb = Body(root);
    Box("Small", {-2, 0, 0}, {1, 1, 1}, 0, &root->transform());
    Box("Large", {2, 0, 0}, {2, 2, 2}, 0, &root->transform());
    Steps(1);
    // The volumes are 1 and 8, so the centre lies at (-2 + 16) / 9 = 1.556, close to the larger
    // box.
    EXPECT_NEAR(rb->centerOfMass().x, (-2.0f * 1 + 2.0f * 8) / 9.0f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, MovedByCodeKeepsVelocityAndKinematicMoveSweeps) {
    GameObject* go = Ball("Ball", {}, 0.5f);
    Rigidbody* rb = Body(go);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    go->transform().SetPosition({100, 0, 0});
    go->transform().SetEulerAngles({0, 45, 0});
    Steps(1);
    // The step continues from the new place, adding 1 m/s * 0.02 s. The velocity is in world
    // space, so the 45 degree turn does not redirect it.
    EXPECT_NEAR(go->transform().position().x, 100.0f + kStep, 1e-4f);
    EXPECT_NEAR(go->transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);

    GameObject* gate = Box("Gate", {0, 0, 50}, {1, 1, 1});
    Rigidbody* gateRb = Body(gate);
    gateRb->SetIsKinematic(true);
    Steps(1);
    gateRb->MovePosition({1, 0, 50});
    EXPECT_NEAR(gate->transform().position().x, 0.0f, 1e-6f); // takes effect at the step
    Steps(1);
    EXPECT_NEAR(gate->transform().position().x, 1.0f, 1e-5f);
    // Covering 1 m within one step means a speed of 1 / 0.02 = 50 m/s.
    EXPECT_NEAR(gateRb->velocity().x, 1.0f / kStep, 1e-2f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesWhatIsInItsWay) {
    GameObject* pusher = Box("Pusher", {0, 0, 0}, {2, 2, 2});
    Rigidbody* pusherRb = Body(pusher);
    pusherRb->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {2.5f, 0, 0}, {1, 1, 1});
    Rigidbody* crateRb = Body(crate, 1);
    pusher->AddComponent<Pusher>()->push = [](Rigidbody& body) {
        // Advances 0.04 m per step, which is 2 m/s.
        body.MovePosition(body.position() + Vector3(2.0f * kStep, 0, 0));
    };
    Steps(50);
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-3f);
    // The gap of 1 m closes after about 25 steps. With the face at 3 the crate's centre belongs at
    // 3.5 or beyond; the bound allows 0.1 m of overlap.
    EXPECT_GT(crate->transform().position().x, 3.4f); // shoved ahead of the moving face at x = 3
    EXPECT_GT(crateRb->velocity().x, 1.0f);
}

TEST_F(RigidbodyTest, FixedJointHoldsBodiesTogether) {
    GameObject* tug = Ball("Tug", {0, 0, 0}, 0.5f);
    Rigidbody* tugRb = Body(tug);
    GameObject* barge = Ball("Barge", {0, 0, 3}, 0.5f);
    Body(barge);
    barge->AddComponent<FixedJoint>()->SetConnectedBody(tugRb);
    // Only the tug is pushed, so any movement of the barge has to come through the joint.
    tug->AddComponent<Pusher>()->push = [](Rigidbody& body) { body.AddForce({2, 0, 0}); };
    Steps(50);
    Vector3 a = tug->transform().position(), b = barge->transform().position();
    EXPECT_NEAR(Vector3::Distance(a, b), 3.0f, 0.02f);
    // The pair moves as one body of 2 kg: its middle travels 0.5 m in 1 s while it turns about it.
    EXPECT_NEAR((a.x + b.x) * 0.5f, 0.5f, 0.02f);
    EXPECT_GT(b.x, 0.01f);
    EXPECT_LT(Quaternion::Angle(tug->transform().rotation(), barge->transform().rotation()), 0.5f);
    // The push acts at one end of the pair, so it must also turn, with both bodies keeping the
    // same rotation.
    EXPECT_GT(Quaternion::Angle(tug->transform().rotation(), Quaternion::Identity()), 5.0f);
}

TEST_F(RigidbodyTest, BadValuesAreLoggedAndIgnored) {
    LogCapture log;
    GameObject* go = Ball("Ball", {}, 0.5f);
    Rigidbody* rb = Body(go, 3);
    rb->SetMass(-1);
    rb->SetDrag(NAN);
    rb->AddForce({NAN, 0, 0});
    Steps(2);
    // Rejected values leave the earlier ones in place: mass stays 3 and drag stays at its default
    // of 0.
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->drag(), 0.0f);
    // An exact comparison works because, with gravity off, the rejected force was the only push.
    EXPECT_EQ(rb->velocity(), Vector3::Zero());
    EXPECT_TRUE(log.Contains("mass must be positive"));
    EXPECT_TRUE(log.Contains("non-finite force"));
}

} // namespace
} // namespace portolan::testing
