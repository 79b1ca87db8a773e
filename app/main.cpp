/*
 * Takes the program from its command line to its exit code. main settles the data folder, its
 * lock, the log, the content and the seed in that order, then hands over to one of the special
 * drivers or opens a host and a BackendClient for RunGame. RunGame hooks scripted actions,
 * screenshots and the frame profile into the host's loop, then saves the game and reports. Status
 * 2 stands for options or content that cannot be used, 1 for a failed lock, host or screenshot;
 * otherwise the engine's own exit code is returned.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/game_manager.h"
#include "demo/demo_scene.h"
#include "drivers/manoeuvre_trials.h"
#include "drivers/port_flyover.h"
#include "drivers/scripted_voyage.h"
#include "frame_profile.h"
#include "game_start.h"
#include "options.h"
#include "platform/core/application.h"
#include "platform/core/content_location.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/services/backend_client.h"
#include "platform/ui/ui_system.h"

using namespace portolan;

namespace {

// An address from --cloud-url goes before the stored "CloudUrl" preference. The paths are built
// from the persistent data path, so this must run after --data-dir has been applied.
BackendConfig CloudConfig(const Options& options) {
    BackendConfig config;
    config.url = options.cloudUrl.empty() ? Prefs::GetString("CloudUrl") : options.cloudUrl;
    config.caFile = Prefs::GetString("CloudCaFile");
    config.sessionPath = Application::PersistentDataPath() + "/cloud_session.json";
    config.deviceIdPath = Application::PersistentDataPath() + "/cloud_device_id";
    return config;
}

// The game on the host the command line chose: --frames N runs N frames of 1/60 s each (as fast as
// they go, so that --screenshot-at frames are reproducible); without it a window plays in real time.
int RunGame(Host& host, const Options& options) {
    if (!StartGame(options)) return 2;
    int rc = 0;
    // Built even when no profile is wanted, hence the floor of 1. For --bench-frames 600 the loop
    // runs 480 + 2 * 600 = 1680 frames.
    FrameProfile profile(std::max(options.benchFrames, 1));
    FrameLoop loop;
    loop.frames = options.benchFrames > 0 ? profile.TotalFrames() : options.frames;
    if (options.logFrameRate) loop.reportSeconds = 10;
    // The loop's callbacks hold references to locals of this function, which is sound as long as
    // they are called only while RunFrames is running.
    loop.beforeFrame = [&](int frame) { RunFrameScript(options, frame, *host.ui(), host.scriptedInput()); };
    // Pictures need a window; a headless run draws none.
    if (host.window())
        loop.afterFrame = [&](int frame) {
            // A failed picture marks the run as failed but does not stop it, so later pictures are
            // still tried.
            for (const auto& shot : options.screenshotsAt)
                if (shot.frame == frame && !Renderer::CaptureScreenshot(shot.value)) rc = 1;
            if (options.benchFrames > 0 && Renderer::Instance()) profile.AfterFrame(frame, *Renderer::Instance());
        };
    const int frames = host.RunFrames(loop);
    // Adding 0.5 before the cast rounds to the nearest percent: a scale of 0.667 gives 67, where
    // plain truncation would give 66.
    if (options.benchFrames > 0 && host.window())
        profile.Print(stdout, std::to_string(host.window()->drawableWidth()) + "x" +
                                  std::to_string(host.window()->drawableHeight()) + ", scene at " +
                                  std::to_string(int(Renderer::RenderScale() * 100 + 0.5f)) + "%");
    GameManager::SaveRunningGame();
    // A failed screenshot keeps its status 1; only a run without one takes over the engine's code,
    // such as the 2 passed to RequestQuit for a bad camera rig.
    if (rc == 0) rc = Engine::ExitCode();
    // The final picture is taken only when nothing has failed so far, including a quit with a
    // nonzero code.
    if (host.window() && rc == 0 && !options.screenshotPath.empty() &&
        !Renderer::CaptureScreenshot(options.screenshotPath))
        rc = 1;
    if (!host.window()) Log::Info("Headless run finished after " + std::to_string(frames) + " frames.");
    std::printf("%s\n", ScreensLine().c_str());
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    // Help and version are answered before the errors are looked at, so --help works even beside
    // an unknown option, and neither touches the data folder.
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
    // Must come before the path is first read, because the lock, the log and the cloud files are
    // all placed by it.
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
    // Only with the lock held: until then, temporary files here could belong to a game that is
    // still writing them. The log is opened after it for the same reason.
    Files::RemoveLeftoverTemporaries(dataFolder);
    Log::OpenFile(dataFolder + "/portolan.log");
    std::string contentError;
    if (!ContentLocation::Resolve(options.contentDir, &contentError)) {
        Log::Error(contentError);
        return 2;
    }
    if (options.seed) Random::InitState(*options.seed);

    // The special runs from here on are tried in order and the first match wins. They get the
    // lock, log, content and seed set up above, but not the cloud client, which is created further
    // down.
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
    if (!options.script.empty())
        return RunScriptedVoyageInWindow(options.script, options.windowWidth, options.windowHeight);
    if (!options.portFlyover.empty())
        return RunPortFlyover(options.portFlyover, options.windowWidth, options.windowHeight, options.port);

    HostOptions host;
    host.width = options.windowWidth;
    host.height = options.windowHeight;
    host.fullscreen = options.fullscreen;
    host.vsync = options.frames < 0 && options.benchFrames < 0; // counted runs go as fast as they can
    std::unique_ptr<Host> chosen = options.headless ? Host::CreateHeadless(host) : OpenDesktopHost(host);
    if (!chosen) return 1;
    // The cloud backend serves the whole run; its answers are handed over at the start of each frame.
    BackendClient cloud(CloudConfig(options));
    Engine::AddSystem(&cloud);
    BackendClient::SetShared(&cloud);
    // `cloud` lives on this stack frame, so both the shared pointer and the engine's entry must be
    // withdrawn before main returns. The save at the end of RunGame still happens while the client
    // is registered.
    int rc = RunGame(*chosen, options);
    BackendClient::SetShared(nullptr);
    Engine::RemoveSystem(&cloud);
    return rc;
}
