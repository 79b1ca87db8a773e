/*
 * Checks how scenes are loaded, unloaded and searched, and which objects survive each step. The
 * fixture registers two small scenes whose builders create one object each, so finding "Quay" or
 * "WorldMap" tells whether Harbor or Game is present. LoadScene takes effect at the end of a frame
 * and needs Frames, while LoadSceneNow acts before it returns. The Recorder on Quay also shows
 * when its object is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "recorder.h"
#include "support/engine_fixture.h"

using namespace portolan;
using namespace portolan::testing;

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        SceneManager::RegisterScene("Harbor",
                                    [](Scene&) { GameObject::Create("Quay")->AddComponent<Recorder>("quay"); });
        SceneManager::RegisterScene("Game", [](Scene&) { GameObject::Create("WorldMap"); });
    }
};

TEST_F(SceneTest, SingleLoadsReplaceAllButPersistentObjects) {
    GameObject* root = GameObject::Create("GameManager");
    // Without this, the single loads below would remove the object along with the rest of the old
    // scene.
    DontDestroyOnLoad(root);
    std::vector<std::string> loaded;
    // The handler captures the local list by reference, so the subscription is scoped to end
    // before that list is destroyed.
    ScopedSubscription<Scene&, LoadSceneMode> watch(SceneManager::sceneLoaded(),
                                                    [&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });

    ASSERT_TRUE(SceneManager::LoadScene("Harbor"));
    EXPECT_EQ(GameObject::Find("Quay"), nullptr) << "loads happen at the end of the frame";
    Frames(1);
    EXPECT_NE(GameObject::Find("Quay"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Harbor");

    SceneManager::LoadScene("Game");
    Frames(1);
    EXPECT_EQ(GameObject::Find("Quay"), nullptr);
    // Replacing the scene runs the normal destroy hooks of its objects, and runs them once.
    EXPECT_EQ(CountOf("quay.OnDestroy"), 1);
    EXPECT_NE(GameObject::Find("WorldMap"), nullptr);
    EXPECT_NE(GameObject::Find("GameManager"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Harbor", "Game"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
    SceneManager::LoadSceneNow("Game");
    SceneManager::LoadSceneNow("Harbor", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
    EXPECT_EQ(GameObject::Find("Quay")->scene()->name(), "Harbor");
    GameObject* spawned = GameObject::Create("Spawned");
    // New objects go into the active scene, not the one loaded last, so this one belongs to Game
    // although Harbor came later.
    EXPECT_EQ(spawned->scene()->name(), "Game");
    EXPECT_TRUE(SceneManager::UnloadScene("Harbor"));
    EXPECT_EQ(GameObject::Find("Quay"), nullptr);
    EXPECT_NE(GameObject::Find("WorldMap"), nullptr);
}

TEST_F(SceneTest, UnknownScenesLogAndChangeNothing) {
    SceneManager::LoadSceneNow("Game");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Atlantis"));
    EXPECT_EQ(SceneManager::LoadSceneNow("Atlantis"), nullptr);
    EXPECT_FALSE(SceneManager::UnloadScene("Atlantis"));
    // Gives a wrongly queued load the chance to happen; Game must still be active afterwards.
    Frames(1);
    // Each of the three failed calls logs the name once.
    EXPECT_EQ(log.Count("Atlantis"), 3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

TEST_F(SceneTest, FindObjectsByNameAndTypeAcrossScenes) {
    SceneManager::LoadSceneNow("Game");
    SceneManager::LoadSceneNow("Harbor", LoadSceneMode::Additive);
    GameObject* persistent = GameObject::Create("Root");
    persistent->AddComponent<Recorder>("root");
    DontDestroyOnLoad(persistent);
    // One Recorder comes from Quay in Harbor and the other sits on the persistent object, so the
    // search isn't limited to the active scene.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    persistent->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), persistent);
}

TEST_F(SceneTest, ReparentingIntoAnotherSceneMovesTheObject) {
    SceneManager::LoadSceneNow("Game");
    SceneManager::LoadSceneNow("Harbor", LoadSceneMode::Additive);
    // Game is the active scene, so the buoy and its lamp start there and not in Harbor.
    GameObject* buoy = GameObject::Create("Buoy");
    GameObject::Create("Lamp", &buoy->transform());
    // Takes the whole subtree into the scene of the new parent, so unloading Harbor has to remove
    // the lamp as well as the buoy.
    buoy->transform().SetParent(&GameObject::Find("Quay")->transform());
    SceneManager::UnloadScene("Harbor");
    EXPECT_EQ(GameObject::Find("Quay/Buoy"), nullptr);
    EXPECT_EQ(GameObject::Find("Lamp"), nullptr);
}
