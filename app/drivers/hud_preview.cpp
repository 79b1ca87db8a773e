/*
 * Shows the in-game console on its own, fed with sample telemetry, and can save a picture of it.
 * The longer overload opens a window, sets up a plain camera, the canvases and a disabled game
 * manager that supplies the game status and the asset loader, then asks that loader for the
 * console. A callback before each frame looks for the console, sets it up once when it appears,
 * and from then on passes it the control scheme's output. The same callback fires the sample
 * message and the shutter at set points of the run.
 */
#include "drivers/hud_preview.h"

#include <cmath>
#include <cstdio>

#include "common/general_functions.h"
#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "input/control_schemes.h"
#include "input/generic_input.h"
#include "input/user_input_manager.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/help_overlay.h"
#include "ui/hud/hud_layout.h"
#include "ui/hud/in_game_interface.h"
#include "ui/screen_templates.h"

namespace portolan {

int RunHudPreview(int w, int h, const std::string& screenshotPath, int frames) {
    return RunHudPreview(w, h, screenshotPath, frames, HudPreviewOptions{});
}

int RunHudPreview(int w, int h, const std::string& screenshotPath, int frames, const HudPreviewOptions& options) {
    HostOptions ho;
    ho.title = "Portolan console preview";
    ho.width = w;
    ho.height = h;
    ho.vsync = false;
    ho.resizable = false;
    ho.audio = false;
    std::string error;
    auto host = Host::CreateDesktop(ho, &error);
    if (!host) {
        Log::Error("HUD preview: " + error);
        return 1;
    }

    ScreenTemplates::RegisterFrameworkTemplates();
    HudLayout::RegisterTemplates();
    GameObject* camera = GameObject::Create("Main Camera");
    auto* cam = camera->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.16f, 0.42f, 0.55f, 1);
    GameScenes::BuildScreenCanvases();
    GameObject* rootObject = GameObject::Create("GameManager");
    auto* root = rootObject->AddComponent<GameManager>();
    root->SetEnabled(false); // the start-up sequence is not part of the preview
    TextLoaderManager::ReadXML(TextLoaderManager::kGameTable);
    GameStatusTracker* status = root->GameStatus();
    SettingsProperties settings;
    // The same scheme goes into the saved settings, the control component and the console's
    // UpdateInput; the three must agree, or the console shows other controls than those driving
    // it.
    settings.input = options.scheme;
    settings.metric = Metrics::Knots;
    status->savedGameProperties.settings = settings;
    AssetsLoaderManager* loader = root->AssetsLoader();

    GameObject* sailing = GameObject::Create("Sailing");
    auto* boost = sailing->AddComponent<SpeedBoostManager>();
    boost->SetGameStatus(status);
    boost->Initialize(true, SpeedBoostCategory::Coins);
    GenericInput* scheme = CreateControlScheme(*sailing, options.scheme);

    loader->Load(std::string(ToString(GUIInterfaceNames::InGameInterface)), LoadingType::Interface,
                 InterfaceLoadingType::UseLoadingScreen);
    // Lives outside the callback so that it keeps its value between frames and tells, after the
    // run, whether the console ever loaded.
    InGameInterface* hud = nullptr;
    FrameLoop loop;
    loop.frames = frames;
    loop.beforeFrame = [&](int frame) {
        if (!hud) {
            GameObject* current = loader->GetCurrentInterface();
            // There may be no interface yet, or one without this component; both leave hud null,
            // and the next frame tries again.
            hud = current ? current->GetComponent<InGameInterface>() : nullptr;
            if (hud) {
                hud->Initialize();
                hud->UpdateInput(options.scheme);
                // Needs the engine controls that belong to the console, so it cannot happen before
                // the console is found.
                scheme->InitializeInput(hud->GetMainEngienScript(), hud->GetFrontEngienScript(),
                                        hud->GetBackEngienScript(), true, 1, 0.65f, 0.3f, -0.45f);
                hud->SetAncoraButton(true);
                if (options.showHelp)
                    if (auto* chart = FindObjectOfType<HelpOverlay>(true)) chart->Show(true);
            }
        }
        // Not an else branch: the frame that sets the console up also feeds it its first values.
        if (hud) {
            scheme->Advance(Time::DeltaTime());
            const InputProperties& cmd = scheme->GetUserInput();
            // Time comes from the frame number, not the clock, so a given frame always gets the
            // same speed, within 0.05 of 4.1.
            float t = float(frame) / 60.0f;
            // Half throttle gives 100 + 3200 = 3300 rpm.
            float rpm = 100 + 6400 * cmd.accelerationEngineMainPercent;
            hud->SetEngineRanges({100, 6400, 4000});
            hud->UpdateInterface(cmd.accelerationEngineMainPercent, cmd.accelerationEngineFrontPercent,
                                 cmd.accelerationEngineBackPercent, 4.1f + 0.05f * std::sin(t), rpm,
                                 640 * cmd.accelerationEngineFrontPercent, 640 * cmd.accelerationEngineBackPercent,
                                 options.fuel, options.life, true, cmd.lightsOn);
            // With 120 frames the message comes at frame 60. The test is for one exact frame, so
            // it is left out if the console loads later than that.
            if (options.showMessage && frame == frames / 2)
                InGameInterface::TriggerShowTextEvent(
                    GeneralFunctions::ColoredText(TextLoaderManager::GetText("OutOfFuel"), Color(1, 0.2f, 0.15f, 1)),
                    1000, true, SoundNames::RadarWarning);
            // Frame 80 of 120, which leaves the remaining frames for the result to appear before
            // the final picture.
            if (options.takePicture && frame == frames * 2 / 3)
                if (GameObject* shutter = GameObject::Find("TakeScreenshot"))
                    UserInputManager::TriggerButtonClickEvent(shutter, -1);
        }
    };
    host->RunFrames(loop);
    int rc = 0;
    // The frames ran out before the console appeared; that counts as a failure and no picture is
    // written.
    if (!hud) {
        Log::Error("HUD preview: the console did not load.");
        rc = 1;
    } else if (!screenshotPath.empty() && !Renderer::CaptureScreenshot(screenshotPath)) {
        rc = 1;
    }
    return rc;
}

} // namespace portolan
