/*
 * Sets up the screen framework for a test and puts the in-game console on it. SetUp registers the
 * templates, creates the root object with its managers, and hooks the sound player and the text
 * event to fill `sounds` and `messages`. A test then calls ShowHud, acts through Click or Update,
 * and reads the recordings and the console's fields. The text subscription captures the fixture,
 * so TearDown has to remove it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "input/user_input_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "state/game_status_tracker.h"
#include "support/screens_class_state.h"
#include "support/temp_dir.h"
#include "support/texts_class_state.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/hud_layout.h"
#include "ui/hud/in_game_interface.h"
#include "ui/screen_templates.h"
#include "ui/ui_sounds.h"

namespace portolan::hud_testing {

using portolan::testing::HeadlessEngineTest;
using portolan::testing::TempDir;

/// An engine with the screen framework on a root object, the two canvases, the console's
/// templates and a data folder of its own; sounds and messages are recorded.
class HudTest : public HeadlessEngineTest {
public:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        Application::SetPersistentDataPath(dir.str());
        Random::InitState(7);
        UiSounds::SetPlayer([this](SoundNames s) { sounds.push_back(s); });
        Use(ui);
        // Clicks come from events raised by the tests; a test driven by the mouse turns reading on
        // again.
        ui.SetReadInput(false);
        ui.SetScreenSize(1920, 1080);
        ScreenTemplates::RegisterFrameworkTemplates();
        HudLayout::RegisterTemplates();
        GameObject* rootObject = GameObject::Create("GameManager");
        DontDestroyOnLoad(rootObject);
        root = rootObject->AddComponent<GameManager>();
        root->SetEnabled(false); // the start-up sequence is not under test
        status = root->GameStatus();
        status->SetDataFolder(dir.str());
        // Walks the enum by value, which needs ShowOneTime to run from 0 without gaps.
        for (int i = 0; i < EnumValueCount(ShowOneTime{}); ++i)
            status->MarkAsSeen(ShowOneTime(i));
        loader = root->AssetsLoader();
        GameScenes::BuildScreenCanvases();
        messageSubscription =
            InGameInterface::onShowText.Subscribe([this](std::string text, int priority, bool, SoundNames) {
                messages.push_back({text, priority});
            });
        Frames(1);
    }
    void TearDown() override {
        InGameInterface::onShowText.Unsubscribe(messageSubscription);
        HeadlessEngineTest::TearDown();
    }

    /// Loads the console through the screen framework, waits until it takes clicks and initialises it.
    InGameInterface* ShowHud() {
        // A sailing scene's own console may already be up; the loaded one replaces it.
        GameObject* before = loader->GetCurrentInterface();
        loader->Load("InGameInterface", LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
        InGameInterface* hud = nullptr;
        RunUntil([&] {
            GameObject* current = loader->GetCurrentInterface();
            // Passes over the old console, whose enabled buttons could otherwise end the wait at
            // once. `before` may also be null.
            if (current == before) return false;
            hud = current ? current->GetComponent<InGameInterface>() : nullptr;
            return hud && hud->buttonsAreEnabled;
        });
        // Null when no new console turned up, which is why callers assert on the result.
        if (hud) hud->Initialize();
        return hud;
    }
    static GameObject* Named(const std::string& name) { return GameObject::Find(name); }
    /// Clicks a console button as the hub reports a mouse click.
    static void Click(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        // A fatal assertion leaves just this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_NE(go, nullptr) << name;
        UserInputManager::TriggerButtonClickEvent(go, -1);
    }
    // Reorders its arguments for UpdateInterface. Numbers convert to one another silently, so a
    // change to either parameter list has to be matched by hand.
    static void Update(InGameInterface& hud, float speed = 0, float fuel = 1600, float life = 100,
                       bool canUseBoost = true, bool lights = false, float main = 0, float front = 0, float back = 0,
                       float rpm = 0) {
        hud.UpdateInterface(main, front, back, speed, rpm, 0, 0, fuel, life, canUseBoost, lights);
    }
    int Count(SoundNames sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }

    struct Message {
        std::string text;
        int priority;
    };

    TempDir dir;
    UiSystem ui;
    // Borrowed from the root object; the fixture deletes none of them.
    GameManager* root = nullptr;
    GameStatusTracker* status = nullptr;
    AssetsLoaderManager* loader = nullptr;
    std::vector<SoundNames> sounds;
    // Filled from the event itself, so an entry shows that a text was sent, not that the box
    // accepted it.
    std::vector<Message> messages;
    SubscriptionId messageSubscription = 0;
};

} // namespace portolan::hud_testing
