#include <algorithm>
#include <atomic>
#include <thread>

#include "cloud_api_fixture.h"
#include "test_databases.h"

namespace portolan::testing {
namespace {

using nlohmann::json;

// Version k of a player's record: two keys that must always agree, and a large body whose every
// byte tells the version, so a torn or mixed write cannot pass for a whole one.
std::string Body(int player, int version) {
    std::string text = "p" + std::to_string(player) + "-v" + std::to_string(version) + "-";
    text.resize(200 * 1024, char('a' + version % 26));
    return text;
}
std::string Meta(int player, int version) {
    return "p" + std::to_string(player) + "-v" + std::to_string(version);
}

TEST_F(CloudApiTest, KillingTheServerDuringWritesLeavesEveryRecordOldOrNew) {
    constexpr int kPlayers = 12;
    std::vector<TestPlayer> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(Register("sailor" + std::to_string(i)));
        json body = {{"data", {{"GameSave", Body(i, 0)}, {"Meta", Meta(i, 0)}}}};
        ASSERT_EQ(Patch(players[i].DataPath(), body.dump(), players[i].token)->status, 200);
    }

    // Every player keeps writing newer versions until the server dies under it.
    std::atomic<bool> stop{false};
    std::vector<std::atomic<int>> acknowledged(kPlayers);
    std::vector<std::thread> writers;
    for (int i = 0; i < kPlayers; ++i)
        writers.emplace_back([&, i] {
            httplib::Client http("127.0.0.1", server_->port());
            http.set_keep_alive(true);
            for (int v = 1; !stop; ++v) {
                json body = {{"data", {{"GameSave", Body(i, v)}, {"Meta", Meta(i, v)}}}};
                auto res =
                    http.Patch(players[i].DataPath().c_str(), Auth(players[i].token), body.dump(), "application/json");
                if (!res) break;
                if (res->status == 200) acknowledged[i] = v;
            }
        });
    // Kill once every player has had a newer version acknowledged, so writes are surely in flight.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allAdvanced = [&] {
        return std::all_of(acknowledged.begin(), acknowledged.end(), [](const auto& a) { return a.load() > 0; });
    };
    while (!allAdvanced() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server_->Stop(SIGKILL);
    stop = true;
    for (auto& t : writers)
        t.join();

    ASSERT_TRUE(server_->Start()) << server_->Log();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    int advanced = 0;
    for (int i = 0; i < kPlayers; ++i) {
        json data = ReadData(players[i]);
        std::string meta = data.value("Meta", "");
        size_t dash = meta.rfind("-v");
        ASSERT_NE(dash, std::string::npos) << meta;
        int version = std::stoi(meta.substr(dash + 2));
        EXPECT_EQ(data.value("GameSave", ""), Body(i, version)) << "player " << i << " has a torn record";
        // Nothing acknowledged was lost; at most the one write in flight may have landed unacknowledged.
        EXPECT_GE(version, acknowledged[i].load()) << "player " << i;
        EXPECT_LE(version, acknowledged[i].load() + 1) << "player " << i;
        advanced += version > 0;
    }
    EXPECT_GT(advanced, 0) << "no write landed before the kill; the test proved nothing";
}

// The load test tool at a reduced count, against each backend.
class CloudLoadTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CloudLoadTest, ConcurrentSavesAndLoadsLoseAndMixNothing) {
    bool postgres = GetParam() == "postgres";
    if (postgres && PostgresUnderTest().empty()) GTEST_SKIP() << kNoPostgres;
    TestDatabase db(postgres);
    ASSERT_FALSE(db.address().empty()) << db.error();
    CloudServerProcess server(PORTOLAN_CLOUD_BINARY, {"--db", db.address(), "--argon2-memory", "8", "--threads", "64"},
                              db.dir().str());
    ASSERT_TRUE(server.Start()) << server.Log();
    std::string out = db.dir().str() + "/load.txt";
    std::string command = std::string(PORTOLAN_CLOUD_LOAD_BINARY) + " --url " + server.url() +
                          " --clients 40 --pairs 1000 > " + out + " 2>&1";
    int status = std::system(command.c_str());
    std::string report = CloudServerProcess::Read(out);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("errors 0, mismatches 0"), std::string::npos) << report;
    std::printf("%s: %s", GetParam().c_str(), report.c_str());
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudLoadTest, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
} // namespace portolan::testing
