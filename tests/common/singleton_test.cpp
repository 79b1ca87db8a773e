/*
 * Checks how a singleton component is looked up, guarded against duplicates and looked up again
 * after its object is gone, in a headless engine with captured log output.
 */
#include <gtest/gtest.h>

#include "common/singleton.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "support/headless_engine.h"

using namespace portolan;

namespace {

class Lighthouse : public Singleton<Lighthouse> {};

using SingletonTest = portolan::testing::HeadlessEngineTest;

} // namespace

// Two requests must give two log entries, so the warning is not limited to the first miss.
TEST_F(SingletonTest, MissingInstanceWarnsOnEveryRequest) {
    LogCapture log;
    EXPECT_EQ(Lighthouse::Instance(), nullptr);
    EXPECT_EQ(Lighthouse::Instance(), nullptr);
    EXPECT_EQ(log.Count("An instance of Lighthouse is needed in the scene, but there is none."), 2);
}

TEST_F(SingletonTest, SecondInstanceRemovesItsWholeObjectAtOnce) {
    GameObject* first = GameObject::Create("First");
    auto* original = first->AddComponent<Lighthouse>();
    GameObject* second = GameObject::Create("Second");
    GameObject::Create("Child", &second->transform());
    // The Ref turns false once its object is destroyed; the raw pointer `second` would dangle
    // after the next call.
    Ref<GameObject> secondRef(second);
    second->AddComponent<Lighthouse>();
    EXPECT_FALSE(secondRef) << "destroyed inside the creation, not at the end of the frame";
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(Lighthouse::Instance(), original);
}

TEST_F(SingletonTest, InstanceIsSearchedAgainAfterItsObjectIsDestroyed) {
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Lighthouse>();
    ASSERT_NE(Lighthouse::Instance(), nullptr);
    DestroyImmediate(first);
    // Capture starts after the destruction, so the count of 1 belongs to the failed lookup below.
    LogCapture log;
    EXPECT_EQ(Lighthouse::Instance(), nullptr);
    EXPECT_EQ(log.Count("is needed in the scene"), 1);
    auto* next = GameObject::Create("Next")->AddComponent<Lighthouse>();
    EXPECT_EQ(Lighthouse::Instance(), next);
}
