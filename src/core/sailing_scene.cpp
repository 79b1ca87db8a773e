#include "core/sailing_scene.h"

#include "core/game_scenes.h"
#include "core/level_manager.h"
#include "harbor/ship_graphics_templates.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "ship/ship_engine_templates.h"
#include "tutorials/tutorial_templates.h"
#include "ui/calibrate_tilt_popup.h"
#include "ui/hud/hud_layout.h"
#include "ui/jobs/job_popups.h"
#include "ui/map/map_popup.h"
#include "ui/service/service_popups.h"
#include "world/service_point.h"
#include "world/world_map_object.h"

namespace portolan {

void BuildSailingSceneContent(Scene&) {
    EnsureSailingLayers();
    BuildWorldMapObject(WorldContentMap(), &WorldContentPorts(), &WorldContentCoast());
    if (!GameObject::Find("InterfaceCanvas")) GameObject::Create("InterfaceCanvas");
    GameObject::Create("LevelManager")->AddComponent<LevelManager>();
}

void RegisterSailingScene() {
    RegisterShipTemplates();
    CalibrateTiltPopup::RegisterTemplate();
    HudLayout::RegisterTemplates();
    RegisterJobPopupTemplates();
    RegisterServicePopupTemplates();
    MapPopup::RegisterTemplate();
    RegisterTutorialTemplates();
    ServicePoint::InstallOnTemplates();
    // The game's scene list builds "Game" with its canvases and camera, then adds this content;
    // tools and tests that run the sailing scene alone get a scene of just the content.
    static bool contentAdded = false;
    if (!contentAdded) {
        GameScenes::AddSceneContent("Game", BuildSailingSceneContent);
        contentAdded = true;
    }
    if (!SceneManager::HasScene("Game")) SceneManager::RegisterScene("Game", BuildSailingSceneContent);
}

} // namespace portolan
