#include <cstdio>
#include <string>

#include "core/scripted_voyage.h"
#include "demo_scene.h"
#include "desktop_driver.h"
#include "game_start.h"
#include "headless_driver.h"
#include "options.h"
#include "platform/audio/audio_device.h"
#include "platform/core/application.h"
#include "platform/core/content_location.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "ship/manoeuvre_trials.h"
#include "world/port_flyover.h"

using namespace portolan;

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("portolan %s\n", Application::Version());
        return 0;
    }
    if (!options.errors.empty()) {
        for (const auto& e : options.errors)
            std::fprintf(stderr, "portolan: %s\n", e.c_str());
        std::fputs(UsageText().c_str(), stderr);
        return 2;
    }
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    const std::string& dataFolder = Application::PersistentDataPath();
    // One game per data folder: two would write the same save files under each other.
    Files::FolderLock dataLock;
    std::string lockError;
    switch (Files::FolderLock::Acquire(dataFolder, dataLock, &lockError)) {
    case Files::FolderLock::Result::Locked:
        break;
    case Files::FolderLock::Result::Busy:
        std::fprintf(stderr, "portolan: already running with this data folder (%s)\n", dataFolder.c_str());
        return 1;
    case Files::FolderLock::Result::Failed:
        std::fprintf(stderr, "portolan: cannot use the data folder %s: %s\n", dataFolder.c_str(), lockError.c_str());
        return 1;
    }
    Files::RemoveLeftoverTemporaries(dataFolder);
    Log::OpenFile(dataFolder + "/portolan.log");
    std::string contentError;
    if (!ContentLocation::Resolve(options.contentDir, &contentError)) {
        Log::Error(contentError);
        return 2;
    }
    if (options.seed) Random::InitState(*options.seed);

    if (options.demoScene) {
        DemoSceneOptions demo;
        demo.screenshotPath = options.screenshotPath;
        demo.frames = options.frames;
        demo.windowWidth = options.windowWidth;
        demo.windowHeight = options.windowHeight;
        demo.fullscreen = options.fullscreen;
        return RunDemoScene(demo);
    }

    if (options.manoeuvres) return RunManoeuvreTrials();
    if (options.headless && !options.script.empty()) return RunScriptedVoyage(options.script);
    if (!options.portFlyover.empty())
        return RunPortFlyover(options.portFlyover, options.windowWidth, options.windowHeight, options.port);

    UiSystem ui;
    Engine::AddSystem(&ui);
    int rc = 0;
    if (options.headless) {
        Application::SetHasDisplay(false);
        // The null renderer walks the same scene as the windowed one (particles, culling) and draws nothing.
        auto renderer = Renderer::CreateHeadless(options.windowWidth, options.windowHeight);
        Engine::AddSystem(renderer.get());
        AudioDevice::Initialize(AudioBackendKind::Loopback);
        ui.SetScreenSize(options.windowWidth, options.windowHeight);
        ScriptedInput script;
        Input::SetBackend(&script);
        Input::SetScreenSize(options.windowWidth, options.windowHeight);
        if (!StartGame(options)) return 2;
        RunHeadless(options.frames, [&](int frame) { RunFrameScript(options, frame, ui, &script); });
        rc = Engine::ExitCode();
        Log::Info("Headless run finished after " + std::to_string(options.frames) + " frames.");
        std::printf("%s\n", ScreensLine().c_str());
        Engine::Reset();
        Engine::RemoveSystem(renderer.get());
        AudioDevice::Shutdown();
        Input::SetBackend(nullptr);
    } else {
        rc = RunDesktop(options, ui);
    }
    Engine::RemoveSystem(&ui);
    return rc;
}
