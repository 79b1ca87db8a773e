/*
 * Pins down the conventions of transforms: the order and sign of rotations, what parenting does to
 * world and local values, child order and lookup by path. The tests build small hierarchies with
 * simple angles and scales, so the expected vectors can be worked out by hand. Without rotation,
 * forward is +z, right is +x and up is +y.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

class TransformTest : public EngineTest {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYAndReadBackInRange) {
    Transform& t = GameObject::Create("t")->transform();
    t.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0}); // positive yaw turns north toward east
    t.SetLocalEulerAngles({90, 0, 0});
    ExpectNear(t.forward(), {0, -1, 0}); // positive pitch tips the bow down
    t.SetLocalEulerAngles({0, 0, 90});
    ExpectNear(t.right(), {0, 1, 0});
    // Order: roll first, then pitch, then yaw.
    t.SetLocalEulerAngles({30, 45, 60});
    // In a quaternion product the right factor acts first: 60 degrees of roll, then 30 of pitch,
    // then 45 of yaw.
    Quaternion expected = Quaternion::AngleAxis(45, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                          Quaternion::AngleAxis(60, Vector3::Forward());
    EXPECT_NEAR(Quaternion::Angle(t.localRotation(), expected), 0.0f, 0.05f);
    ExpectNear(t.localEulerAngles(), {30, 45, 60});
    // Angles read back between 0 and 360: -10 + 360 = 350, -90 + 360 = 270 and 370 - 360 = 10.
    t.SetLocalEulerAngles({-10, -90, 370});
    ExpectNear(t.localEulerAngles(), {350, 270, 10});
}

TEST_F(TransformTest, ParentingKeepsOrResetsTheWorldPlacement) {
    Transform& parent = GameObject::Create("parent")->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});

    Transform& kept = GameObject::Create("kept")->transform();
    kept.SetPosition({10, 0, 5});
    kept.SetParent(&parent, true);
    ExpectNear(kept.position(), {10, 0, 5});
    // The world offset (0, 0, 5) points to the left of a parent facing east, so it is (-5, 0, 0)
    // along the parent's axes and half that after dividing by the scale of 2.
    ExpectNear(kept.localPosition(), {-2.5f, 0, 0});
    ExpectNear(kept.lossyScale(), {1, 1, 1});
    EXPECT_NEAR(kept.eulerAngles().y, 0.0f, 0.05f);

    Transform& placed = GameObject::Create("placed")->transform();
    placed.SetLocalPosition({0, 0, 1});
    placed.SetParent(&parent, false);
    ExpectNear(placed.localPosition(), {0, 0, 1});
    ExpectNear(placed.position(), {12, 0, 0}); // one metre ahead of a parent facing east, scaled by 2
    ExpectNear(parent.InverseTransformPoint(placed.position()), {0, 0, 1});
    // A direction keeps its length: the parent's scale of 2 has no effect here.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST_F(TransformTest, ChildOrderAndSiblingIndex) {
    Transform& root = GameObject::Create("root")->transform();
    Transform& a = GameObject::Create("a", &root)->transform();
    Transform& b = GameObject::Create("b", &root)->transform();
    Transform& c = GameObject::Create("c", &root)->transform();
    EXPECT_EQ(root.GetChild(0), &a);
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    // The order is now c, a, b.
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    EXPECT_EQ(root.Find("b"), &b);
    GameObject::Create("deep", &b);
    EXPECT_EQ(root.Find("b/deep")->name(), "deep");
    EXPECT_EQ(GameObject::Find("root/b/deep")->name(), "deep");
    LogCapture log;
    EXPECT_EQ(root.GetChild(7), nullptr);
    EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(TransformTest, RefusesCyclesAndLooksAtTargets) {
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b", &a)->transform();
    LogCapture log;
    // b is already a child of a, so this would close a loop; the call is refused with a log
    // message and a stays a root.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot parent"));

    Transform& eye = GameObject::Create("eye")->transform();
    eye.LookAt(Vector3{-5, 0, 0});
    ExpectNear(eye.forward(), {-1, 0, 0});
    EXPECT_NEAR(eye.eulerAngles().y, 270.0f, 0.05f);
    // The pivot is the eye's own position, so it turns on the spot: 270 + 90 = 360, which is north
    // again.
    eye.RotateAround(Vector3{0, 0, 0}, Vector3::Up(), 90);
    ExpectNear(eye.forward(), {0, 0, 1});
}
