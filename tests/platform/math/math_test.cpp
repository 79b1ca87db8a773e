/*
 * Checks the scalar, quaternion, matrix and colour helpers with plain tests that need no engine or
 * scene. Angles are in degrees, +z is forward, and a positive yaw turns clockwise seen from above.
 * Expected values come from hand arithmetic or from a round trip.
 */
#include <gtest/gtest.h>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"

using namespace portolan;

TEST(MathfTest, ScalarHelpers) {
    struct Case {
        float current, target, expected;
    };
    // The result is the shortest signed turn: 350 - 10 = 340 wraps to -20. Opposite headings come
    // out as +180 whether the target is 180 or -180, so -180 itself is not returned.
    for (auto c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, -180, 180}, Case{90, 90, 0}})
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.expected) << c.current << "->" << c.target;
    // Wraps into [0, 360) even for negative input, where fmod would keep the sign and give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A full step would reach 12; the move stops at the target instead of passing it.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10) << "Lerp clamps t";
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
}

TEST(QuaternionTest, LookRotationSlerpAndAngles) {
    Quaternion east = Quaternion::LookRotation({1, 0, 0});
    Vector3 f = east * Vector3::Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(Quaternion::Angle(east, Quaternion::Euler(0, 90, 0)), 0, 0.05);
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), east, 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45, 0.05);
    EXPECT_NEAR(Quaternion::Slerp(Quaternion::Identity(), east, 3.0f).EulerAngles().y, 90, 0.05) << "clamped";
    // The third argument is the largest turn in degrees, so only 30 of the 90 are covered.
    Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), east, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), step), 30, 0.05);
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-3) << "clockwise from above is positive";
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90, 1e-3);
    Quaternion q = Quaternion::FromToRotation({0, 0, 1}, {0, 1, 0});
    Vector3 up = q * Vector3::Forward();
    EXPECT_NEAR(up.y, 1, 1e-5);
}

TEST(MatrixTest, TrsInverseAndProjection) {
    // Unequal scale factors matter here: with them, transposing the rotation part would not be a
    // correct inverse.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 7};
    Vector3 back = m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_NEAR(back.z, p.z, 1e-4);
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    // MultiplyPoint divides by w, so depth runs from -1 at the near plane to 1 at the far plane,
    // with the view along +z.
    Vector3 nearCentre = proj.MultiplyPoint({0, 0, 0.3f});
    Vector3 farCentre = proj.MultiplyPoint({0, 0, 1000});
    EXPECT_NEAR(nearCentre.z, -1, 1e-4);
    EXPECT_NEAR(farCentre.z, 1, 1e-3);
}

TEST(ColorTest, HtmlParsing) {
    Color c;
    ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1);
    // Eight digits put alpha last: hex 80 is 128, hence 128 / 255.
    ASSERT_TRUE(Color::TryParseHtml("#00000080", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    for (const char* bad : {"FF8000", "#FF80", "#GG0000", "", "#FF80001"})
        EXPECT_FALSE(Color::TryParseHtml(bad, c)) << bad;
}
