#include <benchmark/benchmark.h>

#include <cmath>

#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/ui_system.h"
#include "state/game_status_tracker.h"
#include "tutorials/tutorial_templates.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/hud_layout.h"
#include "ui/hud/in_game_interface.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

/// The console loaded through the screen framework on a headless engine.
struct Console {
    UiSystem ui;
    InGameInterface* hud = nullptr;
    GameManager* root = nullptr;

    /// `withTutorials`: the tutorial popups exist, and this player has seen them all.
    explicit Console(bool withTutorials = false) {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
        AssetsLoaderManager::ResetClassState();
        Engine::AddSystem(&ui);
        ui.SetReadInput(false);
        ui.SetScreenSize(1920, 1080);
        ScreenTemplates::RegisterFrameworkTemplates();
        HudLayout::RegisterTemplates();
        root = GameObject::Create("GameManager")->AddComponent<GameManager>();
        root->SetEnabled(false);
        GameScenes::BuildScreenCanvases();
        if (withTutorials) {
            RegisterTutorialTemplates();
            for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
                root->GameStatus()->MarkAsSeen(ShowOneTime(i));
        }
        AssetsLoaderManager* loader = root->AssetsLoader();
        loader->Load("InGameInterface", LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
        for (int i = 0; i < 120 && !hud; ++i) {
            Engine::RunFrame(1.0f / 60.0f);
            GameObject* current = loader->GetCurrentInterface();
            InGameInterface* h = current ? current->GetComponent<InGameInterface>() : nullptr;
            if (h && h->buttonsAreEnabled) hud = h;
        }
        if (hud) hud->Initialize();
    }
    ~Console() {
        Engine::Reset();
        Engine::RemoveSystem(&ui);
        AssetsLoaderManager::ResetClassState();
    }
    void Update(int frame) {
        float t = float(frame % 600) / 60.0f;
        hud->UpdateInterface(std::sin(t), 0.3f, -0.2f, 4 + std::sin(t), 3000 * std::sin(t), 400, 300,
                             1600 - float(frame % 1600), 60, frame % 300 < 150, frame % 200 < 100);
    }
};

// One call of the per-frame read-out update with changing telemetry.
void BM_ConsoleUpdateInterface(benchmark::State& state) {
    Console console;
    if (!console.hud) {
        state.SkipWithError("console did not load");
        return;
    }
    int frame = 0;
    for (auto _ : state)
        console.Update(frame++);
}
BENCHMARK(BM_ConsoleUpdateInterface);

// The activation chain as a popup closes: gathering the player's marks and deciding the next step,
// with every tutorial template present and a mid-voyage player (the rules run furthest).
void BM_TutorialChainDecision(benchmark::State& state) {
    Console console(true);
    GameStatusTracker* status = console.hud ? console.root->GameStatus() : nullptr;
    if (!status) {
        state.SkipWithError("console did not load");
        return;
    }
    status->ResetTutorial();
    for (ShowOneTime item :
         {ShowOneTime::TutorialControlSelect, ShowOneTime::TutorialSelectMission, ShowOneTime::TutorialAcceleration,
          ShowOneTime::CloseButtonSelectmission, ShowOneTime::TutorialRadar, ShowOneTime::TutorialSkipTime,
          ShowOneTime::TutorialParking, ShowOneTime::TutorialSideEngines})
        status->MarkAsSeen(item);
    for (auto _ : state) {
        ChainStep step = NextChainStep(console.hud->TutorialChainInputs());
        benchmark::DoNotOptimize(step);
    }
}
BENCHMARK(BM_TutorialChainDecision);

// The whole activation after a popup closed with nothing left to show: the chain, then resuming
// and enabling the console.
void BM_TutorialChainThenActivation(benchmark::State& state) {
    Console console(true);
    GameStatusTracker* status = console.hud ? console.root->GameStatus() : nullptr;
    if (!status) {
        state.SkipWithError("console did not load");
        return;
    }
    for (auto _ : state)
        console.hud->MakeActions(true);
}
BENCHMARK(BM_TutorialChainThenActivation);

// A whole headless frame with the console: read-outs, engine frame, layout and the overlay geometry
// the renderer would draw, at 1920 x 1080.
void BM_ConsoleFrameWithOverlay(benchmark::State& state) {
    Console console;
    if (!console.hud) {
        state.SkipWithError("console did not load");
        return;
    }
    DrawList2D list;
    int frame = 0;
    for (auto _ : state) {
        console.Update(frame++);
        Engine::RunFrame(1.0f / 60.0f);
        list.Clear();
        console.ui.BuildOverlay(list, 1920, 1080);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ConsoleFrameWithOverlay)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace portolan
