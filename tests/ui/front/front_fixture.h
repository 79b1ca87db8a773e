#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/general_functions.h"
#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/wall_clock.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "state/game_status_tracker.h"
#include "support/screens_class_state.h"
#include "support/temp_dir.h"
#include "support/texts_class_state.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_end.h"
#include "ui/generic_interface_controller.h"
#include "ui/generic_popup.h"
#include "ui/screen_templates.h"
#include "ui/ui_sounds.h"

namespace portolan::front_testing {

using portolan::testing::HeadlessEngineTest;
using portolan::testing::TempDir;

// The wall clock and the display units are class-wide: every test starts on the system clock and
// the units of a fresh start.
inline const bool kFrontClassState = portolan::testing::ClassState::Register("front end", [] {
    WallClock::Release();
    GeneralFunctions::SetMetric(Metrics::Knots);
});

/// A popup standing in for the home-port map, so that the title's way to it can be followed.
class StandInMap : public GenericPopup {};

/// An engine with the game's root object (disabled: the start-up is not under test), the screen
/// framework, a data folder of its own, the front-end templates and a bare "Game" scene.
class FrontTest : public HeadlessEngineTest {
public:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        Application::SetPersistentDataPath(dir.str());
        UiSounds::SetPlayer([this](SoundNames s) { sounds.push_back(s); });
        Use(ui);
        ui.SetReadInput(false);
        ui.SetScreenSize(1920, 1080);
        ScreenTemplates::RegisterFrameworkTemplates();
        FrontEnd::RegisterTemplates();
        SceneManager::RegisterScene("Game", [](Scene&) { GameScenes::BuildScreenCanvases(); });
        Resources::UnregisterTemplate("Popups/MapPopup");
        GameObject* rootObject = GameObject::Create("GameManager");
        DontDestroyOnLoad(rootObject);
        root = rootObject->AddComponent<GameManager>();
        root->SetEnabled(false);
        status = root->GameStatus();
        status->SetDataFolder(dir.str());
        ads = rootObject->AddComponent<ADManager>();
        ads->Init();
        loader = root->AssetsLoader();
        GameScenes::BuildScreenCanvases();
        Frames(1);
    }

    /// Progress a player could lose: a job done and some coins.
    void GiveProgress() {
        status->SetJobsDone(3);
        status->SetTotalCoins(12000);
        status->SaveGameStatus(true);
    }
    static void RegisterStandInMap() {
        Resources::RegisterTemplate("Popups/MapPopup", [](GameObject& r) {
            ScreenTemplates::SetupPopupRoot(r, {600, 400});
            r.AddComponent<StandInMap>();
        });
    }

    template <class T> T* ShowInterface(const std::string& name) {
        Ref<GameObject> before = loader->GetCurrentInterface();
        loader->Load(name, LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
        T* screen = nullptr;
        RunUntil([&] {
            GameObject* current = loader->GetCurrentInterface();
            screen = current && current != before.Get() ? current->GetComponent<T>() : nullptr;
            return screen && screen->buttonsAreEnabled;
        });
        return screen && screen->buttonsAreEnabled ? screen : nullptr;
    }
    /// Opens a popup without parent and waits until it takes clicks.
    template <class T> T* OpenPopup(const std::string& name, GenericInterfaceController* parent = nullptr) {
        loader->Load(name, parent);
        return WaitForPopup<T>(name);
    }
    template <class T> static T* WaitForPopup(const std::string& name) {
        T* popup = nullptr;
        RunUntil([&] {
            popup = Popup<T>(name);
            return popup && popup->buttonsAreEnabled;
        });
        return popup && popup->buttonsAreEnabled ? popup : nullptr;
    }
    template <class T> static T* Popup(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go && !go->IsDestroyPending() ? go->GetComponent<T>() : nullptr;
    }
    /// Clicks the centre of the named (active) object as a mouse would.
    void Click(const std::string& objectName) {
        ui.UpdateLayout();
        GameObject* target = GameObject::Find(objectName);
        ASSERT_NE(target, nullptr) << objectName;
        Vector2 centre = RectTransform::Of(*target).screenRect().center();
        ui.PointerDown(-1, centre);
        ui.PointerUp(-1, centre);
        Frames(1);
    }
    static bool IsShown(const std::string& objectName) { return GameObject::Find(objectName) != nullptr; }
    /// Plays the stand-in rewarded video to its end.
    void WatchVideo() {
        RunUntil([&] { return !ads->IsPlaying(); }, ads->videoSeconds + 2);
    }

    TempDir dir;
    UiSystem ui;
    GameManager* root = nullptr;
    GameStatusTracker* status = nullptr;
    ADManager* ads = nullptr;
    AssetsLoaderManager* loader = nullptr;
    std::vector<SoundNames> sounds;
};

} // namespace portolan::front_testing
