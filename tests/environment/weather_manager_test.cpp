/*
 * Checks the weather controller: clouds round the ship, rain that swells and fades, stars, fog,
 * the cloud dome and the tint of particles. The fixture creates the weather object, hands it the
 * ship and a cloud pool, and only then initialises it; Sail then gives it the hour and the ship's
 * position before each frame, sixty to the second, so times in the tests are frame counts.
 * Expected colours and particle counts are mostly read from the controller's own light properties
 * and tables, so the tests check timing and wiring rather than tuned values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "environment/day_time_light_properties.h"
#include "environment/particle_colors.h"
#include "environment/weather_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "support/engine_fixture.h"

namespace portolan::testing {
namespace {

class Weather : public EngineTest {
protected:
    // Away from the origin and turned by 30 degrees, so clouds placed round the world's centre or
    // counted from its +z axis would fail.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEnvironmentTemplates();
        ship = GameObject::Create("Ship");
        ship->transform().SetPosition({500, 0, -200});
        ship->transform().SetEulerAngles({0, 30, 0});
    }
    /// The weather object with a stand-in cloud pool: one object per request, given back by
    /// deactivating it, a renderer child to take the colour.
    WeatherManager* Start(QualityLevel quality, float hour = 12) {
        GameObject* object = Resources::Instantiate("Light/WeatherObject");
        weather = object->GetComponent<WeatherManager>();
        // Ship and cloud source have to be set before Initialize, because the first clouds already
        // stand when it returns.
        weather->SetPlayerShip(&ship->transform());
        weather->SetCloudSource([this, object](WeatherType type, PrecipitationLevel level) -> GameObject* {
            for (Ref<GameObject>& c : pool)
                if (c && !c->activeSelf() && c->name() == Name(type, level)) return c.Get();
            GameObject* cloud = GameObject::Create(Name(type, level), &object->transform());
            GameObject* body = GameObject::Create("Body", &cloud->transform());
            body->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Portolan/Unlit Transparent"));
            // Handed out switched off; the controller turns it on. Until then a second request for
            // the same name would get the same object.
            cloud->SetActive(false);
            pool.emplace_back(cloud);
            return cloud;
        });
        weather->Initialize(hour, ship->transform().position(), quality);
        return weather;
    }
    /// The row of a rain table for the level.
    static int Table(const std::vector<WeatherManager::PrecipitationsParticle>& table, PrecipitationLevel level) {
        // A missing level fails the test without stopping it, and the -1 returned then upsets the
        // comparison that follows.
        for (const auto& row : table)
            if (row.precipitationLevel == level) return int(row.maxParticle);
        ADD_FAILURE() << "no row for level " << int(level);
        return -1;
    }
    static std::string Name(WeatherType type, PrecipitationLevel level) {
        return std::string(ToString(type)) + "_" + std::string(ToString(level));
    }
    // Height is left out: a cloud 1500 m out and 200 m up gives 1500, not 1513.
    float Distance(const GameObject& cloud) const {
        const Vector3 a = cloud.transform().position(), b = ship->transform().position();
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    /// Frames of the controller: the weather every frame.
    void Sail(float seconds, float hour = 12) {
        // Rounded rather than cut, so 2.9 s gives 174 frames even when the float product lands
        // just below.
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
            weather->SetDayTime(hour);
            weather->SetWeather(hour, ship->transform().position());
            Frames(1);
        }
    }

    GameObject* ship = nullptr;
    WeatherManager* weather = nullptr;
    std::vector<Ref<GameObject>> pool;
};

TEST_F(Weather, EightCloudsStand1500MetresOutAndFanFromTheHeading) {
    Start(QualityLevel::High);
    const auto& clouds = weather->Clouds();
    ASSERT_EQ(clouds.size(), 8u);
    const float heading = ship->transform().eulerAngles().y;
    for (size_t i = 0; i < clouds.size(); ++i) {
        const GameObject& cloud = *clouds[i].cloud.cloudPrefab;
        EXPECT_TRUE(cloud.activeSelf());
        EXPECT_NEAR(Distance(cloud), 1500, 0.5f) << i;
        EXPECT_NEAR(clouds[i].distanceToPlayer, 1500, 0.5f) << i;
        EXPECT_FLOAT_EQ(cloud.transform().localPosition().y, 200) << i;
        // With x as its first argument atan2 measures from +z toward +x. A cloud due +x of the
        // ship is at 90 degrees; less the heading of 30 and plus 720, which keeps the value
        // positive, that is 780, and fmod brings it to 60.
        const Vector3 d = cloud.transform().position() - ship->transform().position();
        // Bearing from the ship, degrees clockwise from +z, relative to the heading.
        float bearing = std::fmod(std::atan2(d.x, d.z) * Mathf::Rad2Deg - heading + 720.0f, 360.0f);
        if (i == 0) {
            EXPECT_NEAR(std::fmin(bearing, 360 - bearing), 0, 0.05f) << "the first straight ahead";
        }
        // i x (5 ... 59) degrees, read back within a turn.
        bool fits = false;
        // The step is not known here, so all 55 whole values are tried. Cloud 7 at step 59 stands
        // at 413 degrees, read back as 53; the remainder treats the two as equal.
        for (int step = 5; step <= 59; ++step)
            fits |= std::fabs(std::remainder(bearing - float(int(i) * step), 360.0f)) < 0.05f;
        EXPECT_TRUE(fits) << i << " at " << bearing;
    }
}

TEST_F(Weather, ACloudLeftBehindIsReplacedInTheNextFiveSecondPass) {
    Start(QualityLevel::High);
    ASSERT_EQ(weather->Clouds().size(), 8u);
    GameObject* near = weather->Clouds()[3].cloud.cloudPrefab.Get();
    GameObject* far = weather->Clouds()[5].cloud.cloudPrefab.Get();
    const Vector3 ship0 = ship->transform().position();
    // 1699 m stays, 1700 m goes; the ship stands still.
    near->transform().SetPosition(ship0 + Vector3(1699, 200, 0));
    // The heights of 200 m must not count: with them the near cloud would be about 1711 m away and
    // be replaced too.
    far->transform().SetPosition(ship0 + Vector3(0, 200, -1700));
    Sail(4.8f);
    EXPECT_TRUE(far->activeSelf()) << "nothing before the five seconds are up";
    // 288 frames have run so far; 30 more carry the clock to 5.3 s, past the pass.
    Sail(0.5f);
    EXPECT_EQ(weather->Clouds().size(), 8u) << "as many as at the start";
    EXPECT_TRUE(near->activeSelf());
    bool kept = false;
    for (const auto& c : weather->Clouds()) {
        kept |= c.cloud.cloudPrefab.Get() == near;
        if (c.cloud.cloudPrefab.Get() != near) {
            EXPECT_NEAR(Distance(*c.cloud.cloudPrefab), 1500, 0.5f);
        }
    }
    EXPECT_TRUE(kept);
    EXPECT_NEAR(weather->Clouds()[3].distanceToPlayer, 1699, 0.5f) << "the pass notes the distance";
    bool farStillPlaced = false;
    for (const auto& c : weather->Clouds())
        farStillPlaced |= c.cloud.cloudPrefab.Get() == far && Distance(*far) > 1600;
    EXPECT_FALSE(farStillPlaced) << "the far one went back to the pool (and may come again, 1500 m out)";
}

TEST_F(Weather, RainRampsUpAndDownInThreeSecondsAndTurnsTheSkyStormy) {
    Start(QualityLevel::High);
    std::vector<bool> changes;
    weather->onRainChanged.Subscribe([&](bool raining) { changes.push_back(raining); });
    ASSERT_NE(weather->RippleWater(), nullptr);
    ASSERT_NE(weather->SplashWater(), nullptr);
    EXPECT_FALSE(weather->RippleWater()->gameObject().activeInHierarchy());

    weather->SetPrecipitationLevel(PrecipitationLevel::Medium);
    weather->SetIsRaining(true);
    // The distance from the storm jumps to 0 at once, while the volume climbs by a third each
    // second: 0.5 after 1.5 s, with half the particles.
    EXPECT_EQ(weather->GetDistanceFromStorm(), 0.0f);
    Sail(1.5f);
    EXPECT_NEAR(weather->GetRainVolume(), 0.5f, 0.02f);
    const int ripples = Table(weather->rippleParticles, PrecipitationLevel::Medium);
    const int drops = Table(weather->splashParticles, PrecipitationLevel::Medium);
    EXPECT_NEAR(weather->CurrentRippleParticle(), ripples / 2.0, 20);
    EXPECT_TRUE(weather->RippleWater()->gameObject().activeInHierarchy());
    Sail(1.6f);
    EXPECT_FLOAT_EQ(weather->GetRainVolume(), 1.0f);
    EXPECT_EQ(weather->RippleWater()->main.maxParticles, ripples);
    EXPECT_EQ(weather->SplashWater()->main.maxParticles, drops);
    EXPECT_FLOAT_EQ(weather->CurrentRainParticle(), Table(weather->rainParticles, PrecipitationLevel::Medium));
    const DayTimeLightProperties& light = *weather->GetDayTimeLightProperties();
    EXPECT_EQ(RenderSettings::fogColor, light.GetFogColor(12, 0)) << "the storm's fog";
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, light.stormSky.fogDistance);

    weather->SetIsRaining(true); // another volume: no second thunder
    // Calls are not counted: one false ends the rain although true was given twice.
    weather->SetIsRaining(false);
    EXPECT_EQ(weather->GetDistanceFromStorm(), 1.0f);
    // At 2.9 s about 0.03 of the volume is left, so the emitters have to stay on; they go off when
    // it reaches 0.
    Sail(2.9f);
    EXPECT_GT(weather->GetRainVolume(), 0.0f);
    EXPECT_TRUE(weather->SplashWater()->gameObject().activeInHierarchy());
    Sail(0.2f);
    EXPECT_EQ(weather->GetRainVolume(), 0.0f);
    EXPECT_FALSE(weather->RippleWater()->gameObject().activeInHierarchy());
    EXPECT_FALSE(weather->SplashWater()->gameObject().activeInHierarchy());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Weather, ALevelChangeDuringASpellWaitsForTheNextSpell) {
    Start(QualityLevel::High);
    weather->SetPrecipitationLevel(PrecipitationLevel::Light);
    weather->SetIsRaining(true);
    Sail(3.1f);
    // The level is kept for later; the running spell goes on with the row it started with.
    weather->SetPrecipitationLevel(PrecipitationLevel::Heavy);
    Sail(1);
    EXPECT_EQ(weather->RippleWater()->main.maxParticles, Table(weather->rippleParticles, PrecipitationLevel::Light));
    weather->SetIsRaining(false);
    // Lets the rain fade out fully, so the next call starts a new spell and takes the Heavy row.
    Sail(3.1f);
    weather->SetIsRaining(true);
    Sail(3.1f);
    EXPECT_EQ(weather->RippleWater()->main.maxParticles, Table(weather->rippleParticles, PrecipitationLevel::Heavy));
    EXPECT_EQ(weather->SplashWater()->main.maxParticles, Table(weather->splashParticles, PrecipitationLevel::Heavy));
}

TEST_F(Weather, TheDropsDriftAgainstTheShipUnlessTheGameIsPaused) {
    Start(QualityLevel::High);
    weather->SetPrecipitationLevel(PrecipitationLevel::Heavy);
    weather->SetIsRaining(true);
    weather->SetShipMotion({5, 0, -10}, false);
    Sail(0.1f);
    for (ParticleSystem* system : {weather->RippleWater(), weather->SplashWater()}) {
        // The drift is the ship's motion times -1.2: 5 gives -6 and -10 gives 12.
        EXPECT_FLOAT_EQ(system->velocityOverLifetime.velocity.x, -6);
        EXPECT_FLOAT_EQ(system->velocityOverLifetime.velocity.z, 12);
    }
    // The second argument is the pause. The motion stays the same, so the zeros come from the
    // pause alone.
    weather->SetShipMotion({5, 0, -10}, true);
    Sail(0.1f);
    EXPECT_EQ(weather->SplashWater()->velocityOverLifetime.velocity.x, 0.0f);
    EXPECT_EQ(weather->SplashWater()->velocityOverLifetime.velocity.z, 0.0f);
    weather->SetShipMotion({5, 0, -10}, false);
    Sail(0.1f);
    EXPECT_FLOAT_EQ(weather->SplashWater()->velocityOverLifetime.velocity.z, 12);
}

TEST_F(Weather, TheStarsTurnOnceADayAndShowOnlyAtNight) {
    Start(QualityLevel::High);
    GameObject* stars = weather->Stars();
    ASSERT_NE(stars, nullptr);
    auto alpha = [&] { return stars->GetComponent<MeshRenderer>()->material().GetColor("_TintColor").a; };
    const DayTimeLightProperties& light = *weather->GetDayTimeLightProperties();
    for (float hour : {0.0f, 6.0f, 12.0f, 18.0f, 23.0f}) {
        weather->SetWeather(hour, ship->transform().position());
        // 15 degrees an hour make 360 a day, so 18:00 is 270. The remainder makes 0 and 360 count
        // as equal.
        EXPECT_NEAR(std::remainder(stars->transform().eulerAngles().y - hour * 15, 360.0f), 0, 0.01f) << hour;
        EXPECT_FLOAT_EQ(alpha(), light.GetStarsAlphaValue(hour)) << hour;
        EXPECT_EQ(stars->GetComponent<MeshRenderer>()->enabled(), alpha() > 0) << "not drawn while unseen: " << hour;
        EXPECT_EQ(stars->transform().position(), ship->transform().position());
    }
    weather->SetWeather(23, ship->transform().position());
    EXPECT_EQ(alpha(), 1.0f);
    // The stars were at full alpha just before, and no frame runs, so the rain must hide them at
    // once.
    weather->SetIsRaining(true);
    weather->SetWeather(23, ship->transform().position());
    EXPECT_EQ(alpha(), 0.0f) << "rain clouds hide them";
    EXPECT_FALSE(stars->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(Weather, CloudsTakeTheirColoursFromTheHourAndTheStorm) {
    Start(QualityLevel::High);
    const DayTimeLightProperties& light = *weather->GetDayTimeLightProperties();
    // No ramp is waited for: the colours follow the distance from the storm, which is 0 straight
    // away.
    weather->SetIsRaining(true);
    weather->SetWeather(19, ship->transform().position());
    for (const auto& c : weather->Clouds()) {
        // The renderer sits on the Body child of the pooled cloud and was found by the controller;
        // at() throws if it found none.
        const Color got = c.renderers.at(0)->material().GetColor("_EmisColor");
        // Clouds of the clear-sky type keep their clear colour even in rain.
        const Color want = c.cloud.weatherType == WeatherType::ClearSky ? light.GetClearSkyCloudsColor(19)
                                                                        : light.GetStormSkyCloudsColor(19, 0);
        EXPECT_EQ(got, want);
    }
    auto* dome = weather->HemisphereClouds().parentParticle.Get();
    ASSERT_NE(dome, nullptr);
    // The dome also keeps its clear colour in rain, and it hangs 88 m below the ship's position.
    EXPECT_EQ(dome->material().GetColor("_EmisColor"), light.GetClearSkyCloudsColor(19));
    EXPECT_EQ(dome->transform().position(), Vector3(500, -88, -200));
}

TEST_F(Weather, LowQualityHasTheFogLayerAndNeverAnyCloud) {
    Start(QualityLevel::Low, 20);
    EXPECT_TRUE(weather->Clouds().empty());
    EXPECT_TRUE(weather->UsesFog());
    EXPECT_FALSE(RenderSettings::fog) << "the layer stands in for the scene fog";
    ASSERT_NE(weather->Fog(), nullptr);
    ship->transform().SetPosition({-40, 0, 90});
    Sail(6, 20);
    EXPECT_TRUE(weather->Clouds().empty()) << "nor later";
    EXPECT_EQ(weather->Fog()->transform().position(), Vector3(-40, -1, 90));
    EXPECT_EQ(weather->Fog()->GetComponent<MeshRenderer>()->material().GetColor("_EmisColor"),
              weather->GetDayTimeLightProperties()->GetFogLowColor(20, 1));
}

TEST_F(Weather, TheDomeDriftsTowardItsTargetOverThreeHours) {
    Start(QualityLevel::High);
    auto* dome = weather->HemisphereClouds().parentParticle.Get();
    ASSERT_NE(dome, nullptr);
    const int start = dome->main.maxParticles, target = weather->HemisphereClouds().parentParticleValue;
    const Vector2 limit = weather->HemisphereClouds().parentParticleLimit;
    // The target lies in a half-open range: it may equal the lower limit but not the upper.
    ASSERT_GE(target, limit.x);
    ASSERT_LT(target, limit.y);
    weather->timeToUpdateHemisphereClouds = 10; // ten seconds instead of three hours
    Sail(5);
    // From 100 to 200 the count would be 150 here; the slack of 1.5 covers rounding to whole
    // particles.
    EXPECT_NEAR(dome->main.maxParticles, (start + target) / 2.0, 1.5);
    float more = 0;
    // One frame at a time, to catch the moment the target is met, since a new one is chosen soon
    // after. The limit of 10 ends the loop if it is not met.
    while (dome->main.maxParticles != target && more < 10) {
        Sail(1.0f / 60);
        more += 1.0f / 60;
    }
    EXPECT_NEAR(5 + more, 10, 0.1f) << "the whole way in the drift time";
    Sail(0.1f);
    EXPECT_NE(weather->HemisphereClouds().parentParticleValue, target) << "a new target once one is reached";
}

TEST_F(Weather, ParticleColourFollowsTheStormOnceASecondAndNotEveryFrame) {
    Start(QualityLevel::High);
    GameObject* effect = GameObject::Create("Spray");
    effect->AddComponent<ParticleSystem>();
    auto* colour = effect->AddComponent<ParticleColor>();
    colour->blendingColor = true;
    // Constant gradients take the hour out of it, and white against black shows which of the two
    // is in use.
    colour->particleColor = Gradient::Constant(Color(1, 1, 1));
    colour->particleStormColor = Gradient::Constant(Color(0, 0, 0));
    auto emis = [&] { return effect->GetComponent<ParticleSystem>()->material().GetColor("_EmisColor"); };
    Sail(1.05f);
    EXPECT_EQ(emis(), Color(1, 1, 1)) << "clear";
    // The rain starts at 1.05 s, just after an update. At 1.55 s the colour must still be white,
    // and by 2.1 s the next update has made it black.
    weather->SetIsRaining(true);
    Sail(0.5f);
    EXPECT_EQ(emis(), Color(1, 1, 1)) << "the next update is a second after the last";
    Sail(0.55f);
    EXPECT_EQ(emis(), Color(0, 0, 0)) << "storm";
}

} // namespace
} // namespace portolan::testing
