// The harbor in a 1280 x 720 window: the slowest frame of a ship exchange on the berth, and the
// time from the pause button to the harbor screen taking clicks (cover to uncover).
// Under Xvfb: xvfb-run -a -s "-screen 0 1920x1080x24" portolan_bench_harbor
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "core/harbor_scene.h"
#include "core/level_manager.h"
#include "harbor/harbor_interface.h"
#include "harbor/harbor_manager.h"
#include "input/user_input_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/in_game_interface.h"

namespace portolan {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Host> OpenWindow(benchmark::State& state, bool ui) {
    Log::SetConsoleEnabled(false);
    HostOptions ho;
    ho.width = 1280;
    ho.height = 720;
    ho.vsync = false;
    ho.ui = ui;
    ho.audio = false;
    std::string error;
    auto host = Host::CreateDesktop(ho, &error);
    if (!host) state.SkipWithError(("no display or no OpenGL 3.3 (run under xvfb-run): " + error).c_str());
    return host;
}

/// One frame as the screen gets it (read back, so the GPU work is in it), `seconds` of game time
/// long; returns its seconds of wall time.
double TimedFrame(Host& host, std::vector<uint8_t>& pixels, float seconds = kFrame) {
    const auto start = Clock::now();
    host.RunFrame(seconds);
    int w = 0, h = 0;
    host.renderer()->ReadPixels(pixels, w, h);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration puts the next ship of the catalogue on the berth and steps frames until the
// exchange is over and the new ship has been drawn once.
void BM_ShipExchangeWorstFrame(benchmark::State& state) {
    auto host = OpenWindow(state, false);
    if (!host) return;
    RegisterHarborScene();
    if (!SceneManager::LoadSceneNow("Harbor") || !HarborManager::Instance()) {
        state.SkipWithError("the harbor stage could not be built");
        return;
    }
    HarborManager& harbor = *HarborManager::Instance();
    harbor.RefreshScene(QualityLevel(state.range(0)));
    harbor.InstantiateBoat(BoatName::Tanker_Ship_0, true);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 30; ++i)
        TimedFrame(*host, pixels);
    double worst = 0;
    int boat = 0;
    for (auto _ : state) {
        boat = (boat + 1) % kShipCount;
        harbor.InstantiateBoat(BoatName(boat), false);
        do
            worst = std::max(worst, TimedFrame(*host, pixels));
        while (harbor.ExchangeRunning());
        worst = std::max(worst, TimedFrame(*host, pixels));
    }
    state.counters["worst_frame_ms"] = worst * 1000;
}
BENCHMARK(BM_ShipExchangeWorstFrame)
    ->Arg(int(QualityLevel::Low))
    ->Arg(int(QualityLevel::High))
    ->Iterations(22)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

template <class T> T* CurrentInterface(AssetsLoaderManager& loader) {
    GameObject* current = loader.GetCurrentInterface();
    T* screen = current && !current->IsDestroyPending() ? current->GetComponent<T>() : nullptr;
    return screen && screen->buttonsAreEnabled ? screen : nullptr;
}

void ClickNamed(Component& screen, const std::string& name) {
    for (Transform* t : screen.gameObject().GetComponentsInChildren<Transform>(true))
        if (t->gameObject().name() == name) {
            UserInputManager::TriggerButtonClickEvent(&t->gameObject(), -1);
            return;
        }
}

/// Steps frames as the desktop loop does until `done`: each frame as long as the last one took,
/// at least a sixtieth of a second (the frame cap). Returns those seconds.
template <class Done> double ShownSecondsUntil(Host& host, std::vector<uint8_t>& pixels, Done done) {
    double seconds = 0;
    float step = kFrame;
    for (int i = 0; i < 600 && !done(); ++i) {
        step = float(std::max(double(kFrame), TimedFrame(host, pixels, step)));
        seconds += step;
    }
    return seconds;
}

// From the pause button at sea to the harbor screen taking clicks, with the loading screen's cover
// and uncover; each iteration then returns to sea (not timed).
void BM_OpenHarborFromVoyage(benchmark::State& state) {
    auto host = OpenWindow(state, true);
    if (!host) return;
    const std::string data = "/tmp/portolan-bench-harbor";
    Application::SetPersistentDataPath(data);
    GameScenes::RegisterAll();
    auto* root = GameObject::Create("GameManager")->AddComponent<GameManager>();
    root->showTitleScreen = false;
    std::vector<uint8_t> pixels;
    TimedFrame(*host, pixels);
    GameStatusTracker* status = root->GameStatus();
    for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
        status->MarkAsSeen(ShowOneTime(i));
    status->SetCurrentPort("Athens");
    AssetsLoaderManager& loader = *root->AssetsLoader();
    loader.Load("Game", "InGameInterface", InterfaceLoadingType::UseLoadingScreen);
    ShownSecondsUntil(*host, pixels, [&] { return CurrentInterface<InGameInterface>(loader) != nullptr; });
    if (!CurrentInterface<InGameInterface>(loader)) {
        state.SkipWithError("the voyage did not start");
        return;
    }
    double slowest = 0;
    for (auto _ : state) {
        ClickNamed(*CurrentInterface<InGameInterface>(loader), "PauseButton");
        const double open =
            ShownSecondsUntil(*host, pixels, [&] { return CurrentInterface<HarborInterface>(loader) != nullptr; });
        slowest = std::max(slowest, open);
        state.SetIterationTime(open);
        state.PauseTiming();
        if (HarborInterface* harbor = CurrentInterface<HarborInterface>(loader)) ClickNamed(*harbor, "ReturnButton");
        ShownSecondsUntil(*host, pixels, [&] { return CurrentInterface<InGameInterface>(loader) != nullptr; });
        state.ResumeTiming();
    }
    state.counters["slowest_s"] = slowest;
}
BENCHMARK(BM_OpenHarborFromVoyage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace portolan
