#pragma once
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "online/fb_functions.h"
#include "online/play_fab_manager.h"
#include "platform/services/backend_client.h"
#include "state/game_status_tracker.h"
#include "support/cloud_server_process.h"
#include "support/temp_dir.h"
#include "support/texts_class_state.h"
#include "ui/framework_fixture.h"

namespace portolan::testing {

inline const bool kOnlineClassState = ClassState::Register("online", [] {
    PlayFabManager::ResetClassState();
    FbFunctions::ResetClassState();
    BackendClient::SetShared(nullptr);
});

/// The game's root with its player state in a temporary data folder, the cloud save and the
/// social gateway; StartServer runs a portolan-cloud on loopback with SQLite beside it.
class OnlineTest : public testing_support::FrameworkTest {
protected:
    using Event = std::pair<Operation, ResultOperation>;

    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        FrameworkTest::SetUp();
        status = root->GameStatus();
        status->SetDataFolder((dir.path() / "device-a").string());
        std::filesystem::create_directories(status->DataFolder());
        manager = root->PlayFabManager();
        gateway = root->FbFunctions();
        PlayFabManager::onCloudOperation.Subscribe(
            [this](Operation o, ResultOperation r) { events.emplace_back(o, r); });
    }
    void TearDown() override {
        if (!clients.empty()) Engine::RemoveSystem(clients.back().get());
        BackendClient::SetShared(nullptr);
        FrameworkTest::TearDown();
        clients.clear();
        server.reset();
    }

    void StartServer() {
        server = std::make_unique<CloudServerProcess>(
            PORTOLAN_CLOUD_BINARY,
            std::vector<std::string>{"--db", (dir.path() / "cloud.db").string(), "--argon2-memory", "8"}, dir.str());
        ASSERT_TRUE(server->Start()) << server->Log();
    }
    /// A client as a run on this device makes it; `session` names the file its login is kept in.
    BackendClient& UseClient(const std::string& url, const std::string& session = "session-a.json",
                             const std::string& device = "") {
        BackendConfig config;
        config.url = url;
        config.sessionPath = (dir.path() / session).string();
        if (!device.empty()) config.deviceIdPath = (dir.path() / device).string();
        clients.push_back(std::make_unique<BackendClient>(config));
        if (clients.size() > 1) Engine::RemoveSystem(clients[clients.size() - 2].get());
        Engine::AddSystem(clients.back().get());
        BackendClient::SetShared(clients.back().get());
        return *clients.back();
    }
    /// Runs frames, with short naps of wall time, until `done` or `seconds` pass.
    static bool FramesUntil(const std::function<bool()>& done, double seconds = 20) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Engine::RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool Ended() const { return !events.empty() && events.back().second != ResultOperation::Waiting; }
    /// Registers (or logs in) through the gateway, as the login popup does.
    void LogIn(const std::string& name, const std::string& password, bool create) {
        bool answered = false, ok = false;
        auto id = FbFunctions::onLoginAnswered.Subscribe([&](bool loggedIn, const std::string&) {
            answered = true;
            ok = loggedIn;
        });
        gateway->LoginWithAccount(name, password, create);
        ASSERT_TRUE(FramesUntil([&] { return answered; }));
        FbFunctions::onLoginAnswered.Unsubscribe(id);
        ASSERT_TRUE(ok);
    }

    TempDir dir{"portolan-online-"};
    std::unique_ptr<CloudServerProcess> server;
    std::vector<std::unique_ptr<BackendClient>> clients;
    GameStatusTracker* status = nullptr;
    PlayFabManager* manager = nullptr;
    FbFunctions* gateway = nullptr;
    std::vector<Event> events;
};

} // namespace portolan::testing
