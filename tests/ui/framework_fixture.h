#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/screens_class_state.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_interface_controller.h"
#include "ui/generic_popup.h"
#include "ui/screen_templates.h"
#include "ui/ui_sounds.h"

namespace portolan::testing_support {

/// What the test screens heard, in order ("Interface:OpenButton", "PopupA:CloseButton", ...).
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

/// An interface that records the buttons it hears; "OpenButton" opens "PopupA" as its parent.
class TestInterface : public GenericInterfaceController {
public:
    void PerformClickActions(GameObject* button, int id) override {
        GenericInterfaceController::PerformClickActions(button, id);
        Heard().push_back(gameObject().name() + ":" + button->name());
        if (button->name() == "OpenButton") AssetsLoader()->Load("PopupA", this);
    }
    void BackButtonPresssed() override { Heard().push_back(gameObject().name() + ":back"); }
};

/// A popup that records the buttons it hears; "CloseButton" closes it.
class TestPopup : public GenericPopup {
public:
    void PerformClickActionsPopup(GameObject* button, int id) override {
        GenericPopup::PerformClickActionsPopup(button, id);
        Heard().push_back(gameObject().name() + ":" + button->name());
        if (button->name() == "CloseButton") ClosePopup(true);
    }
};

/// An engine with the screen framework on a root object, the UI system (for pointer tests), two
/// canvases and test templates: "Interfaces/TestInterface" (animated), "Interfaces/StillInterface"
/// (no animator), "Popups/PopupA" and "Popups/PopupB".
class FrameworkTest : public portolan::testing::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        Heard().clear();
        sounds.clear();
        UiSounds::SetPlayer([this](SoundNames s) { sounds.push_back(s); });
        Use(ui);
        ui.SetReadInput(false);
        ui.SetScreenSize(1920, 1080);
        ScreenTemplates::RegisterFrameworkTemplates();
        RegisterTestTemplates();
        GameObject* rootObject = GameObject::Create("GameManager");
        root = rootObject->AddComponent<GameManager>();
        // The start-up sequence is not under test here; the accessors work on a disabled component.
        root->SetEnabled(false);
        loader = root->AssetsLoader();
        GameScenes::BuildScreenCanvases();
        Frames(1);
    }

    static void RegisterTestTemplates() {
        Resources::RegisterTemplate("Interfaces/TestInterface", [](GameObject& r) {
            ScreenTemplates::SetupInterfaceRoot(r, true);
            ScreenTemplates::AddButton(r, "OpenButton", {0.5f, 0.5f}, {0, 0}, {300, 100}, "OPEN");
            ScreenTemplates::AddButton(r, "CornerButton", {0, 0}, {120, 60}, {200, 100}, "CORNER");
            r.AddComponent<TestInterface>();
        });
        Resources::RegisterTemplate("Interfaces/StillInterface", [](GameObject& r) {
            ScreenTemplates::SetupInterfaceRoot(r, false);
            r.AddComponent<TestInterface>();
        });
        for (const char* name : {"PopupA", "PopupB"})
            Resources::RegisterTemplate(std::string("Popups/") + name, [](GameObject& r) {
                ScreenTemplates::SetupPopupRoot(r, {600, 400});
                ScreenTemplates::AddButton(r, "CloseButton", {0.5f, 0}, {0, 80}, {300, 90}, "CLOSE");
                r.AddComponent<TestPopup>();
            });
    }

    /// Loads an interface and waits until it is interactive.
    TestInterface* ShowInterface(const std::string& name) {
        loader->Load(name, LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
        TestInterface* screen = nullptr;
        RunUntil([&] {
            GameObject* current = loader->GetCurrentInterface();
            screen = current ? current->GetComponent<TestInterface>() : nullptr;
            return screen && screen->buttonsAreEnabled;
        });
        return screen;
    }
    static TestPopup* PopupNamed(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go && !go->IsDestroyPending() ? go->GetComponent<TestPopup>() : nullptr;
    }
    /// Clicks at the centre of the named object's rectangle as a mouse would.
    void ClickOn(const std::string& objectName) {
        ui.UpdateLayout();
        GameObject* target = GameObject::Find(objectName);
        ASSERT_NE(target, nullptr) << objectName;
        Vector2 centre = RectTransform::Of(*target).screenRect().center();
        ui.PointerDown(-1, centre);
        ui.PointerUp(-1, centre);
    }

    UiSystem ui;
    GameManager* root = nullptr;
    AssetsLoaderManager* loader = nullptr;
    std::vector<SoundNames> sounds;
};

} // namespace portolan::testing_support
