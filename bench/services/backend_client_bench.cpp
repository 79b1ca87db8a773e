// Frame time while cloud saves are on their way: the frame loop runs the backend client as an engine
// system, and a stand-in backend on loopback takes 20 ms over each save of a 200 KB record.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/backend_client.h"

namespace portolan {
namespace {

class StandInBackend {
public:
    StandInBackend() {
        server_.Post("/v1/sessions", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"playerId":"1","name":"bench","token":")" + std::string(64, 'a') +
                                R"(","expiresAt":4102444800})",
                            "application/json");
        });
        server_.Patch("/v1/players/1/data", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content(R"({"written":1})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~StandInBackend() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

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
