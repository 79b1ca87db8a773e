/*
 * Checks the order and timing of component hooks, and nearby engine behaviour: building from
 * templates, component search and registration of systems. Most tests attach Recorder components,
 * step the engine with Frames and then compare the journal as a whole or count single entries. The
 * fixture clears the journal after the base set-up, so each test starts from an empty one. Whether
 * a hook runs at once or waits for the next frame is the main thing these tests hold fixed.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "recorder.h"
#include "support/engine_fixture.h"

using namespace portolan;
using namespace portolan::testing;

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossTheFirstFrames) {
    GameObject* go = GameObject::Create("ship");
    go->AddComponent<Recorder>("a");
    // No frame has run yet: on an active object, AddComponent itself calls Awake and OnEnable.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // 1/50 s frames give exactly one physics step each.
    Frames(2, 0.02f);
    // Start comes once, ahead of the first FixedUpdate; after that each frame repeats FixedUpdate,
    // Update and LateUpdate.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                                   "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Journal().clear();
    Destroy(go);
    EXPECT_TRUE(Journal().empty()) << "Destroy takes effect at the end of the frame";
    Frames(1, 0.02f);
    // The pending object gets no further per-frame hooks in this frame, just the two closing ones.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject* spawner = GameObject::Create("spawner");
    auto* r = spawner->AddComponent<Recorder>("s");
    bool spawned = false;
    r->onUpdate = [&](Recorder&) {
        // Update runs in both frames, so without this guard a second child with the same tag would
        // be made and the counts of 1 below would fail.
        if (spawned) return;
        spawned = true;
        GameObject::Create("child")->AddComponent<Recorder>("c");
    };
    Frames(1);
    EXPECT_EQ(CountOf("c.Awake"), 1);
    EXPECT_EQ(CountOf("c.Start"), 0);
    EXPECT_EQ(CountOf("c.Update"), 0) << "a component made during Update is not updated in that frame";
    Frames(1);
    EXPECT_EQ(CountOf("c.Start"), 1);
    EXPECT_EQ(CountOf("c.Update"), 1);
}

TEST_F(LifecycleTest, InactiveObjectsDeferAwakeAndDisabledComponentsDeferStart) {
    GameObject* go = GameObject::Create("hidden");
    // Has to come before AddComponent, which would otherwise call Awake straight away.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>("h");
    Frames(1);
    EXPECT_TRUE(Journal().empty());
    r->SetEnabled(false);
    go->SetActive(true);
    // OnEnable is absent because the component was disabled before its object became active.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"h.Awake"})) << "Awake runs even for a disabled component";
    Frames(1);
    EXPECT_EQ(CountOf("h.Start"), 0);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(CountOf("h.Start"), 1);
    EXPECT_EQ(CountOf("h.Update"), 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>("c");
    Frames(1);
    // Removes the Awake and OnEnable entries from creation, so the counts at the end show that
    // reactivation repeats OnEnable but not Awake.
    Journal().clear();
    parent->SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnDisable"}));
    // The child's own flag is untouched; just the state derived from its parents changes. That is
    // why activating the parent is enough to bring the child back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Frames(1);
    EXPECT_EQ(CountOf("c.Update"), 0);
    parent->SetActive(true);
    EXPECT_EQ(CountOf("c.OnEnable"), 1);
    EXPECT_EQ(CountOf("c.Awake"), 0);
}

TEST_F(LifecycleTest, OnlyComponentsThatOverrideUpdateJoinTheUpdateList) {
    GameObject* go = GameObject::Create("mixed");
    go->AddComponent<Passive>();
    go->AddComponent<Recorder>();
    // The Transform and the passive component stay out.
    EXPECT_EQ(Engine::UpdatingComponentCount(), 1u);
}

TEST_F(LifecycleTest, TemplateBuildAwakesAfterAllComponentsExist) {
    Resources::RegisterTemplate("Test/Pair", [](GameObject& go) {
        go.AddComponent<Recorder>("first");
        go.AddComponent<Recorder>("second");
    });
    GameObject* a = Resources::Instantiate("Test/Pair");
    ASSERT_NE(a, nullptr);
    // The name is the part of the template path after the slash.
    EXPECT_EQ(a->name(), "Pair");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, TemplatesInstantiatedTwiceAreIndependent) {
    Resources::RegisterTemplate("Test/Buoy", [](GameObject& go) {
        go.transform().SetLocalPosition({1, 2, 3});
        GameObject::Create("light", &go.transform());
    });
    GameObject* a = Resources::Instantiate("Test/Buoy");
    GameObject* b = Resources::Instantiate("Test/Buoy");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Changes both the first copy's position and its child's name; either would show up in the
    // second copy if the two shared objects.
    a->transform().SetLocalPosition({9, 9, 9});
    a->transform().GetChild(0)->gameObject().SetName("changed");
    EXPECT_EQ(b->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(b->transform().GetChild(0)->name(), "light");
}

TEST_F(LifecycleTest, MissingTemplateLogsAndReturnsNothing) {
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("Popups/NoSuchPopup"), nullptr);
    EXPECT_TRUE(log.Contains("Popups/NoSuchPopup"));
}

TEST_F(LifecycleTest, GetComponentFindsSubclassesAndSearchesChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    auto* r = child->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // Asking for the base class matches the first component of any type, which shows that the
    // Transform is attached ahead of the Recorder.
    EXPECT_EQ(child->GetComponent<Component>(), &child->transform()) << "the Transform is the first component";
    EXPECT_EQ(child->GetComponentInParent<Transform>(), &child->transform());
    child->SetActive(false);
    // Inactive objects are left out of the search by default; passing true includes them.
    // FindObjectOfType follows the same rule.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, SystemsMayRegisterOtherSystemsDuringAFrame) {
    struct Late : EngineSystem {
        int frames = 0;
        void BeginFrame() override { ++frames; }
    };
    struct Eager : EngineSystem {
        Late* late = nullptr;
        // Runs in both frames, so the second call adds a system that is already registered. The
        // expected total of 2 also shows that this doesn't make it run twice per frame.
        void BeginFrame() override { Engine::AddSystem(late); }
    };
    Late late;
    Eager eager;
    eager.late = &late;
    Engine::AddSystem(&eager);
    Frames(2);
    // Both systems are locals of this test, so they must be unregistered before it returns or the
    // engine would keep dangling pointers.
    Engine::RemoveSystem(&eager);
    Engine::RemoveSystem(&late);
    EXPECT_EQ(late.frames, 2) << "a system added during BeginFrame runs in that same pass";
}
