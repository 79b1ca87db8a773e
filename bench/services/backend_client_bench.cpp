// Frame time while cloud saves are on their way: the frame loop runs the backend client as an engine
// system, and a stand-in backend on loopback takes 20 ms over each save of a 200 KB record.
#include <benchmark/benchmark.h>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/backend_client.h"
#include "stand_in_backend.h"

namespace portolan {
namespace {

using bench::StandInBackend;

void FrameTime(benchmark::State& state) {
    const bool saving = state.range(0) != 0;
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    StandInBackend backend;
    BackendConfig config;
    config.url = backend.url();
    BackendClient client(config);
    Engine::AddSystem(&client);
    bool loggedIn = false;
    client.Login("bench", "bench-password", [&](const BackendResult& r) { loggedIn = r.ok; });
    while (client.PendingCount() > 0)
        Engine::RunFrame(1.0f / 60.0f);
    if (!loggedIn) state.SkipWithError("the stand-in backend did not log in");

    const BackendClient::UserData save = {{"GameSave", std::string(200 * 1024, 'Q')}};
    int64_t saves = 0;
    for (auto _ : state) {
        if (saving && client.PendingCount() == 0)
            client.WriteUserData(save, [&](const BackendResult& r) { saves += r.ok; });
        Engine::RunFrame(1.0f / 60.0f);
    }
    state.counters["saves"] = double(saves);
    Engine::RemoveSystem(&client);
    Engine::Reset();
    Log::SetConsoleEnabled(true);
}
BENCHMARK(FrameTime)->Arg(0)->Arg(1)->ArgName("saving")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
} // namespace portolan
