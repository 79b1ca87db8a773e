/*
 * Checks that the sea's look reaches the material it is drawn with, that its mesh has the size
 * asked for, and that lamps and sun follow separate hours. The sea tests create a sea in a freshly
 * reset engine and read the results from its components.
 */
#include <gtest/gtest.h>

#include "environment/day_night.h"
#include "environment/sea_and_sky.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace portolan {
namespace {

// The engine is reset on both sides of a test, so seas left by one are gone before the next.
class SeaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetConsoleEnabled(true);
    }
};

TEST_F(SeaTest, TheSeaDrawsWithTheMaterialItsLookDrives) {
    Sea* sea = Sea::Create(11.0f);
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->gameObject().name(), "Water");
    auto* renderer = sea->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), sea->material()) << "one material, the one the look sets";
    EXPECT_EQ(sea->material()->GetColor("_Color"), SeaLook::ForHour(11.0f).color);

    // What the weather will do: a darker, rougher sea.
    SeaLook storm = sea->look();
    storm.color = Color(0.1f, 0.12f, 0.14f);
    storm.horizonColor = Color(0.3f, 0.32f, 0.35f);
    storm.waveHeight = 1.2f;
    sea->SetLook(storm);
    EXPECT_EQ(sea->material()->GetColor("_Color"), storm.color);
    EXPECT_EQ(sea->material()->GetColor("_HorizonColor"), storm.horizonColor);
    EXPECT_FLOAT_EQ(sea->material()->GetFloat("_WaveHeight"), 1.2f);
    EXPECT_EQ(sea->look().waveHeight, 1.2f);
}

TEST_F(SeaTest, SurfaceReachesItsHalfSize) {
    for (float half : {Sea::kHalfSize, 6500.0f}) {
        Sea* sea = Sea::Create(11.0f, half);
        // The mesh spans -half to +half, so one corner's x and the opposite corner's z reveal a
        // wrong scale or an off-centre surface.
        const auto& mesh = sea->gameObject().GetComponent<MeshFilter>()->mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_NEAR(mesh->bounds().max().x, half, 1.0f);
        EXPECT_NEAR(mesh->bounds().min().z, -half, 1.0f);
    }
}

TEST(DayNight, LightsAndSkyKeepTheirOwnHours) {
    struct Case {
        float hour;
        bool lights, sunDown;
    } cases[] = {
        {12.0f, false, false}, {20.0f, false, false}, {20.25f, true, false}, {21.0f, true, true},
        {0.0f, true, true},    {5.5f, true, false},   {6.0f, true, false},   {7.0f, false, false},
    };
    // At 20.25 the lights are on with the sun still up, and at 5.5 the sun is up again while they
    // still burn; one shared threshold could not satisfy both columns.
    for (const Case& c : cases) {
        EXPECT_EQ(IsNightHour(c.hour), c.lights) << c.hour;
        EXPECT_EQ(IsSunDown(c.hour), c.sunDown) << c.hour;
    }
    EXPECT_NE(SeaLook::ForHour(12.0f).color, SeaLook::ForHour(22.0f).color);
    EXPECT_EQ(SeaLook::ForHour(6.0f).color, SeaLook::ForHour(12.0f).color) << "dawn at six is still the day's sea";
}

} // namespace
} // namespace portolan
