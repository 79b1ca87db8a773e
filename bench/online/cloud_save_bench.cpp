// The game's frame while cloud saves of a long-played record run one after another: the record is
// encoded on the frame that starts the save, the request goes out on the backend client's worker
// and its answer (20 ms later) is handed to the game at the start of a later frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "online/play_fab_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/backend_client.h"
#include "stand_in_backend.h"
#include "state/game_status_tracker.h"

namespace portolan {
namespace {

void CloudSaveFrame(benchmark::State& state) {
    const bool saving = state.range(0) != 0;
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    bench::StandInBackend backend;
    BackendConfig config;
    config.url = backend.url();
    BackendClient client(config);
    Engine::AddSystem(&client);
    BackendClient::SetShared(&client);
    client.Login("bench", "bench-password", [](const BackendResult&) {});
    while (client.PendingCount() > 0)
        Engine::RunFrame(1.0f / 60.0f);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "portolan-cloud-bench";
    std::filesystem::create_directories(folder);
    GameObject* root = GameObject::Create("GameManager");
    auto* status = root->AddComponent<GameStatusTracker>(folder.string());
    // Every ship owned, lettered and flagged: the largest record a player builds up.
    for (int i = 0; i < kShipCount; ++i) {
        UpgradeVisual visual;
        visual.textBody = {{TextPosition::Body, "PORTOLAN " + std::to_string(i), {255, 255, 255, 255}}};
        visual.ownedFlags = {FlagsEnum::Tolvek, FlagsEnum(i)};
        status->BuyBoat(MyBoat(BoatName(i), visual, 1200, 80));
    }
    auto* manager = root->AddComponent<PlayFabManager>();
    manager->playFabID = client.PlayerId();
    if (!client.IsLoggedIn()) state.SkipWithError("the stand-in backend did not log in");

    int64_t saves = 0;
    double slowestMs = 0;
    PlayFabManager::onCloudOperation.Subscribe(
        [&](Operation, ResultOperation r) { saves += r == ResultOperation::Success; });
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (saving && !PlayFabManager::IsBusy()) manager->SaveDataOnCloud();
        Engine::RunFrame(1.0f / 60.0f);
        slowestMs = std::max(
            slowestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["saves"] = double(saves);
    state.counters["slowest_frame_ms"] = slowestMs;
    PlayFabManager::ResetClassState();
    BackendClient::SetShared(nullptr);
    Engine::RemoveSystem(&client);
    Engine::Reset();
    std::filesystem::remove_all(folder);
    Log::SetConsoleEnabled(true);
}
BENCHMARK(CloudSaveFrame)->Arg(0)->Arg(1)->ArgName("saving")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
} // namespace portolan
