/*
 * Checks how the sea surface is picked for a quality level, moved, tinted and roughened by the
 * weather, and how its mesh is built. The fixture makes a light, a ship and a manager; a test
 * loads a surface through the manager, changes the hour, the weather or the ship, and reads the
 * result from the plane's transform and material. The low surface is driven by calls on the
 * manager, while the finer ones work through their own component as frames run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "environment/day_time_light_properties.h"
#include "environment/water_manager.h"
#include "environment/weather_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace portolan::testing {
namespace {

class Water : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEnvironmentTemplates();
        GameObject* lightObject = GameObject::Create("Light");
        light = lightObject->AddComponent<DayTimeLightProperties>();
        light->UseDefaultLook();
        light->Initialize(12, 1, QualityLevel::High);
        ship = GameObject::Create("Ship");
        manager = GameObject::Create("Level")->AddComponent<WaterManager>();
    }
    // LoadWater must have run first, since the pointer is followed without a check. This is the
    // shared material, so a test can plant a colour here as well as read one.
    Material& WaterMaterial() const { return *manager->waterMaterial->sharedMaterial(); }

    DayTimeLightProperties* light = nullptr;
    GameObject* ship = nullptr;
    WaterManager* manager = nullptr;
};

TEST_F(Water, EachQualityLoadsItsOwnSurface) {
    for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        manager->LoadWater(q, light);
        ASSERT_TRUE(manager->waterPlane) << ToString(q);
        EXPECT_EQ(manager->waterPlane->name(), "Water_" + std::string(ToString(q)));
        // The two flags and the WaterPlane component exclude each other, so a surface is moved
        // either by the manager or by itself, not by both.
        EXPECT_EQ(manager->updateWaterPosition, q == QualityLevel::Low);
        EXPECT_EQ(manager->updateWaterHorizonColor, q == QualityLevel::Low);
        EXPECT_EQ(manager->waterPlane->GetComponent<WaterPlane>() != nullptr, q != QualityLevel::Low)
            << "the finer surfaces follow the ship by themselves";
        Frames(1);
    }
}

TEST_F(Water, OnlyTheLowSurfaceIsMovedAndTintedByTheManager) {
    for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium}) {
        manager->LoadWater(q, light);
        manager->SetWaterPosition({10, 5, 20});
        EXPECT_EQ(manager->waterPlane->transform().position(), Vector3(10, 0, 20)) << "always, at sea level";
        // Magenta is a marker: it has to be overwritten on the low surface and survive on the
        // medium one.
        WaterMaterial().SetColor("_HorizonColor", Color(1, 0, 1));
        light->SetDayTime(19, 1);
        // No frame runs before the checks, so a change can come from this call alone.
        manager->UpdateWater({300, 0, -40});
        const Vector3 at = manager->waterPlane->transform().position();
        if (q == QualityLevel::Low) {
            EXPECT_EQ(at, Vector3(300, 0, -40));
            EXPECT_EQ(WaterMaterial().GetColor("_HorizonColor"), light->GetWaterHorizonColor(19));
        } else {
            EXPECT_EQ(at, Vector3(10, 0, 20));
            EXPECT_EQ(WaterMaterial().GetColor("_HorizonColor"), Color(1, 0, 1));
        }
        Frames(1);
    }
}

TEST_F(Water, TheFinerSeaFollowsTheShipAndGrowsDarkAndRoughInRain) {
    manager->LoadWater(QualityLevel::High, light);
    manager->SetShip(&ship->transform());
    // Moved after SetShip, so the sea must read the transform anew rather than keep a copy; the
    // height of 3 is dropped.
    ship->transform().SetPosition({120, 3, -75});
    light->SetDayTime(12, 1);
    Frames(1);
    EXPECT_EQ(manager->waterPlane->transform().position(), Vector3(120, 0, -75));
    const float calmWaves = WaterMaterial().GetFloat("_WaveHeight");
    const Color calm = WaterMaterial().GetColor("_Color");
    EXPECT_EQ(WaterMaterial().GetColor("_HorizonColor"), light->GetFogColor(12, 1)) << "it fades into the fog";

    // The second value is the distance from the storm: 1 is clear, 0 full rain.
    light->SetDayTime(12, 0);
    Frames(1);
    EXPECT_GT(WaterMaterial().GetFloat("_WaveHeight"), 2 * calmWaves);
    EXPECT_LT(WaterMaterial().GetFloat("_Glossiness"), 0.2f) << "no sun glints through the rain";
    const Color storm = WaterMaterial().GetColor("_Color");
    EXPECT_LT(storm.b, calm.b);
    EXPECT_EQ(WaterMaterial().GetColor("_HorizonColor"), light->GetFogColor(12, 0));

    // Clear again, so the darkness comes from the hour alone.
    light->SetDayTime(23, 1);
    Frames(1);
    EXPECT_LT(WaterMaterial().GetColor("_Color").b, calm.b / 3) << "a dark sea at night";

    manager->ShowWaterPlane(false);
    EXPECT_FALSE(manager->waterPlane->activeSelf());
    manager->ShowWaterPlane(true);
    EXPECT_TRUE(manager->waterPlane->activeSelf());
}

// The sea's grid is drawn with back faces culled and its waves left out where its cells are too
// coarse for them: every triangle must face up, and no cell be larger than its corners say.
TEST(SeaMesh, FacesUpReachesItsRimAndKnowsItsCellSizes) {
    for (int segments : {32, 48}) {
        auto mesh = BuildSeaMesh(2600, segments);
        ASSERT_TRUE(mesh->IsValid());
        float farthest = 0;
        for (const Vector3& v : mesh->vertices) {
            EXPECT_EQ(v.y, 0);
            farthest = std::max(farthest, std::sqrt(v.x * v.x + v.z * v.z));
        }
        EXPECT_NEAR(farthest, 2600, 0.01f) << segments;
        EXPECT_LE(mesh->uv[0].x, 1.0f) << "a metre at the centre, where the eye is";
        int wrong = 0, oversized = 0;
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const uint32_t c[3] = {mesh->indices[t], mesh->indices[t + 1], mesh->indices[t + 2]};
            const Vector3 &a = mesh->vertices[c[0]], &b = mesh->vertices[c[1]], &d = mesh->vertices[c[2]];
            // With a at the origin, b at (0, 0, 1) and d at (1, 0, 0) the cross product has y = 1,
            // so that winding faces up. A zero also counts as wrong, which catches triangles
            // without area.
            if (Vector3::Cross(b - a, d - a).y <= 0) ++wrong;
            // The two shorter edges are the cell's sides, the longest its diagonal.
            float edges[3] = {Vector3::Distance(a, b), Vector3::Distance(b, d), Vector3::Distance(d, a)};
            std::sort(edges, edges + 3);
            // After the sort edges[1] is the longer of the two sides. With 4 stored at a corner a
            // side of 5 passes and 5.1 does not; one triangle can count up to three times.
            for (uint32_t corner : c)
                if (edges[1] > 1.25f * mesh->uv[corner].x) ++oversized;
        }
        EXPECT_EQ(wrong, 0) << segments << " segments: triangles facing down";
        EXPECT_EQ(oversized, 0) << segments << " segments: cells larger than their corners say";
    }
}

} // namespace
} // namespace portolan::testing
