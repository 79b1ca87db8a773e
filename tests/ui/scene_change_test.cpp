/*
 * Changes scenes through the loader and checks that the old scene, the cover and the new interface
 * follow each other correctly. The scenes are registered as builder callbacks: "Dock" makes only
 * the canvases, while "Quay" also holds an interface. The counters middles and uncovered record
 * the midpoint and the end of the transition.
 */
#include <gtest/gtest.h>

#include "framework_fixture.h"
#include "platform/core/scene.h"
#include "ui/loading_animation_manager.h"

using namespace portolan;
using namespace portolan::testing_support;

class SceneChangeTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Keeps the root object through the scene loads, which would otherwise destroy it with the
        // old scene.
        DontDestroyOnLoad(&root->gameObject());
        SceneManager::RegisterScene("Dock", [](Scene&) { GameScenes::BuildScreenCanvases(); });
        // A scene opened with its interface already in place.
        SceneManager::RegisterScene("Quay", [](Scene&) {
            GameScenes::BuildScreenCanvases();
            // The canvases must be built first, because Find supplies the parent for the interface
            // here.
            Resources::Instantiate("Interfaces/StillInterface", &GameObject::Find("InterfaceCanvas")->transform());
        });
        AssetsLoaderManager::onMiddleTransitionReached.Subscribe([this] { ++middles; });
        LoadingAnimationManager::onNegativeTransitionDone.Subscribe([this] { ++uncovered; });
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene()->name(); }
    int middles = 0, uncovered = 0;
};

TEST_F(SceneChangeTest, SceneThenInterfaceLandsInTheNewScenesCanvas) {
    TestInterface* first = ShowInterface("TestInterface");
    ASSERT_NE(first, nullptr);
    loader->Load("PopupA", first);
    // Showing the first interface can raise these events too, so counting restarts before the
    // scene request.
    middles = uncovered = 0;
    // The new scene has a canvas of the same name, so only a Ref can tell whether the old one was
    // destroyed.
    Ref<GameObject> oldCanvas(GameObject::Find("InterfaceCanvas"));

    loader->Load("Dock", "TestInterface", InterfaceLoadingType::UseLoadingScreen);
    TestInterface* next = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        GameObject* current = loader->GetCurrentInterface();
        next = current ? current->GetComponent<TestInterface>() : nullptr;
        return next && next->buttonsAreEnabled;
    }));
    EXPECT_EQ(ActiveScene(), "Dock");
    EXPECT_FALSE(oldCanvas) << "the old scene went";
    EXPECT_EQ(next->transform().parent(), &GameObject::Find("InterfaceCanvas")->transform());
    EXPECT_EQ(next->gameObject().scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(middles, 1);
    EXPECT_EQ(uncovered, 1);
    EXPECT_EQ(AssetsLoaderManager::CurrentPopUp(), nullptr);
    EXPECT_FALSE(loader->loadInterfaceInNewScene);
}

TEST_F(SceneChangeTest, SceneAloneCompletesThroughTheInterfaceItHolds) {
    loader->Load("Quay", LoadingType::Scene, InterfaceLoadingType::UseLoadingScreen);
    TestInterface* own = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        // The search waits until "Quay" is active, so an interface from the previous scene cannot
        // be taken for its own.
        own = ActiveScene() == "Quay" ? FindObjectOfType<TestInterface>() : nullptr;
        return own && own->buttonsAreEnabled;
    }));
    EXPECT_EQ(middles, 1);
    EXPECT_EQ(uncovered, 1);
    EXPECT_EQ(loader->GetCurrentInterface(), nullptr) << "the loader did not make this one";
}

TEST_F(SceneChangeTest, MissingInterfaceAfterASceneLoadStillUncoversTheNewScene) {
    LogCapture log;
    loader->Load("Dock", "NoSuchInterface", InterfaceLoadingType::UseLoadingScreen);
    // No interface will ever enable its buttons here, so the end of the transition is the state to
    // wait for.
    ASSERT_TRUE(RunUntil([&] { return uncovered == 1; }));
    EXPECT_EQ(ActiveScene(), "Dock");
    EXPECT_TRUE(log.Contains("Interfaces/NoSuchInterface"));
    EXPECT_EQ(loader->GetCurrentInterface(), nullptr);
    EXPECT_EQ(GameObject::Find("LoadingPrefab"), nullptr);
}
