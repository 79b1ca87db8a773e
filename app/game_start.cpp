/*
 * Turns the command line's choices into calls on the game. Part of the work is set up once, before
 * the intro scene loads: StartGame registers the scenes, sets the start switches and has two
 * helpers subscribe to sceneLoaded, whose handlers act later, as scenes come in. The rest runs
 * frame by frame: RunFrameScript matches the frame number against the scripted actions and waits
 * for an initialized level before it touches camera or rain. ScreensLine only reads which scene
 * and screens are current.
 */
#include "game_start.h"

#include <cstdio>

#include "cameras/camera_manager.h"
#include "common/boat_types.h"
#include "common/screen_names.h"
#include "common/weather_enums.h"
#include "core/game_scenes.h"
#include "core/level_manager.h"
#include "input/user_input_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/settings/settings_manager.h"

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
        Log::Info("Start: " + std::string(ToString(switches->typeToLoad)) + " " + switches->whatToLoad);
    }
    // SailThisShip and ApplyRunSettings only subscribe handlers, so both must come before
    // LoadSceneNow, or the intro scene would come in without the run's settings. A bad ship name
    // stops the start before any scene is loaded.
    if (!options.boat.empty() && !SailThisShip(options.boat)) return false;
    ApplyRunSettings(options);
    SceneManager::LoadSceneNow(GameScenes::kIntroScene);
    return true;
}

bool SailThisShip(const std::string& name) {
    std::optional<BoatName> boat = Parse<BoatName>(name, true);
    if (!boat) {
        std::fprintf(stderr, "portolan: --boat %s is not one of the ships.\n", name.c_str());
        return false;
    }
    // Selected as the sailing scene comes in, before its controller starts and builds the ship.
    SceneManager::sceneLoaded().Subscribe([ship = *boat](Scene& scene, LoadSceneMode) {
        // Nothing here unsubscribes, so the handler meets later scenes too and must pass over all
        // but the sailing one. It captures the ship by value because `boat` is gone by the time it
        // runs.
        if (scene.name() != std::string(ToString(SceneNames::Game))) return;
        GameStatusTracker* status = FindObjectOfType<GameStatusTracker>(true);
        if (!status) return;
        // A ship already owned keeps its record. Otherwise it is added at maxFuel and maxLife,
        // before SetSelectedBoat, so that the selection falls on an owned ship.
        if (!status->OwnedBoat(ship))
            status->BuyBoat(MyBoat(ship, UpgradeVisual{}, GameStatusTracker::maxFuel, GameStatusTracker::maxLife));
        status->SetSelectedBoat(ship);
        Log::Info("Start: sailing " + std::string(ToString(ship)));
    });
    return true;
}

void ApplyRunSettings(const Options& options) {
    const auto quality = Parse<QualityLevel>(options.quality, true);
    const auto resolution = Parse<QualityLevel>(options.resolution, true);
    // With none of these options given, no handler is subscribed and the player's own settings
    // stay untouched.
    if (!quality && !resolution && !options.openSea && !options.noTutorial) return;
    // Every scene that comes in finds them set, the sailing scene before its controller reads them.
    SceneManager::sceneLoaded().Subscribe(
        [quality, resolution, openSea = options.openSea, noTutorial = options.noTutorial](Scene& scene, LoadSceneMode) {
            if (SettingsManager* settings = FindObjectOfType<SettingsManager>(true)) {
                // A level chosen for the run is not overruled by the first start's frame-rate measure.
                if (quality || resolution) settings->autoSet = false;
                // Compared first because the handler runs for each scene that comes in, and the
                // level may already be right from an earlier one.
                if (quality && settings->GetQualityLevel() != *quality) settings->SetQualityLevel(*quality);
                if (resolution && settings->ResolutionLevel() != *resolution) settings->SetResolutionLevel(*resolution);
            }
            GameStatusTracker* status = FindObjectOfType<GameStatusTracker>(true);
            // The settings above apply in any scene that has a SettingsManager; what follows
            // belongs to the sailing scene and needs its status object.
            if (!status || scene.name() != std::string(ToString(SceneNames::Game))) return;
            // Walks the enum by number from 0 up to and including TutorialLicense, so a tutorial
            // added after that value would not be marked.
            if (noTutorial)
                for (int i = 0; i <= int(ShowOneTime::TutorialLicense); ++i)
                    status->MarkAsSeen(ShowOneTime(i));
            if (openSea) {
                // Between Crete and Africa, some 150 km from either: nothing but sea and sky around.
                status->SetBoatSerializableTransform(SerializableTransform(8000, 0, -5200, 0, 260, 0, 1, 1, 1));
                Log::Info("Start: in open water");
            }
        });
}

void RunFrameScript(const Options& options, int frame, UiSystem& ui, ScriptedInput* script) {
    // --camera N: once the ship sails, step through the rigs as the camera button does.
    static LevelManager* switchedFor = nullptr;
    LevelManager* level = LevelManager::Instance();
    // `switchedFor` remembers the level already handled, so the rigs are stepped once per
    // LevelManager and not on each frame. It is set before the range check, which also keeps the
    // error from repeating.
    if (options.camera > 0 && level && level->IsInitialized() && switchedFor != level) {
        switchedFor = level;
        const CameraManager* cameras = level->GetCameraManager();
        const int rigs = cameras ? cameras->maxCameras : 0;
        // Rigs count from 0: with 3 rigs, --camera 2 passes and --camera 3 ends the run with code
        // 2. The return also drops this frame's other actions.
        if (options.camera >= rigs) {
            std::fprintf(stderr, "portolan: --camera %d: this ship has %d camera rigs (0 to %d).\n", options.camera,
                         rigs, rigs - 1);
            Engine::RequestQuit(2);
            return;
        }
        for (int i = 0; i < options.camera; ++i)
            level->ChangeCamera();
        Log::Info("Start: camera rig " + std::to_string(options.camera));
    }
    static LevelManager* rainedOn = nullptr;
    // Waits for an initialized level and acts once on it, in the same way as the camera above,
    // with its own remembered pointer.
    if (const auto rain = Parse<PrecipitationLevel>(options.rain, true);
        rain && level && level->IsInitialized() && rainedOn != level) {
        rainedOn = level;
        level->PrecipitaionLevel(*rain);
        level->IsRaining(true);
        Log::Info("Start: " + std::string(ToString(*rain)) + " rain");
    }
    for (const auto& click : options.clicksAt) {
        if (click.frame != frame) continue;
        // Looked up by name on the very frame, since the button may belong to a screen that opened
        // during the run. A missing button is logged and the run goes on.
        GameObject* target = GameObject::Find(click.value);
        auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
        if (!rect) {
            Log::Warning("Script: frame " + std::to_string(frame) + ": no button \"" + click.value + "\" to click.");
            continue;
        }
        // Brings the layout up to date before screenRect is read, so that the click lands where
        // the button is now.
        ui.UpdateLayout();
        Vector2 centre = rect->screenRect().center();
        Log::Info("Script: frame " + std::to_string(frame) + ": click " + click.value);
        // Whatever lies frontmost at that point takes the click, as with a real mouse.
        ui.PointerDown(-1, centre);
        ui.PointerUp(-1, centre);
    }
    for (const auto& typed : options.typedAt) {
        if (typed.frame != frame) continue;
        // The text itself stays out of the log: it may be a password.
        Log::Info("Script: frame " + std::to_string(frame) + ": type " + std::to_string(typed.value.size()) +
                  " characters");
        ui.InjectText(typed.value);
    }
    for (int at : options.backKeyAt) {
        if (at != frame) continue;
        Log::Info("Script: frame " + std::to_string(frame) + ": back key");
        // With a script the key is pressed for this frame and released for the next: --back-at 200
        // presses at 200 and releases at 201. Without one the event is raised directly, and there
        // is no key to release.
        if (script) {
            script->At(frame).PressKey(KeyCode::Escape);
            script->At(frame + 1).ReleaseKey(KeyCode::Escape);
        } else {
            UserInputManager::TriggerBackButtonPressedEvent();
        }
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
