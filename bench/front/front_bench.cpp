// The front end on a headless host: from the root scene's start to the first title frame that
// takes a click (its waits in game time beside the wall time spent), and from the title's New game
// to the ship sailing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/game_scenes.h"
#include "core/level_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/host/host.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/title_screen_interface.h"
#include "ui/generic_popup.h"

namespace portolan {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

struct Run {
    std::unique_ptr<Host> host;
    std::string folder;
};

Run StartGame(int iteration) {
    Log::SetConsoleEnabled(false);
    Run run;
    run.folder =
        (std::filesystem::temp_directory_path() / ("portolan-front-bench-" + std::to_string(iteration))).string();
    std::filesystem::remove_all(run.folder);
    std::filesystem::create_directories(run.folder);
    Application::SetPersistentDataPath(run.folder);
    run.host = Host::CreateHeadless();
    GameScenes::RegisterAll();
    SceneManager::LoadSceneNow("MainScene");
    return run;
}

TitleScreenInterface* ReadyTitle() {
    AssetsLoaderManager* loader = AssetsLoaderManager::CachedInstance();
    GameObject* current = loader ? loader->GetCurrentInterface() : nullptr;
    auto* title = current ? current->GetComponent<TitleScreenInterface>() : nullptr;
    return title && title->buttonsAreEnabled ? title : nullptr;
}

// Game seconds count the title's own waits (one second, the fades, the show animation).
void BM_RootToClickableTitle(benchmark::State& state) {
    int iteration = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Run run = StartGame(iteration++);
        int frames = 0;
        while (!ReadyTitle() && frames < 600) {
            run.host->RunFrame(kFrame);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["game_seconds"] = frames * kFrame;
        if (!ReadyTitle()) state.SkipWithError("the title never took clicks");
        run.host.reset();
        std::filesystem::remove_all(run.folder);
    }
}
BENCHMARK(BM_RootToClickableTitle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// New game on a fresh record: the home-port map's Play, then the sailing scene to its first frame.
void BM_TitleToSailing(benchmark::State& state) {
    int iteration = 100;
    for (auto _ : state) {
        Run run = StartGame(iteration++);
        for (int i = 0; i < 600 && !ReadyTitle(); ++i)
            run.host->RunFrame(kFrame);
        TitleScreenInterface* title = ReadyTitle();
        if (!title) {
            state.SkipWithError("the title never took clicks");
            return;
        }
        const auto start = Clock::now();
        title->PerformClickActions(GameObject::Find("NewGameButton"), -1);
        int frames = 0;
        bool pressedPlay = false;
        auto sailing = [] {
            LevelManager* level = LevelManager::Instance();
            return level && level->IsInitialized();
        };
        while (!sailing() && frames < 1200) {
            if (!pressedPlay)
                if (GameObject* play = GameObject::Find("PlayButton")) {
                    // The map's own handler, as a click on Play reaches it.
                    if (auto* popup = AssetsLoaderManager::CurrentPopUp())
                        if (auto* generic = popup->GetComponent<GenericPopup>();
                            generic && generic->buttonsAreEnabled) {
                            generic->PerformClickActionsPopup(play, -1);
                            pressedPlay = true;
                        }
                }
            run.host->RunFrame(kFrame);
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["game_seconds"] = frames * kFrame;
        if (!sailing()) state.SkipWithError("the voyage never started");
        run.host.reset();
        std::filesystem::remove_all(run.folder);
    }
}
BENCHMARK(BM_TitleToSailing)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace portolan
