/*
 * Exercises BackendClient from the caller's side: its requests return at once and their callbacks
 * arrive later through the frame loop. The base fixture gives each client a session file in the
 * test's folder, and Await registers the client as an engine system, starts one request and runs
 * frames until the answer is in. Depending on the test, the other end is a real server process, a
 * deliberately slow local HTTP server, a closed port or nothing. Clients built in the same test
 * share the session file, which is how a restart is imitated.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/services/backend_client.h"
#include "support/cloud_server_process.h"
#include "support/temp_dir.h"

namespace portolan::testing {
namespace {

/// Runs frames until `done` holds or `seconds` of wall time pass, the way the desktop loop does
/// (a frame, then a short sleep); returns the number of frames run.
template <class Pred> int FramesUntil(Pred done, double seconds) {
    int frames = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first frame, so 0 frames run if it already holds. The
    // deadline ends the loop as well, so a caller has to check for itself whether the condition
    // was met.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        Engine::RunFrame(1.0f / 60.0f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return frames;
}

// Base for the client tests. It starts each one from a reset engine with console logging off and
// supplies the configuration and the waiting helper.
class BackendClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing to a connection the other side has closed raises SIGPIPE, which by default ends
        // the whole test process; ignored, it becomes an ordinary write error.
        std::signal(SIGPIPE, SIG_IGN);
        Log::SetConsoleEnabled(false);
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        // The console switch belongs to the process and not to the fixture, so it is turned on
        // again for whatever test runs next.
        Log::SetConsoleEnabled(true);
    }
    // The session path is the same for every client of a test, so a second client picks up the
    // session the first one saved.
    BackendConfig Config(const std::string& url) {
        BackendConfig c;
        c.url = url;
        c.sessionPath = (dir_.path() / "cloud_session.json").string();
        return c;
    }
    /// Sends one request through `client` as an engine system and waits for its callback.
    template <class Start> BackendResult Await(BackendClient& client, Start start, double seconds = 20) {
        std::optional<BackendResult> got;
        // The client joins the engine before the request starts, because its callbacks are
        // delivered from the frame loop.
        Engine::AddSystem(&client);
        start([&](const BackendResult& r) { got = r; });
        FramesUntil([&] { return got.has_value(); }, seconds);
        // The client usually is a local of the test, so it has to leave the engine's list before
        // it is destroyed.
        Engine::RemoveSystem(&client);
        EXPECT_TRUE(got) << "no answer within " << seconds << " s";
        // After a timeout the failure is already recorded, and an empty result is returned so that
        // the caller does not read from an empty optional.
        return got.value_or(BackendResult{});
    }

    TempDir dir_{"portolan-cloud-client-"};
};

TEST_F(BackendClientTest, WithoutAnEndpointEveryRequestFailsAtOnceAsNotConfigured) {
    // The addresses fail for different reasons, among them a wrong scheme, a missing host and a
    // path after the host.
    for (const std::string url : {"", "ftp://example.org", "http://", "https://host/some/path"}) {
        BackendClient client(Config(url));
        EXPECT_FALSE(client.IsConfigured()) << url;
        std::vector<std::string> errors;
        auto note = [&](const BackendResult& r) {
            EXPECT_FALSE(r.ok);
            errors.push_back(r.error);
        };
        client.GetServerTime(note);
        client.Login("name", "password", note);
        client.WriteUserData({{"GameSave", "x"}}, note);
        // With an endpoint, reading without a session gives "not logged in"; here the missing
        // configuration is reported first.
        client.ReadUserData(note);
        EXPECT_TRUE(errors.empty()) << "callbacks wait for the frame loop";
        EXPECT_EQ(client.PendingCount(), 4u);
        // Delivers the waiting callbacks directly, so this test needs no frame loop and the client
        // is not added to the engine.
        client.DeliverFinished();
        EXPECT_EQ(errors, std::vector<std::string>(4, "not configured")) << url;
        EXPECT_EQ(client.PendingCount(), 0u);
    }
}

// Accepted are http and https with a host, an optional port and a trailing slash, and IPv6 in
// brackets. User names, blanks, paths and a port without a host are refused. The check is static,
// so no fixture is needed.
TEST(BackendEndpoint, AddressesAreCheckedBeforeUse) {
    for (const char* good : {"http://127.0.0.1:8420", "https://cloud.example.org", "https://[::1]:8420/"})
        EXPECT_TRUE(BackendClient::ValidEndpoint(good)) << good;
    for (const char* bad : {"", "cloud.example.org", "ftp://x", "http://", "https://:80", "http://a b",
                            "https://user@host", "https://host/v1"})
        EXPECT_FALSE(BackendClient::ValidEndpoint(bad)) << bad;
}

/// A real portolan-cloud with SQLite in the test's folder.
class BackendClientServerTest : public BackendClientTest {
protected:
    void SetUp() override {
        BackendClientTest::SetUp();
        // Each test gets its own server process and database. The small Argon2 memory setting
        // keeps password hashing cheap.
        server_ = std::make_unique<CloudServerProcess>(
            PORTOLAN_CLOUD_BINARY,
            std::vector<std::string>{"--db", (dir_.path() / "cloud.db").string(), "--argon2-memory", "8"}, dir_.str());
        // The server's own log is printed on failure, since it is the best hint at why the process
        // did not come up.
        ASSERT_TRUE(server_->Start()) << server_->Log();
    }
    // As a member of the derived class it is destroyed before dir_ in the base, so the server
    // object goes before the folder holding its database.
    std::unique_ptr<CloudServerProcess> server_;
};

TEST_F(BackendClientServerTest, RegisterSaveAndLoadInANewRun) {
    // Capturing starts before the first request, so the search for the token at the end covers the
    // whole exchange.
    LogCapture log;
    std::string token;
    {
        // This client exists only inside the block, so the later one can learn of the session only
        // from the file.
        BackendClient client(Config(server_->url()));
        EXPECT_FALSE(client.IsLoggedIn());
        EXPECT_EQ(Await(client, [&](auto cb) { client.ReadUserData(cb); }).error, "not logged in");

        BackendResult reg = Await(client, [&](auto cb) { client.Register("Pytheas", "massalia-330", cb); });
        ASSERT_TRUE(reg.ok) << reg.error;
        EXPECT_FALSE(reg.playerId.empty());
        // Registering also logs the player in; no separate Login call follows.
        EXPECT_TRUE(client.IsLoggedIn());
        EXPECT_EQ(client.PlayerName(), "Pytheas");
        EXPECT_FALSE(client.PlayerId().empty());

        BackendResult write = Await(client, [&](auto cb) { client.WriteUserData({{"GameSave", "QUJD"}}, cb); });
        ASSERT_TRUE(write.ok) << write.error;
    }
    // The session file is the owner's alone and holds the only copy of the token outside the server.
    std::string sessionPath = (dir_.path() / "cloud_session.json").string();
    struct stat st {};
    ASSERT_EQ(::stat(sessionPath.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must be read and write
    // for the owner and nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // If the file cannot be read, an empty object is parsed instead, and the length check below
    // fails rather than the parser throwing.
    auto saved = nlohmann::json::parse(Files::ReadAll(sessionPath).value_or("{}"));
    token = saved.value("token", "");
    EXPECT_EQ(token.size(), 64u);

    // A new run on the same data folder is still logged in and reads the save back.
    BackendClient again(Config(server_->url()));
    // True before any request is sent, so the constructor itself has read the session file.
    EXPECT_TRUE(again.IsLoggedIn());
    BackendResult read = Await(again, [&](auto cb) { again.ReadUserData(cb); });
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.data, (BackendClient::UserData{{"GameSave", "QUJD"}}));

    BackendResult time = Await(again, [&](auto cb) { again.GetServerTime(cb); });
    ASSERT_TRUE(time.ok) << time.error;
    // The bound also tells milliseconds from seconds: a value in seconds would be about a thousand
    // times smaller.
    EXPECT_GT(time.serverUnixMillis, 1700000000000LL);
    // Ten characters of date, a T, twelve of time with milliseconds, and a Z make 24.
    EXPECT_EQ(time.serverTime.size(), 24u);

    for (const auto& line : log.Lines())
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    // Shows that the capture really saw the requests; without it, the token search above would
    // also pass on an empty log.
    EXPECT_TRUE(log.Contains("PATCH /v1/players/"));
}

TEST_F(BackendClientServerTest, RefusalsCarryTheServersWordsAndARevokedSessionIsForgotten) {
    BackendClient client(Config(server_->url()));
    // A refusal is an answer from the server, so the result carries the HTTP status and the
    // server's message, and no session is created.
    BackendResult wrong = Await(client, [&](auto cb) { client.Login("Nobody", "not the password", cb); });
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.error, "wrong name or password");
    EXPECT_FALSE(client.IsLoggedIn());

    ASSERT_TRUE(Await(client, [&](auto cb) { client.Register("Hanno", "carthage-500", cb); }).ok);
    // Replace the kept token with one the server never issued, as after a server-side revocation.
    std::string sessionPath = (dir_.path() / "cloud_session.json").string();
    auto saved = nlohmann::json::parse(*Files::ReadAll(sessionPath));
    // The false token has the usual length of 64, so only the server can tell that it is not
    // valid.
    saved["token"] = std::string(64, 'b');
    ASSERT_TRUE(Files::WriteAtomic(sessionPath, saved.dump()));
    // Built after the file is rewritten, because the session is read on construction.
    BackendClient revoked(Config(server_->url()));
    // Being logged in only means that a token is held; it does not say the server would still
    // accept it.
    ASSERT_TRUE(revoked.IsLoggedIn());
    BackendResult read = Await(revoked, [&](auto cb) { revoked.ReadUserData(cb); });
    EXPECT_EQ(read.status, 401);
    EXPECT_FALSE(revoked.IsLoggedIn());
    // The 401 clears the session in memory and on disk, so the next run does not start with the
    // dead token.
    EXPECT_FALSE(Files::Exists(sessionPath));
}

TEST_F(BackendClientTest, AnUnreachableServerFailsWithoutHanging) {
    // A port nothing listens on: bind one, note it, close it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is 0, which makes the system choose a free one; getsockname then reads back
    // which it was.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    int port = ntohs(addr.sin_port);
    BackendClient client(Config("http://127.0.0.1:" + std::to_string(port)));
    BackendResult r = Await(client, [&](auto cb) { client.GetServerTime(cb); });
    EXPECT_FALSE(r.ok);
    // Status 0 means that no HTTP answer arrived, in contrast to the 401 of a refusal.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("cannot reach"), std::string::npos) << r.error;
}

/// A stand-in backend whose every answer takes `delay`.
class SlowServer {
public:
    explicit SlowServer(std::chrono::milliseconds delay) {
        // The sleep happens on the server's side, so the client has a connection but no answer for
        // the whole delay.
        server_.Get("/v1/time", [delay](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(delay);
            res.set_content(R"({"time":"2026-01-01T00:00:00.000Z","unixMillis":1767225600000})", "application/json");
        });
        // The port is bound here, before the listening thread starts, so url() is right as soon as
        // the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowServer() {
        // Stopping makes listen_after_bind return and lets the thread end. The join has to follow,
        // because destroying a std::thread that is still joinable terminates the program.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(BackendClientTest, TheFrameLoopKeepsRunningWhileTheServerTakesTwoSeconds) {
    SlowServer slow(std::chrono::milliseconds(2000));
    BackendClient client(Config(slow.url()));
    // Await is not used here, because this test has to time every frame and note the thread the
    // callback runs on.
    Engine::AddSystem(&client);
    std::optional<BackendResult> got;
    std::thread::id calledOn;
    auto start = std::chrono::steady_clock::now();
    client.GetServerTime([&](const BackendResult& r) {
        got = r;
        calledOn = std::this_thread::get_id();
    });
    // Frames run at their own pace while the answer is on its way; no frame waits for it.
    double longestFrameMs = 0;
    int frames = 0;
    // The limit of 10 s is well above the server's delay and only keeps a lost answer from looping
    // forever.
    while (!got && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        auto frameStart = std::chrono::steady_clock::now();
        Engine::RunFrame(1.0f / 60.0f);
        // Only RunFrame is timed; the sleep that follows is left out.
        longestFrameMs =
            std::max(longestFrameMs,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    double waitedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Engine::RemoveSystem(&client);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(calledOn, std::this_thread::get_id()) << "callbacks run on the frame loop's thread";
    // Shows that the answer really was slow, with 100 ms of leeway; otherwise the frame figures
    // would prove nothing.
    EXPECT_GE(waitedMs, 1900);
    // About 2 s of 10 ms naps: well over a hundred frames, and none anywhere near the server's delay.
    EXPECT_GT(frames, 100);
    // A frame that waited for the answer would take about 2000 ms, twice this limit, while
    // ordinary scheduling delays stay well below it.
    EXPECT_LT(longestFrameMs, 1000);
}

TEST_F(BackendClientTest, ASlowAnswerTimesOut) {
    SlowServer slow(std::chrono::milliseconds(3000));
    BackendConfig config = Config(slow.url());
    // The limit is a tenth of the server's delay, so the client has to give up long before the
    // answer could come.
    config.timeoutMs = 300;
    BackendClient client(config);
    BackendResult r = Await(client, [&](auto cb) { client.GetServerTime(cb); });
    EXPECT_FALSE(r.ok);
    // The message differs from the "cannot reach" of a closed port, so the two failures can be
    // told apart.
    EXPECT_EQ(r.error, "timed out");
}

TEST_F(BackendClientTest, HttpsNeedsACertificateTheClientTrusts) {
    std::string cert = (dir_.path() / "cert.pem").string(), key = (dir_.path() / "key.pem").string();
    // Makes a self-signed certificate for 127.0.0.1. The address is also given as a subject
    // alternative name, which is where TLS clients look for it, and -nodes leaves the key without
    // a passphrase so the server can load it unattended.
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                       "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                       key + " -out " + cert + " >/dev/null 2>&1";
    // A machine without a working openssl command skips the test instead of failing it.
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "the openssl command is not installed";
    CloudServerProcess server(PORTOLAN_CLOUD_BINARY,
                              {"--db", (dir_.path() / "tls.db").string(), "--tls-cert", cert, "--tls-key", key},
                              dir_.str());
    ASSERT_TRUE(server.Start()) << server.Log();
    std::string url = "https://127.0.0.1:" + std::to_string(server.port());

    // This client has no reason to trust the self-signed certificate, so the connection must fail,
    // and the error has to name the certificate as the cause.
    BackendClient untrusting(Config(url));
    BackendResult refused = Await(untrusting, [&](auto cb) { untrusting.GetServerTime(cb); });
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;

    BackendConfig config = Config(url);
    // A self-signed certificate is its own issuer, so naming it as the CA file is enough for the
    // same server to be accepted.
    config.caFile = cert;
    BackendClient trusting(config);
    BackendResult time = Await(trusting, [&](auto cb) { trusting.GetServerTime(cb); });
    EXPECT_TRUE(time.ok) << time.error;
}

} // namespace
} // namespace portolan::testing
