#pragma once
#include <string>

#include "common/enum_names.h"
#include "core/game_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"

namespace portolan::testing {

/// The application root on a save folder of the test's own, as the sailing-scene tests start it.
class SailingRootTest : public SailingTest {
protected:
    TempDir dir;
    GameStatusTracker* status = nullptr;

    void SetUp() override {
        SailingTest::SetUp();
        previousDataPath_ = Application::PersistentDataPath();
    }
    void TearDown() override {
        SailingTest::TearDown();
        Application::SetPersistentDataPath(previousDataPath_);
    }

    /// A root without the title screen; it reads the save files of the test's folder when it starts.
    GameStatusTracker* StartRoot() {
        Application::SetPersistentDataPath(dir.str());
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->showTitleScreen = false;
        Frames(1);
        status = manager->GameStatus();
        return status;
    }
    /// The desktop's keys drive the ship, whatever the device would choose.
    void UseKeyboard() {
        SettingsProperties settings = status->savedGameProperties.settings.value_or(SettingsProperties{});
        settings.input = InputOptions::Keyboard;
        status->savedGameProperties.settings = settings;
    }
    /// A player past the first-run tutorial.
    void MarkEveryTutorialSeen() {
        for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
            status->MarkAsSeen(ShowOneTime(i));
    }

    template <class T> T* Shown() const {
        GameObject* popup = AssetsLoaderManager::CurrentPopUp();
        return popup ? popup->GetComponent<T>() : nullptr;
    }
    template <class T> T* WaitFor() {
        T* popup = nullptr;
        RunUntil([&] { return (popup = Shown<T>()) && popup->buttonsAreEnabled; });
        return popup;
    }

private:
    std::string previousDataPath_;
};

} // namespace portolan::testing
