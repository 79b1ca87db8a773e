#include "tutorials/tutorial_pause_popup.h"

#include <string>

#include "audio/sound_loader_manager.h"
#include "common/screen_names.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"

namespace portolan {

void TutorialPausePopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    if (button->name() == "ResumeButton")
        ClosePopup(true);
    else if (button->name() == "MainMenuButton")
        MainMenu();
}

void TutorialPausePopup::MainMenu() {
    if (SoundLoaderManager* sounds = SoundLoaderManager::Current()) sounds->StopFxSounds();
    if (GameStatusTracker* status = GameStatus()) {
        // Only the marks go: the title's own rule still counts the voyage so far as progress, so a
        // new game asks before it clears anything.
        status->ResetTutorial();
        status->SaveGameStatus(false);
    }
    AssetsLoaderManager* loader = AssetsLoader();
    if (!loader) {
        Log::Warning("TutorialPausePopup: no screen loader to leave for the title.");
        return;
    }
    DisablePopup();
    loader->Load(std::string(ToString(SceneNames::Harbor)),
                 std::string(ToString(GUIInterfaceNames::TitleScreenInterface)),
                 InterfaceLoadingType::UseLoadingScreen);
}

} // namespace portolan
