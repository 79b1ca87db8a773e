/*
 * Checks at what moment a destroyed object or component really goes away, and what its hooks, its
 * handles and the lookup by name show before and after that. Recorder components write their hooks
 * into the shared journal, Ref handles turn false once their target is gone, and Frames steps the
 * engine so that deferred destruction can happen. The fixture empties the journal after the base
 * set-up, because the journal outlives a single test.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "recorder.h"
#include "support/engine_fixture.h"

using namespace portolan;
using namespace portolan::testing;

class DestroyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

TEST_F(DestroyTest, DeferredDestroyKeepsHandlesUntilTheFlushAndStopsHooksAtOnce) {
    GameObject* go = GameObject::Create("doomed");
    go->AddComponent<Recorder>("d");
    Ref<GameObject> handle(go);
    Frames(1);
    // Drops the entries of the frame that ran before Destroy, so the zero count below covers just
    // what follows the call.
    Journal().clear();
    Destroy(go);
    EXPECT_TRUE(handle) << "still alive until the end of the frame";
    EXPECT_TRUE(go->IsDestroyPending());
    Frames(1);
    EXPECT_EQ(CountOf("d.Update"), 0) << "no hook runs after Destroy";
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

TEST_F(DestroyTest, ImmediateDestroyFreesChildrenFirstAndNullsAllHandles) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>("p");
    GameObject* child = GameObject::Create("child", &parent->transform());
    auto* childRecorder = child->AddComponent<Recorder>("c");
    Ref<GameObject> childHandle(child);
    Ref<Recorder> componentHandle(childRecorder);
    Journal().clear();
    DestroyImmediate(parent);
    // The child finishes both of its hooks before the parent gets its first one.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
}

TEST_F(DestroyTest, DestroyingTwiceAndMissingObjectsIsHarmless) {
    LogCapture log;
    GameObject* go = GameObject::Create("twice");
    go->AddComponent<Recorder>("t");
    Destroy(go);
    Destroy(go);
    Frames(1);
    EXPECT_EQ(CountOf("t.OnDestroy"), 1);
    Destroy(static_cast<GameObject*>(nullptr));
    DestroyImmediate(static_cast<GameObject*>(nullptr));
    EXPECT_GE(log.Count("missing object"), 2);
}

TEST_F(DestroyTest, ComponentDestroyRemovesOnlyThatComponent) {
    GameObject* go = GameObject::Create("ship");
    auto* a = go->AddComponent<Recorder>("a");
    go->AddComponent<Recorder>("b");
    Ref<Recorder> ha(a);
    Destroy(a);
    Frames(1);
    EXPECT_FALSE(ha);
    EXPECT_EQ(CountOf("a.Update"), 0);
    EXPECT_EQ(CountOf("b.Update"), 1);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
}

TEST_F(DestroyTest, DestroyFromInsideUpdateOfAnotherObject) {
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>("v");
    GameObject* killer = GameObject::Create("killer");
    Ref<GameObject> victimHandle(victim);
    // The lambda keeps a handle instead of the raw pointer: Update runs again in the second frame,
    // when the victim is gone and the check has to come out false.
    killer->AddComponent<Recorder>("k")->onUpdate = [victimHandle](Recorder&) {
        if (victimHandle) DestroyImmediate(victimHandle.Get());
    };
    Frames(2);
    EXPECT_FALSE(victimHandle);
    EXPECT_EQ(CountOf("k.Update"), 2);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("later");
    Ref<GameObject> handle(go);
    Destroy(go, 0.5f);
    // A 0.5 s delay ends at frame 30 of 1/60 s each, so 20 and then 35 frames in total stay well
    // clear of rounding at the boundary.
    Frames(20); // 0.33 s
    EXPECT_TRUE(handle);
    Frames(15); // 0.58 s
    EXPECT_FALSE(handle);
}
