/*
 * Checks how the hour and the storm factor become light, fog and sky. Tests build a light, set
 * curves or gradients on it, and call Initialize before they read any result; SetDayTime then
 * moves it to another hour. Results land partly in the static RenderSettings and partly in the
 * light's own sky material, so both are read. A factor of 1 means a clear sky and 0 a full storm.
 * Simple curves and flat colours stand in for the game's look where exact numbers are wanted.
 */
#include <gtest/gtest.h>

#include "environment/day_night.h"
#include "environment/day_time_light_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "support/engine_fixture.h"

namespace portolan::testing {
namespace {

// Compares channel by channel with a small tolerance, since blended floats need not match exactly,
// and adds d to the message because callers run it in a loop over the storm factor.
void ExpectColor(const Color& got, const Color& want, const char* what, float d) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what << " d=" << d;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what << " d=" << d;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what << " d=" << d;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what << " d=" << d;
}

class DayTimeLight : public EngineTest {
protected:
    // The Light is added first, so it is already on the object when the properties component
    // arrives.
    DayTimeLightProperties* MakeLight() {
        GameObject* object = GameObject::Create("Light");
        object->AddComponent<Light>();
        return object->AddComponent<DayTimeLightProperties>();
    }
};

TEST_F(DayTimeLight, TheSunSinksFromTheZenithFrom13h30UntilHalfPastOne) {
    DayTimeLightProperties* light = MakeLight();
    // The curve's value times 90 is the elevation: 0.4 gives 36 degrees. From 1.5 up to, but not
    // including, 13.5 the angle is 36; at other hours it is 180 - 36 = 144. The pairs 1.49 and
    // 1.5, and 13.49 and 13.5, pin both edges.
    light->lightCurve = {{0, 0.4f}, {24, 0.4f}}; // e = 36 degrees all day
    light->Initialize(12, 1, QualityLevel::High);
    struct Case {
        float hour, angle;
    };
    for (Case c : {Case{0, 144}, Case{1.49f, 144}, Case{1.5f, 36}, Case{6, 36}, Case{13.49f, 36}, Case{13.5f, 144},
                   Case{23.99f, 144}}) {
        light->SetDayTime(c.hour, 1);
        EXPECT_NEAR(light->SunAngle(c.hour), c.angle, 1e-4f) << c.hour;
        // The light is turned about the horizontal axis only.
        const Vector3 forward = light->transform().forward();
        EXPECT_NEAR(forward.x, 0, 1e-5f) << c.hour;
        // Recovers the pitch from the direction. Both components are needed: 36 and 144 degrees
        // have the same y and differ only in the sign of z. The tolerance is wider than above
        // because the angle has been through a rotation and back.
        EXPECT_NEAR(std::atan2(-forward.y, forward.z) * Mathf::Rad2Deg, c.angle, 1e-2f) << c.hour;
    }
    // A size of 0.5 gives 45 degrees, and hour 10 lies in the span where the angle is used as it
    // is.
    light->lightCurve = {{0, -0.5f}, {24, -0.5f}};
    EXPECT_NEAR(light->SunAngle(10), 45, 1e-4f) << "the curve's size counts, not its sign";
}

TEST_F(DayTimeLight, EveryColourBlendsClearAndStormByTheStormFactor) {
    DayTimeLightProperties* light = MakeLight();
    // Blue has an alpha of 0.5 so that the blend of the fourth channel shows too. At d = 0.5 the
    // expected colour is (0.5, 0, 0.5, 0.75).
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 0.5f);
    for (DayNightAtmosphereProperties* look : {&light->clearSky, &light->stormSky}) {
        const Color c = look == &light->clearSky ? red : blue;
        // Constant gradients take the hour out of the result, leaving the storm factor as the only
        // thing that can change a colour.
        look->nightDayColor = look->ambientColor = look->nightDayFogColor = look->fogLowColor = look->cloudsColor =
            Gradient::Constant(c);
    }
    light->clearSky.fogDistance = 2000;
    light->stormSky.fogDistance = 600;
    light->Initialize(10, 1, QualityLevel::Medium);
    for (float d : {0.0f, 0.5f, 1.0f}) {
        const Color want = red * d + blue * (1 - d);
        light->SetDayTime(15, d);
        ExpectColor(light->mainLight()->color, want, "sun", d);
        ExpectColor(RenderSettings::ambientLight, want, "ambient", d);
        ExpectColor(RenderSettings::fogColor, want, "fog", d);
        // The distance blends like the colours: 2000 and 600 give 1300 at d = 0.5.
        EXPECT_NEAR(RenderSettings::fogEndDistance, 2000 * d + 600 * (1 - d), 1e-3f) << d;
        ExpectColor(light->GetFogColor(15, d), want, "GetFogColor", d);
        ExpectColor(light->GetFogLowColor(15, d), want, "GetFogLowColor", d);
        ExpectColor(light->GetStormSkyCloudsColor(15, d), want, "storm clouds", d);
        // This getter takes no storm factor, so it stays red in each round.
        ExpectColor(light->GetClearSkyCloudsColor(15), red, "clear clouds", d);
    }
}

TEST_F(DayTimeLight, LowQualityLeavesTheSceneFogOffAndTheSkyIsTheScenesOwnCopy) {
    for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        // The settings are static, so without this the fog switched on by one quality level would
        // still be there for the next.
        RenderSettings::Reset();
        DayTimeLightProperties* light = MakeLight();
        light->UseDefaultLook();
        // Read after the look is chosen and before Initialize, so any difference later comes from
        // Initialize alone.
        const float fogEndBefore = RenderSettings::fogEndDistance;
        light->Initialize(12, 1, q);
        EXPECT_EQ(RenderSettings::fog, q != QualityLevel::Low) << ToString(q);
        EXPECT_EQ(light->useFog, q != QualityLevel::Low);
        if (q == QualityLevel::Low) {
            EXPECT_EQ(RenderSettings::fogEndDistance, fogEndBefore) << "no fog, no distance";
        }
        ASSERT_TRUE(RenderSettings::skybox);
        // The scene must hold the very material that the light goes on changing; a further copy
        // would stop following the hour.
        EXPECT_EQ(RenderSettings::skybox, light->skyMat());
        EXPECT_NE(RenderSettings::skybox, Material::Load("Skybox")) << "a copy: the asset stays as it is";
        EXPECT_EQ(RenderSettings::sun.Get(), light->mainLight());
    }
}

TEST_F(DayTimeLight, TheSkyMaterialTakesTheCurvesAtTheHourAndTheGradientsAtTheDayFraction) {
    DayTimeLightProperties* light = MakeLight();
    light->skyProperties.sunSizeCurve = {{0, 0}, {24, 0.24f}};                     // hour / 100
    light->skyProperties.skyGradientCurve = {{0, 0}, {24, 2.4f}};                  // hour / 10
    light->skyProperties.skyTopColor = {{0, Color(0, 0, 0)}, {1, Color(1, 1, 1)}}; // the day fraction
    light->Initialize(6, 1, QualityLevel::High);
    const Material& sky = *light->skyMat();
    // At hour 6 the curves give 6 / 100 = 0.06 and 6 / 10 = 0.6. The gradient is read at 6 / 24 =
    // 0.25, which on a ramp from black to white is 0.25 in red. Mixing up hour and fraction would
    // miss these values.
    EXPECT_NEAR(sky.GetFloat("_SunSize"), 0.06f, 1e-5f);
    EXPECT_NEAR(sky.GetFloat("_SkyExponent"), 0.6f, 1e-5f);
    EXPECT_NEAR(sky.GetColor("_SkyTopColor").r, 0.25f, 1e-5f);
    for (const char* name : {"_SunTint", "_SkyMidColor", "_SkyEquatorColor", "_GroundColor"})
        EXPECT_TRUE(sky.HasProperty(name)) << name;
}

TEST_F(DayTimeLight, TheGameLookHasDistinctDawnNoonDuskAndNightAndASeamlessHorizon) {
    DayTimeLightProperties* light = MakeLight();
    light->UseDefaultLook();
    light->Initialize(12, 1, QualityLevel::High);
    auto brightness = [](const Color& c) { return c.r + c.g + c.b; };
    // Gradients run over the day from 0 to 1, so 0.5 is noon and 23 / 24 is eleven at night.
    const float noon = brightness(light->clearSky.nightDayColor.Evaluate(0.5f));
    const float night = brightness(light->clearSky.nightDayColor.Evaluate(23.0f / 24));
    EXPECT_GT(noon, 2.5f * night) << "the moon is far dimmer than the sun";
    EXPECT_GT(noon, brightness(light->stormSky.nightDayColor.Evaluate(0.5f))) << "rain dims the day";
    const Color dawn = light->GetFogColor(6, 1), dusk = light->GetFogColor(19, 1);
    // Red less blue measures the tint, so a dusk that is merely brighter in all channels does not
    // pass as redder.
    EXPECT_GT(dusk.r - dusk.b, dawn.r - dawn.b) << "dusk is redder than dawn";
    EXPECT_GT(light->GetFogColor(12, 1).b, light->GetFogColor(12, 1).r) << "a blue noon";
    for (float hour : {12.0f, 14.0f})
        EXPECT_EQ(light->GetStarsAlphaValue(hour), 0.0f) << hour;
    // Exact equality is meant here and at noon: stars are fully out at night and fully gone by
    // day, with no faint remainder.
    for (float hour : {23.0f, 2.0f})
        EXPECT_EQ(light->GetStarsAlphaValue(hour), 1.0f) << hour;
    for (float hour : {0.0f, 6.0f, 12.0f, 19.0f, 23.0f}) {
        // The far sea, the fog and the sky's horizon are one colour on a clear day.
        const float t = hour / 24;
        // Equal, not just near: a small difference between sea and fog would draw a visible line
        // along the horizon.
        EXPECT_EQ(light->GetWaterHorizonColor(hour), light->GetFogColor(hour, 1)) << hour;
        EXPECT_EQ(light->skyProperties.skyEquatorColor.Evaluate(t), light->GetFogColor(hour, 1)) << hour;
        light->SetDayTime(hour, 0);
        EXPECT_EQ(light->skyMat()->GetColor("_HazeColor"), light->GetFogColor(hour, 0))
            << "in rain the sky's haze is the storm fog " << hour;
    }
}

// Exactly 20 is still without lights and 20.25 has them; 6 is still lit and 7 is not. The night
// runs across midnight, so 0 and 5.5 have to count as well.
TEST(DayNight, TheLightsComeOnAfterEightAndGoOffAtSeven) {
    struct Case {
        float hour;
        bool lights;
    } cases[] = {{12.0f, false}, {20.0f, false}, {20.25f, true}, {21.0f, true},
                 {0.0f, true},   {5.5f, true},   {6.0f, true},   {7.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNightHour(c.hour), c.lights) << c.hour;
}

} // namespace
} // namespace portolan::testing
