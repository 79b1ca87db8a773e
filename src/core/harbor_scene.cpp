/*
 * Puts the harbor stage into the "Harbor" scene, as added content or as a scene of its own.
 */
#include "core/harbor_scene.h"

#include <string>

#include "common/screen_names.h"
#include "core/game_scenes.h"
#include "harbor/harbor_screens.h"
#include "harbor/harbor_stage.h"
#include "platform/core/scene.h"

namespace portolan {

void RegisterHarborScene() {
    RegisterHarborStageTemplates();
    HarborScreens::RegisterTemplates();
    const std::string name(ToString(SceneNames::Harbor));
    // AddSceneContent does not check for duplicates, so this flag keeps repeated calls from
    // building the stage twice.
    static bool contentAdded = false;
    if (!contentAdded) {
        GameScenes::AddSceneContent(name, [](Scene& scene) { BuildHarborStage(scene); });
        contentAdded = true;
    }
    if (!SceneManager::HasScene(name)) SceneManager::RegisterScene(name, [](Scene& scene) { BuildHarborStage(scene); });
}

} // namespace portolan
