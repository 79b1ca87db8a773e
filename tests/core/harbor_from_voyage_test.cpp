#include <gtest/gtest.h>

#include <chrono>

#include "core/game_manager.h"
#include "core/harbor_scene.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "harbor/boat_visual.h"
#include "harbor/harbor_manager.h"
#include "input/generic_input.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"

namespace portolan::testing {
namespace {

/// A voyage on the open sea with the harbor loaded beside it, as the game has it.
class HarborFromVoyage : public SailingTest {
protected:
    TempDir dir;
    GameStatusTracker* status = nullptr;
    LevelManager* level = nullptr;

    void SetUp() override {
        SailingTest::SetUp();
        previousDataPath_ = Application::PersistentDataPath();
        Application::SetPersistentDataPath(dir.str());
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->showTitleScreen = false;
        Frames(1);
        status = manager->GameStatus();
        SettingsProperties settings = status->savedGameProperties.settings.value_or(SettingsProperties{});
        settings.input = InputOptions::Keyboard;
        status->savedGameProperties.settings = settings;
        for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
            status->MarkAsSeen(ShowOneTime(i));
        status->SetCurrentPort("Athens");
        status->SetBoatSerializableTransform(SerializableTransform(0, 0, -3000, 0, 30, 0, 1, 1, 1));
        RegisterHarborScene();
        RegisterSailingScene();
    }
    void TearDown() override {
        SailingTest::TearDown();
        Application::SetPersistentDataPath(previousDataPath_);
    }
    void Load() {
        ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
        Frames(2);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsInitialized());
        ASSERT_NE(HarborManager::Instance(), nullptr) << "the harbor is loaded beside the voyage";
        level->GameResume();
    }
    HarborManager& Harbor() { return *HarborManager::Instance(); }
    /// What the display's pause button does: pause, then hand over to the harbor.
    void OpenHarbor() {
        level->GamePause();
        level->OpenHarbor();
        AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
        RunUntil([&] { return !Harbor().ExchangeRunning(); });
    }
    void LeaveHarbor() {
        level->DisableHarbor();
        AssetsLoaderManager::TriggerMiddleTransitionReachedEvent();
        Frames(1);
        level->GameResume();
    }
    static void SetHour(GameStatusTracker& status, double hour) {
        // The clock starts at 06:00 for a game time of zero.
        const double seconds = (hour - 6) * 3600;
        status.SetGameTime(GameStatusTracker::Ticks(std::int64_t(seconds * 1e7)));
    }

private:
    std::string previousDataPath_;
};

TEST_F(HarborFromVoyage, TheHarborShowsTheSailingShipInPlaceOfTheVoyage) {
    status->BuyBoat(MyBoat(BoatName::Cruise_Ship_3, UpgradeVisual{}, 1600, 100));
    status->SetSelectedBoat(BoatName::Cruise_Ship_3);
    Load();
    EXPECT_FALSE(Harbor().gameObject().activeInHierarchy()) << "hidden while sailing";
    OpenHarbor();
    EXPECT_TRUE(Harbor().gameObject().activeInHierarchy());
    EXPECT_EQ(Harbor().BoatOnBerth(), BoatName::Cruise_Ship_3);
    EXPECT_FALSE(level->GetMapTransform()->gameObject().activeSelf());
    BoatVisual* sailingModel = nullptr;
    for (BoatVisual* visual : FindObjectsOfType<BoatVisual>(true))
        if (visual != Harbor().GetBoatVisual()) sailingModel = visual;
    ASSERT_NE(sailingModel, nullptr);
    EXPECT_FALSE(sailingModel->gameObject().activeInHierarchy()) << "only the berth's ship is in sight";

    LeaveHarbor();
    EXPECT_FALSE(Harbor().gameObject().activeInHierarchy());
    EXPECT_TRUE(sailingModel->gameObject().activeInHierarchy());
    EXPECT_TRUE(level->GetMapTransform()->gameObject().activeSelf());
}

TEST_F(HarborFromVoyage, TheBerthIsLitByTheVoyagesNight) {
    SetHour(*status, 21);
    Load();
    OpenHarbor();
    EXPECT_TRUE(Harbor().LightsOn());
    EXPECT_TRUE(Harbor().spotLight->activeInHierarchy());
    LeaveHarbor();
}

TEST_F(HarborFromVoyage, TheBerthIsDarkByTheVoyagesDay) {
    SetHour(*status, 12);
    Load();
    OpenHarbor();
    EXPECT_FALSE(Harbor().LightsOn());
    EXPECT_FALSE(Harbor().spotLight->activeInHierarchy());
}

} // namespace
} // namespace portolan::testing
