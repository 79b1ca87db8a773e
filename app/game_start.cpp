#include "game_start.h"

#include <cstdio>

#include "core/game_scenes.h"
#include "input/user_input_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "ui/assets_loader_manager.h"
#include "ui/my_button.h"

namespace portolan {

bool StartGame(const Options& options) {
    GameScenes::RegisterAll();
    if (!options.start.empty()) {
        auto switches = GameScenes::ResolveStartTarget(options.start);
        if (!switches) {
            std::fprintf(stderr, "portolan: --start %s names no scene, interface or popup.\n", options.start.c_str());
            return false;
        }
        GameScenes::SetStartSwitches(*switches);
        Log::Info("Start: " + ToString(switches->typeToLoad) + " " + switches->whatToLoad);
    }
    SceneManager::LoadSceneNow(GameScenes::kIntroScene);
    return true;
}

void RunFrameScript(const Options& options, int frame) {
    for (const auto& click : options.clicksAt) {
        if (click.frame != frame) continue;
        GameObject* target = GameObject::Find(click.value);
        auto* button = target ? target->GetComponent<MyButton>() : nullptr;
        if (!button) {
            Log::Warning("Script: frame " + std::to_string(frame) + ": no button \"" + click.value + "\" to click.");
            continue;
        }
        // The same gate as a real pointer: a screen that is not interactive ignores the click.
        if (!button->IsInteractable()) {
            Log::Info("Script: frame " + std::to_string(frame) + ": \"" + click.value + "\" is not interactable.");
            continue;
        }
        Log::Info("Script: frame " + std::to_string(frame) + ": click " + click.value);
        UserInputManager::TriggerButtonClickEvent(target, -1);
    }
    for (int at : options.backKeyAt)
        if (at == frame) {
            Log::Info("Script: frame " + std::to_string(frame) + ": back key");
            UserInputManager::TriggerBackButtonPressedEvent();
        }
}

std::string ScreensLine() {
    Scene* scene = SceneManager::GetActiveScene();
    AssetsLoaderManager* loader = AssetsLoaderManager::CachedInstance();
    GameObject* screen = loader ? loader->GetCurrentInterface() : nullptr;
    GameObject* popup = AssetsLoaderManager::CurrentPopUp();
    return "screens: scene=" + (scene ? scene->name() : std::string("none")) +
           " interface=" + (screen ? screen->name() : std::string("none")) +
           " popup=" + (popup ? popup->name() : std::string("none"));
}

} // namespace portolan
