/*
 * Checks how a camera converts world points to screen pixels and back, and which camera
 * Camera::main() picks; the expected pixels are those of a 1280 by 720 view.
 */
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace portolan {
namespace {

using testing::RenderTest;

class CameraTest : public RenderTest {};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
    Camera* cam = MakeCamera({3, 5, -10}, {0, 0, 20});
    cam->fieldOfView = 50;
    const Vector3 points[] = {{0, 0, 20}, {10, 3, 40}, {-7, -2, 5}, {3, 5, 200}, {40, 10, 60}};
    for (const Vector3& p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        // The z of s carries the point's depth, without which a pixel would stand for a whole line
        // of world points.
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_NEAR(back.z, p.z, 1e-2f);
        // The ray through the screen point passes through the world point.
        Ray ray = cam->ScreenPointToRay(s);
        Vector3 toPoint = p - ray.origin;
        EXPECT_NEAR(Vector3::Angle(ray.direction, toPoint), 0.0f, 0.05f);
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheLeftHandedView) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 10});
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 360, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640) << "+x is to the right";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360) << "+y is up, origin bottom-left";
    // Top edge of the view at the vertical field of view.
    float half = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    // tan 30° times 10 is about 5.77, half the height seen at distance 10 with a 60 degree field
    // of view, so the point lands on the top edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, half, 10}).y, 720, 0.05f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({}, {0, 0, 1}, "A");
    Camera* b = MakeCamera({}, {0, 0, 1}, "B");
    a->depth = 5;
    b->depth = 1;
    // Neither camera is tagged yet, so the lower depth wins: 1 before 5, although A was created
    // first.
    EXPECT_EQ(Camera::main(), b);
    a->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->gameObject().SetActive(false);
    // An inactive camera is passed over even when it is tagged.
    EXPECT_EQ(Camera::main(), b);
}

} // namespace
} // namespace portolan
