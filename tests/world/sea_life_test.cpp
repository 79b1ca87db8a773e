/*
 * Runs the sea life templates through simulated frames and checks their motion, timing and
 * pooling. Each test instantiates objects by template path, or lets a PoolingManager do so, then
 * reads transforms, animator events or active flags. The motion tests depend on the engine's
 * clocks, which Frames moves on, and the dolphin test also on the random seed. The cloud tests
 * share the list from CloudKinds as their source of templates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "ports_fixture.h"
#include "world/bot_controller.h"
#include "world/pooling_manager.h"
#include "world/sea_animals_controller.h"
#include "world/sea_life_content.h"

namespace portolan::testing {
namespace {

// Adds the sea life templates to the ports fixture. The base SetUp runs first, and the templates
// must be registered before a test instantiates a path such as "Bots/Freighter".
class SeaLifeTest : public PortsTest {
protected:
    void SetUp() override {
        PortsTest::SetUp();
        RegisterSeaLifeTemplates();
    }
};

TEST_F(SeaLifeTest, BotsBobTogetherAroundTheirOwnHeights) {
    GameObject* a = Resources::Instantiate("Bots/Freighter");
    GameObject* b = Resources::Instantiate("Bots/Coaster");
    a->transform().SetLocalPosition({0, 128, 0});
    b->transform().SetLocalPosition({500, 40, 0});
    b->transform().SetLocalEulerAngles({0, 130, 0});
    float lowA = 1e9f, highA = -1e9f;
    // 400 frames of 0.02 s make 8 s, longer than the sine's period of about 6.28 s, so both the
    // highest and the lowest point are passed.
    for (int i = 0; i < 400; ++i) {
        Frames(1, 0.02f);
        const float ya = a->transform().localPosition().y, yb = b->transform().localPosition().y;
        lowA = std::min(lowA, ya);
        highA = std::max(highA, ya);
        EXPECT_NEAR(ya - 128, yb - 40, 1e-4); // in step
        EXPECT_NEAR(b->transform().localEulerAngles().y, 130, 1e-2);
        // The offset comes from the shared clock and not from a phase of each bot: sin(t) / 7, at
        // most about 0.143 either way.
        const float s = float(std::sin(Time::FixedTime()));
        EXPECT_NEAR(ya - 128, s / 7, 1e-4);
    }
    EXPECT_NEAR(highA - 128, 1.0f / 7, 2e-3);
    EXPECT_NEAR(lowA - 128, -1.0f / 7, 2e-3);
    EXPECT_EQ(Physics::LayerToName(a->layer()), "Bot");
}

TEST_F(SeaLifeTest, DolphinsLeapFirstWithinFourSecondsThenEveryHalfMinuteToAMinute) {
    for (uint64_t seed : {1u, 7u, 99u}) {
        // The first leap is measured from the engine's start, so each seed needs its clock back at
        // zero. The templates from SetUp are not registered again and must outlast the reset.
        Engine::Reset();
        Random::InitState(seed);
        GameObject* group = Resources::Instantiate("SeaLife/Dolphins");
        auto* animator = group->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        std::vector<double> leaps;
        animator->stateEntered.Subscribe([&](const AnimatorStateInfo& info) {
            if (info.IsName(SeaAnimalsController::kPlayState)) leaps.push_back(Time::TimeSinceStart());
        });
        // Even the slowest run, with leaps at 4, 63, 122 and 181 s, gives more than the three
        // leaps asked for below.
        Frames(4000, 0.05f); // 200 s
        ASSERT_GE(leaps.size(), 3u) << "seed " << seed;
        // Leaps are seen at frame times 0.05 s apart, so the limits are widened by two frames
        // below and three above.
        EXPECT_GE(leaps[0], 1.0 - 0.1);
        EXPECT_LE(leaps[0], 4.0 + 0.15);
        for (size_t k = 1; k < leaps.size(); ++k) {
            EXPECT_GE(leaps[k] - leaps[k - 1], 30.0 - 0.1);
            EXPECT_LE(leaps[k] - leaps[k - 1], 59.0 + 0.15);
        }
    }
}

TEST_F(SeaLifeTest, CloudPoolReusesFreeCloudsAndMakesMoreOnDemand) {
    GameObject* weather = GameObject::Create("Weather");
    auto* pool = weather->AddComponent<PoolingManager>();
    pool->weatherCloudsProperties = CloudKinds();
    pool->weatherCloudsProperties.pop_back(); // no template for heavy fog
    // The kinds must be set before this call, which creates the inactive clouds from them.
    pool->Initialize(weather);
    ASSERT_EQ(pool->cloudsObjects.size(), 8u);
    for (const auto& c : pool->cloudsObjects) {
        ASSERT_TRUE(c.cloudPrefab);
        EXPECT_FALSE(c.cloudPrefab->activeSelf());
        EXPECT_EQ(c.cloudPrefab->transform().parent(), &weather->transform());
    }

    WeatherCloudsProperties first = pool->GetCloud(WeatherType::Rain, PrecipitationLevel::Medium);
    ASSERT_TRUE(first.cloudPrefab);
    EXPECT_EQ(pool->cloudsObjects.size(), 8u); // the pooled one, nothing new
    // GetCloud does not reserve what it returns. A cloud counts as free while it is inactive, so
    // asking twice gives the same one until the caller activates it.
    EXPECT_EQ(pool->GetCloud(WeatherType::Rain, PrecipitationLevel::Medium).cloudPrefab, first.cloudPrefab);

    first.cloudPrefab->SetActive(true);
    WeatherCloudsProperties second = pool->GetCloud(WeatherType::Rain, PrecipitationLevel::Medium);
    ASSERT_TRUE(second.cloudPrefab);
    EXPECT_FALSE(second.cloudPrefab == first.cloudPrefab);
    EXPECT_FALSE(second.cloudPrefab->activeSelf());
    EXPECT_EQ(pool->cloudsObjects.size(), 9u);

    first.cloudPrefab->SetActive(false); // given back
    EXPECT_EQ(pool->GetCloud(WeatherType::Rain, PrecipitationLevel::Medium).cloudPrefab, first.cloudPrefab);

    // A kind the pool was not given yields an empty prefab and adds nothing to the pool.
    WeatherCloudsProperties none = pool->GetCloud(WeatherType::Fog, PrecipitationLevel::Heavy);
    EXPECT_FALSE(none.cloudPrefab);
    EXPECT_EQ(pool->cloudsObjects.size(), 9u);
}

TEST_F(SeaLifeTest, RainCloudsCarryATaggedVolumeNamedByLevel) {
    for (const WeatherCloudsProperties& kind : CloudKinds()) {
        GameObject* cloud = Resources::Instantiate(kind.cloudTemplate);
        ASSERT_NE(cloud, nullptr) << kind.cloudTemplate;
        std::vector<BoxCollider*> volumes = cloud->GetComponentsInChildren<BoxCollider>(true);
        if (kind.weatherType != WeatherType::Rain) {
            EXPECT_TRUE(volumes.empty()) << kind.cloudTemplate;
            continue;
        }
        ASSERT_EQ(volumes.size(), 1u);
        const GameObject& v = volumes[0]->gameObject();
        EXPECT_TRUE(volumes[0]->isTrigger());
        EXPECT_TRUE(v.CompareTag("Clouds"));
        // The ship reads the level from the name: "Light", else "Medium", else heavy.
        const std::string& n = v.name();
        // The order matters: a name holding both words reads as Light, and one holding neither
        // reads as Heavy.
        const PrecipitationLevel read = n.find("Light") != std::string::npos    ? PrecipitationLevel::Light
                                        : n.find("Medium") != std::string::npos ? PrecipitationLevel::Medium
                                                                                : PrecipitationLevel::Heavy;
        EXPECT_EQ(read, kind.precipitationsLevel) << n;
    }
}

} // namespace
} // namespace portolan::testing
