/*
 * Builds the game's scenes in code and carries the start switches into them. RegisterAll puts the
 * templates in place, then gives SceneManager one builder per scene. Outside the intro, a builder
 * makes the camera, the canvases and, for MainScene, the root object, then runs what
 * AddSceneContent stored under the scene's name. Stored content and switches are shared by the
 * whole process and take effect at the next build. ResolveStartTarget asks the same registries, so
 * it finds these names only after they are registered.
 */
#include "core/game_scenes.h"

#include <map>
#include <vector>

#include "core/game_manager.h"
#include "core/harbor_scene.h"
#include "core/intro_popup.h"
#include "core/sailing_scene.h"
#include "harbor/customize/customize_templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "ui/cloud/login_popup.h"
#include "ui/framework_sample.h"
#include "ui/front/front_end.h"
#include "ui/map/map_popup.h"
#include "ui/screen_templates.h"
#include "ui/settings/settings_popup.h"

namespace portolan {
namespace {

GameScenes::StartSwitches& Switches() {
    static GameScenes::StartSwitches switches;
    return switches;
}

std::map<std::string, std::vector<GameScenes::Content>>& Contents() {
    static std::map<std::string, std::vector<GameScenes::Content>> contents;
    return contents;
}

void AddCanvas(const char* name, int sortingOrder) {
    // An object already bearing this name is kept as it is, so a repeated build does not stack a
    // second canvas.
    if (GameObject::Find(name)) return;
    GameObject* go = CreateUiObject(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    RectTransform::Of(*go).SetStretch();
}

void AddCamera(const Color& background) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
}

void AddContents(Scene& scene) {
    auto it = Contents().find(scene.name());
    if (it == Contents().end()) return;
    // Content must not call AddSceneContent for the scene being built: the push_back could move
    // the vector this loop is walking.
    for (const auto& content : it->second)
        content(scene);
}

void BuildMainScene(Scene& scene) {
    AddCamera(Color(0.03f, 0.09f, 0.16f, 1));
    GameScenes::BuildScreenCanvases();
    GameObject* root = GameObject::Create("GameManager");
    GameObject::Create("AudioListener", &root->transform());
    // The switches are copied in as soon as the component exists, well before LoadGraphics reads
    // them a second after start-up.
    GameScenes::ApplyStartSwitches(*root->AddComponent<GameManager>());
    AddContents(scene);
}

void BuildWorldScene(Scene& scene, const Color& sky) {
    // The stage itself comes from the harbor and sailing parts through AddSceneContent.
    AddCamera(sky);
    GameScenes::BuildScreenCanvases();
    AddContents(scene);
}

} // namespace

void GameScenes::BuildScreenCanvases() {
    // Order 0 against 10 draws popups over interfaces and leaves room for layers between them.
    AddCanvas("InterfaceCanvas", 0);
    AddCanvas("PopupCanvas", 10);
}

void GameScenes::RegisterAll() {
    ScreenTemplates::RegisterFrameworkTemplates();
    SettingsPopup::RegisterTemplate();
    RegisterCloudPopups();
    FrameworkSample::RegisterTemplates();
    FrontEnd::RegisterTemplates();
    MapPopup::RegisterTemplate();
    RegisterCustomizeTemplates();
    // The intro builder ignores its scene argument, so content added under "Intro" is not run.
    SceneManager::RegisterScene(kIntroScene, [](Scene&) {
        AddCamera(Color(0.03f, 0.09f, 0.16f, 1));
        IntroPopup::BuildIntro();
    });
    SceneManager::RegisterScene(std::string(ToString(SceneNames::MainScene)), BuildMainScene);
    // Must come before RegisterHarborScene, which registers a stage without camera or canvases
    // when it finds no "Harbor" scene.
    SceneManager::RegisterScene(std::string(ToString(SceneNames::Harbor)),
                                [](Scene& scene) { BuildWorldScene(scene, Color(0.42f, 0.62f, 0.78f, 1)); });
    SceneManager::RegisterScene(std::string(ToString(SceneNames::Game)),
                                [](Scene& scene) { BuildWorldScene(scene, Color(0.36f, 0.56f, 0.74f, 1)); });
    // The harbor stage joins "Harbor" and the sailing world joins "Game" as scene content.
    RegisterHarborScene();
    RegisterSailingScene();
}

void GameScenes::AddSceneContent(const std::string& sceneName, Content content) {
    // Appends without looking for duplicates: content added twice is built twice, so callers guard
    // against repeats themselves.
    Contents()[sceneName].push_back(std::move(content));
}

void GameScenes::SetStartSwitches(const StartSwitches& switches) {
    Switches() = switches;
}
const GameScenes::StartSwitches& GameScenes::GetStartSwitches() {
    return Switches();
}

void GameScenes::ApplyStartSwitches(GameManager& manager) {
    const StartSwitches& s = Switches();
    manager.showTitleScreen = s.showTitleScreen;
    manager.runGameFromStart = s.runGameFromStart;
    manager.typeToLoad = s.typeToLoad;
    manager.whatToLoad = s.whatToLoad;
}

std::optional<GameScenes::StartSwitches> GameScenes::ResolveStartTarget(const std::string& target) {
    // Only what this build can show: a name the enumerations know but no template backs would
    // start to an empty screen.
    auto exists = [](LoadingType type, const std::string& name) {
        switch (type) {
        case LoadingType::Scene:
            return SceneManager::HasScene(name);
        case LoadingType::Interface:
            return Resources::HasTemplate("Interfaces/" + name);
        case LoadingType::Popup:
            return Resources::HasTemplate("Popups/" + name);
        }
        return false;
    };
    StartSwitches s;
    s.runGameFromStart = false;
    // Only the first colon splits. "Popup:Map" has its colon at 5, giving the type Popup and the
    // name "Map", checked as template "Popups/Map". "Popup:" has size 6, so 5 + 1 >= 6 rejects the
    // empty name.
    size_t colon = target.find(':');
    if (colon != std::string::npos) {
        auto type = Parse<LoadingType>(target.substr(0, colon));
        if (!type || colon + 1 >= target.size()) return std::nullopt;
        s.typeToLoad = *type;
        s.whatToLoad = target.substr(colon + 1);
        if (!exists(s.typeToLoad, s.whatToLoad)) return std::nullopt;
        return s;
    }
    s.whatToLoad = target;
    // The first match wins: a name that is both a scene and a popup starts the scene unless the
    // "Popup:" prefix is given.
    for (LoadingType type : {LoadingType::Scene, LoadingType::Interface, LoadingType::Popup}) {
        if (exists(type, target)) {
            s.typeToLoad = type;
            return s;
        }
    }
    return std::nullopt;
}

} // namespace portolan
