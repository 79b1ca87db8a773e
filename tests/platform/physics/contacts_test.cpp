/*
 * Drives bodies into triggers, boxes and a height field and checks which enter and exit callbacks
 * arrive, how often and with what data. A test builds its objects, attaches ContactRecorder
 * components, advances the simulation with Steps and then reads the recorded lines and Collision
 * records. Callbacks are delivered while stepping, so a change made by the test shows up in a log
 * only after a further step. Recorders belong to their game objects, so the tests that destroy
 * objects read only the log of the survivor.
 */
#include "physics_fixture.h"
#include "platform/physics/height_field_collider.h"

namespace portolan::testing {
namespace {

class ContactsTest : public PhysicsTest {
protected:
    // Static ground whose top face is y = 0.
    GameObject* Ground(int layer = 0) { return Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, layer); }
};

TEST_F(ContactsTest, BallThroughTriggerEntersAndExitsOnceEach) {
    GameObject* volume = Box("Cloud", {0, 0, 10}, {4, 4, 4});
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* volumeLog = volume->AddComponent<ContactRecorder>();
    // The ball's collider sits on a child: the body's object hears the trigger as well.
    GameObject* ball = GameObject::Create("Ball");
    Rigidbody* rb = Body(ball);
    // Body leaves gravity off, so the ball flies straight along z at 0.2 m per step. The volume
    // spans z = 8 to 12 and the ball has radius 0.5, so they overlap while its centre is between
    // 7.5 and 12.5.
    rb->SetVelocity({0, 0, 10});
    GameObject* hull = Ball("Hull", {}, 0.5f);
    hull->transform().SetParent(&ball->transform(), false);
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    auto* hullLog = hull->AddComponent<ContactRecorder>();

    Steps(50); // t = 1 s: the ball is in the middle of the volume
    // The volume is told the name of the collider that entered, Hull, not that of the object
    // carrying the body.
    EXPECT_EQ(volumeLog->lines, (std::vector<std::string>{"TriggerEnter Hull"}));
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"TriggerEnter Cloud"}));
    Steps(100);
    EXPECT_EQ(volumeLog->lines, (std::vector<std::string>{"TriggerEnter Hull", "TriggerExit Hull"}));
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"TriggerEnter Cloud", "TriggerExit Cloud"}));
    EXPECT_EQ(hullLog->lines, ballLog->lines);
    // 150 steps of 0.02 s at 10 m/s make exactly 30 m.
    EXPECT_NEAR(ball->transform().position().z, 30.0f, 1e-3f); // a trigger does not slow anything down
}

TEST_F(ContactsTest, TriggerDisabledWhileOccupiedReportsExitThenEnterAgain) {
    GameObject* volume = Box("Berth", {0, 0, 0}, {10, 4, 10});
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ship = Ball("Ship", {0, 0, 0}, 1);
    Body(ship)->SetIsKinematic(true);
    auto* shipLog = ship->AddComponent<ContactRecorder>();
    // The ship starts inside the volume; an overlap that exists from the beginning still counts as
    // an enter.
    Steps(2);
    ASSERT_EQ(shipLog->Count("TriggerEnter"), 1);
    volume->SetActive(false);
    Steps(1);
    EXPECT_EQ(shipLog->Count("TriggerExit"), 1);
    volume->SetActive(true);
    Steps(2);
    EXPECT_EQ(shipLog->Count("TriggerEnter"), 2);
    // Reactivating the volume must produce a new enter without a second exit.
    EXPECT_EQ(shipLog->Count("TriggerExit"), 1);
    // A pooled cloud is moved elsewhere by code: the ship is no longer inside it.
    volume->transform().SetPosition({500, 0, 0});
    Steps(1);
    EXPECT_EQ(shipLog->Count("TriggerExit"), 2);
}

TEST_F(ContactsTest, ShipRunsAgroundOnTheHeightField) {
    // Sea floor at -10 m rising to a beach at +10 m from x = 40 on.
    GameObject* land = GameObject::Create("Land");
    land->SetLayer(Physics::NameToLayer("Map"));
    land->transform().SetPosition({-100, 0, -100});
    std::vector<float> heights;
    // Samples are stored row by row with x running fastest. Column 14 lies at world x = -100 + 140
    // = 40 and column 15 at 50, so the floor climbs 20 m over that one cell and crosses y = 0 at x
    // = 45.
    for (int z = 0; z < 21; ++z)
        for (int x = 0; x < 21; ++x)
            heights.push_back(x >= 15 ? 10.0f : -10.0f);
    ASSERT_TRUE(land->AddComponent<HeightFieldCollider>()->SetHeights(21, 21, heights, 10));
    GameObject* ship = Box("Ship", {20, 0, 0}, {10, 4, 30});
    Rigidbody* rb = Body(ship, 2000);
    // Height, pitch and roll are locked so the hull can neither ride up the slope nor tip over it;
    // yaw stays free.
    rb->SetConstraints(FreezePositionY | FreezeRotationX | FreezeRotationZ);
    rb->SetVelocity({5, 0, 0});
    auto* log = ship->AddComponent<ContactRecorder>();
    // Six seconds at 5 m/s would carry the ship from x = 20 to 50 if nothing stopped it. Its keel
    // is at y = -2, a depth the slope reaches at x = 44, and the bow is 5 m ahead of the centre,
    // so it should stop near x = 39.
    Steps(300);
    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& c = log->collisions[0];
    EXPECT_EQ(c.gameObject->layer(), Physics::NameToLayer("Map"));
    EXPECT_NEAR(c.relativeVelocity.Magnitude(), 5.0f, 1e-3f);
    EXPECT_LT(ship->transform().position().x, 42.0f); // bow held where the shore reaches the waterline
    // The shore rises 2 m per metre, so its normal is about (-0.89, 0.45, 0), pointing back at the
    // ship.
    EXPECT_LT(c.GetContact(0).normal.x, -0.5f);
}

TEST_F(ContactsTest, CollisionReportsImpactSpeedAndFirstContactPoint) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    // The gap to the ground is 5.53 - 0.5 = 5.03 m, or 25.15 steps at 0.2 m each, so the impact
    // falls inside a step rather than on its boundary.
    GameObject* ball = Ball("Ball", {0.3f, 5.53f, -0.2f}, 0.5f);
    Rigidbody* rb = Body(ball);
    rb->SetVelocity({0, -10, 0});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Steps(40);

    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& c = ballLog->collisions[0];
    EXPECT_EQ(c.gameObject.Get(), ground);
    // The ground has a collider but no Rigidbody, so the reference is empty.
    EXPECT_FALSE(c.rigidbody);
    // The speed before the contact was resolved, not the resting speed after it.
    EXPECT_NEAR(c.relativeVelocity.y, 10.0f, 1e-3f);
    EXPECT_NEAR(c.relativeVelocity.x, 0.0f, 1e-3f);
    ASSERT_GE(c.contactCount(), 1);
    ContactPoint first = c.GetContact(0);
    EXPECT_NEAR(first.point.x, 0.3f, 0.02f);
    EXPECT_NEAR(first.point.z, -0.2f, 0.02f);
    // The tolerance equals the distance the ball covers in one step at impact speed.
    EXPECT_NEAR(first.point.y, 0.0f, 0.2f);
    EXPECT_NEAR(first.normal.y, 1.0f, 1e-3f); // from the ground toward the ball
    EXPECT_EQ(first.otherCollider.Get(), ground->GetComponent<Collider>());
    EXPECT_LT(rb->velocity().Magnitude(), 0.5f);

    // Both sides record the same impact, each from its own point of view, so the velocity and the
    // normal change sign.
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(groundLog->collisions[0].gameObject.Get(), ball);
    EXPECT_EQ(groundLog->collisions[0].rigidbody.Get(), rb);
    EXPECT_NEAR(groundLog->collisions[0].relativeVelocity.y, -10.0f, 1e-3f);
    EXPECT_NEAR(groundLog->collisions[0].GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactsTest, RestingBodyEntersOnceAndExitsWhenLifted) {
    Ground();
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    Body(crate, 5, true);
    auto* log = crate->AddComponent<ContactRecorder>();
    // Four seconds are ample for the 1.5 m drop; the long rest afterwards must not repeat the
    // enter.
    Steps(200);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"CollisionEnter Ground"}));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    // Moving the transform directly skips any gradual separation, yet the next step must still
    // notice that the contact has ended.
    crate->transform().SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"CollisionEnter Ground", "CollisionExit Ground"}));
}

TEST_F(ContactsTest, IgnoredLayerPairsPassThrough) {
    const int map = Physics::NameToLayer("Map"), bot = Physics::NameToLayer("Bot");
    Ground(map);
    GameObject* ball = Ball("Ball", {0, 2, 0}, 0.5f, bot);
    Body(ball, 1, true);
    auto* log = ball->AddComponent<ContactRecorder>();
    Physics::IgnoreLayerCollision(map, bot);
    // The arguments are swapped on purpose of symmetry: a pair ignored as (map, bot) is also
    // ignored as (bot, map).
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bot, map));
    Steps(50);
    // One second of stepped gravity is a fall of about 5 m, from y = 2 to about -3, well below the
    // ground box.
    EXPECT_LT(ball->transform().position().y, -2.0f);
    EXPECT_TRUE(log->lines.empty());

    Physics::IgnoreLayerCollision(map, bot, false);
    // A new ball is dropped at x = 5 because the first one is already underneath the ground.
    GameObject* second = Ball("Second", {5, 2, 0}, 0.5f, bot);
    Body(second, 1, true);
    Steps(50);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, DestroyingItselfInsideItsCollisionCallbackIsSafe) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        // Clears the previous pass, so its ground and recorders cannot affect this one.
        Engine::Reset();
        GameObject* ground = Ground();
        auto* groundLog = ground->AddComponent<ContactRecorder>();
        GameObject* ball = Ball("Ball", {0, 1, 0}, 0.5f);
        Body(ball)->SetVelocity({0, -10, 0});
        auto* first = ball->AddComponent<ContactRecorder>();
        auto* second = ball->AddComponent<ContactRecorder>();
        // This recorder was added before the second one, so its hook runs first and the second
        // hook must then be skipped.
        first->onCollision = [immediate](ContactRecorder& self, const Collision&) {
            if (immediate)
                DestroyImmediate(&self.gameObject());
            else
                Destroy(&self.gameObject());
        };
        bool secondCalled = false;
        second->onCollision = [&secondCalled](ContactRecorder&, const Collision&) { secondCalled = true; };
        // The raw ball pointer dangles once the object is gone; a Ref can still be tested and
        // turns false.
        Ref<GameObject> ballRef(ball);
        Steps(10);
        EXPECT_FALSE(ballRef);
        // A deferred destroy leaves the ball for the ground's callback; an immediate one leaves it
        // only if the ground happened to hear first.
        if (immediate)
            EXPECT_LE(groundLog->collisions.size(), 1u);
        else
            EXPECT_EQ(groundLog->collisions.size(), 1u);
        // The hooks after the one that destroyed the object are not called.
        EXPECT_FALSE(secondCalled);
        Steps(10);
        RaycastHit hit;
        // The ray passes through the spot where the ball struck, so hitting the ground shows that
        // no collider of the ball was left behind.
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit));
        EXPECT_EQ(&hit.collider->gameObject(), ground);
    }
}

TEST_F(ContactsTest, DestroyingTheOtherObjectInsideACallbackIsSafe) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    GameObject* ball = Ball("Ball", {0, 1, 0}, 0.5f);
    Body(ball)->SetVelocity({0, -10, 0});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    groundLog->onCollision = [](ContactRecorder&, const Collision& c) {
        // The reference is tested first because it can be empty if the other object is already
        // gone.
        if (c.gameObject) DestroyImmediate(c.gameObject.Get());
    };
    Steps(10);
    EXPECT_EQ(groundLog->collisions.size(), 1u);
    (void)ballLog; // gone with its object; nothing may touch it
    Steps(5);
    // The probe's lowest point is y = 0.1, clear of the ground, so only a leftover ball collider
    // could make it report a hit.
    EXPECT_FALSE(Physics::CheckSphere({0, 0.5f, 0}, 0.4f));
}

} // namespace
} // namespace portolan::testing
