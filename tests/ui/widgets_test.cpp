/*
 * Drives screen widgets and adverts frame by frame and reads what they produce: cell sizes, hub
 * events, log lines and calls on a named object. Input comes from clicks on objects found by name
 * or from a scripted backend keyed by frame number. The button and back-key tests listen on the
 * static events of UserInputManager. The advert tests share a fixture that adds an ADManager to
 * the root and a receiver that counts rewards.
 */
#include <gtest/gtest.h>

#include "framework_fixture.h"
#include "input/user_input_manager.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "ui/ad_manager.h"
#include "ui/auto_resize_grid.h"
#include "ui/my_button.h"

using namespace portolan;
using namespace portolan::testing_support;

using WidgetsTest = FrameworkTest;

TEST_F(WidgetsTest, GridCellsFillTheRectangle) {
    GameObject* canvas = GameObject::Find("InterfaceCanvas");
    GameObject* go = CreateUiObject("Grid", &canvas->transform());
    RectTransform::Of(*go).SetFixed({0.5f, 0.5f}, {0, 0}, {330, 220});
    auto* grid = go->AddComponent<GridLayoutGroup>();
    grid->spacing = {10, 20};
    auto* sizer = go->AddComponent<AutoResizeGrid>();
    sizer->col = 3;
    sizer->row = 2;
    Frames(1);
    // Spacing is taken off once per cell, not once per gap: 330 / 3 - 10 = 100 across and 220 / 2
    // - 20 = 90 down.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 100.0f);
    EXPECT_FLOAT_EQ(grid->cellSize.y, 90.0f);
    // A zero count is read as one cell rather than dividing by zero.
    EXPECT_FLOAT_EQ(AutoResizeGrid::CellSizeFor(330, 220, 0, 0, {10, 20}).x, 320.0f);
}

TEST_F(WidgetsTest, ButtonReportsToTheHubOnlyWhileInteractable) {
    GameObject* canvas = GameObject::Find("InterfaceCanvas");
    GameObject* go = CreateUiObject("HubButton", &canvas->transform());
    RectTransform::Of(*go).SetFixed({0.5f, 0.5f}, {0, 0}, {200, 100});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<MyButton>();
    std::vector<std::string> events;
    UserInputManager::onButtonDown.Subscribe(
        [&](GameObject* b, int id) { events.push_back("down " + b->name() + " " + std::to_string(id)); });
    UserInputManager::onButtonUp.Subscribe(
        [&](GameObject* b, int id) { events.push_back("up " + b->name() + " " + std::to_string(id)); });
    UserInputManager::onButtonClick.Subscribe(
        [&](GameObject* b, int id) { events.push_back("click " + b->name() + " " + std::to_string(id)); });
    Frames(1);
    ClickOn("HubButton");
    // The order is part of the check: the release is reported before the click.
    EXPECT_EQ(events, (std::vector<std::string>{"down HubButton -1", "up HubButton -1", "click HubButton -1"}));
    events.clear();
    button->SetInteractable(false);
    ClickOn("HubButton");
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetsTest, HubRaisesTheBackKeyOnceInTheFrameItGoesDown) {
    ScriptedInput script;
    Input::SetBackend(&script);
    root->gameObject().AddComponent<UserInputManager>();
    int backs = 0;
    UserInputManager::onBackButtonPressed.Subscribe([&] { ++backs; });
    script.At(2).PressKey(KeyCode::Escape);
    script.At(6).ReleaseKey(KeyCode::Escape);
    // This press is not released within the ten frames, so the count of 2 follows presses and not
    // releases.
    script.At(8).PressKey(KeyCode::Escape);
    Frames(10);
    // The script is a local object, so the backend must let go of it before the test returns.
    Input::SetBackend(nullptr);
    EXPECT_EQ(backs, 2) << "held for four frames, it still counts once per press";
}

// Has no behaviour of its own; it gives the registered method an object to live on, which
// ShowVideo reaches by object name and method name.
class RewardReceiver : public Component {};

class AdvertTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ads = root->gameObject().AddComponent<ADManager>();
        ads->Init();
        GameObject* target = GameObject::Create("RewardTarget");
        auto* receiver = target->AddComponent<RewardReceiver>();
        receiver->RegisterMethod("Reward", [this](const std::any&) { ++rewards; });
    }
    ADManager* ads = nullptr;
    int rewards = 0;
};

TEST_F(AdvertTest, OnlyAVideoWatchedToTheEndCallsBack) {
    Time::SetTimeScale(0); // videos play over a paused game
    ads->ShowVideo("Coins", "RewardTarget", "Reward");
    EXPECT_TRUE(ads->IsPlaying());
    EXPECT_NE(GameObject::Find(ADManager::kScreenName), nullptr);
    // At 60 frames a second this stops ten frames short of the end; the 15 frames below then run
    // five past it.
    Frames(int(ads->videoSeconds * 60) - 10);
    EXPECT_EQ(rewards, 0) << "nothing changes until the end";
    Frames(15);
    EXPECT_FALSE(ads->IsPlaying());
    EXPECT_EQ(rewards, 1);

    ads->ShowVideo("Coins", "RewardTarget", "Reward");
    Frames(30);
    ClickOn("SkipVideoButton");
    EXPECT_FALSE(ads->IsPlaying());
    // Waits out a whole video length after the skip, so a reward that merely came late would raise
    // the count above the 1 left by the first showing.
    Frames(int(ads->videoSeconds * 60));
    EXPECT_EQ(rewards, 1) << "a skipped video calls nothing";
    EXPECT_EQ(GameObject::Find(ADManager::kScreenName), nullptr);
}

TEST_F(AdvertTest, AWatchedVideoWithoutItsTargetIsLogged) {
    LogCapture log;
    ads->ShowVideo("Fuel", "GonePopup", "Reward");
    Frames(int(ads->videoSeconds * 60) + 5);
    EXPECT_TRUE(log.Contains("no object \"GonePopup\""));
    EXPECT_EQ(rewards, 0);
}
