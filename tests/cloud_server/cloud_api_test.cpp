/*
 * Runs the server binary as a separate process and checks its HTTP answers from outside. For each
 * CloudApiTest case SetUp starts a server on its own temporary SQLite file and points client_ at
 * it; a case usually registers players, sends requests with the tokens it got back, and looks at
 * the status or reads the stored data again to see what was kept. Two cases write to a raw socket
 * instead, to see an answer come before any body is sent. The command-line test uses no fixture
 * and starts the binary through the shell, looking at exit status and error text.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "cloud_api_fixture.h"

namespace portolan::testing {
namespace {

using nlohmann::json;

TEST_F(CloudApiTest, RegisterLogInWriteAndReadBack) {
    TestPlayer p = Register("Magellan");
    EXPECT_EQ(p.token.size(), 64u);

    // The lower-case name must find the account, and the answer must carry the spelling used at
    // registration.
    auto login = Post("/v1/sessions", {{"name", "magellan"}, {"password", p.password}});
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200) << login->body;
    json session = json::parse(login->body);
    EXPECT_EQ(session["playerId"], p.id);
    EXPECT_EQ(session["name"], "Magellan");
    EXPECT_NE(session["token"], p.token);
    std::string token = session["token"];

    auto write = Patch(p.DataPath(), json{{"data", {{"GameSave", "AAEC"}, {"Notes", "x"}}}}.dump(), token);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->status, 200) << write->body;
    // Leaving Notes out of the second write must not remove it, since a PATCH replaces only the
    // keys it names.
    write = Patch(p.DataPath(), json{{"data", {{"GameSave", "AwQF"}}}}.dump(), token);
    EXPECT_EQ(write->status, 200);
    // The registration's token still works beside the login's.
    EXPECT_EQ(ReadData(p), (json{{"GameSave", "AwQF"}, {"Notes", "x"}}));
}

TEST_F(CloudApiTest, EveryRefusedRequestLeavesTheDataAsItWas) {
    TestPlayer owner = Register("Drake");
    TestPlayer other = Register("Raleigh");
    ASSERT_EQ(Patch(owner.DataPath(), R"({"data":{"GameSave":"original"}})", owner.token)->status, 200);
    const json original = ReadData(owner);

    const std::string good = R"({"data":{"GameSave":"replaced"}})";
    std::string oversized = R"({"data":{"GameSave":")" + std::string(1200 * 1024, 'A') + "\"}}";
    // Sixty-five keys, k0 to k64, with one-letter values: small in bytes, so the refusal can only
    // come from the number of keys.
    std::string tooManyKeys = "{\"data\":{";
    for (int i = 0; i < 65; ++i)
        tooManyKeys += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":\"v\"");
    tooManyKeys += "}}";
    // Under the body cap but over the per-player byte cap once stored.
    std::string overQuota = R"({"data":{"GameSave":")" + std::string(1024 * 1024, 'B') + "\"}}";
    // The first four cases send a valid body, so only the token can be at fault; the others use
    // the owner's token, so only the body can.
    struct Case {
        const char* what;
        std::string token;
        std::string body;
        int status;
    } cases[] = {
        {"no token", "", good, 401},
        {"unknown token", std::string(64, 'a'), good, 401},
        {"malformed token", "not-a-token", good, 401},
        {"another player's token", other.token, good, 403},
        {"oversized body", owner.token, oversized, 413},
        {"over the byte cap", owner.token, overQuota, 413},
        {"over the key cap", owner.token, tooManyKeys, 422},
        {"malformed JSON", owner.token, R"({"data":{"GameSave":)", 400},
        {"not an object", owner.token, R"(["GameSave","x"])", 400},
        {"value not text", owner.token, R"({"data":{"GameSave":12}})", 400},
        {"empty data", owner.token, R"({"data":{}})", 400},
        {"empty key", owner.token, R"({"data":{"":"x"}})", 400},
    };
    for (const auto& c : cases) {
        auto res = Patch(owner.DataPath(), c.body, c.token);
        // The server answers an oversized body before reading it and then drops the connection, which
        // may reach this client while it is still sending; the status itself is checked below.
        if (!res && c.status == 413 && c.body.size() > 1100 * 1024) {
            // Only the body with 1200 KiB of text passes the 1100 KiB test above. The one over the
            // byte cap is just over 1024 KiB, so a lost answer there still fails the test.
            EXPECT_EQ(ReadData(owner), original) << c.what;
            continue;
        }
        ASSERT_TRUE(res) << c.what << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        EXPECT_TRUE(json::parse(res->body).contains("error")) << c.what;
        EXPECT_EQ(ReadData(owner), original) << c.what;
    }
    // Reading is guarded the same way.
    EXPECT_EQ(Get(owner.DataPath(), other.token)->status, 403);
    EXPECT_EQ(Get(owner.DataPath())->status, 401);
    // The write refused with Raleigh's token must not have landed in Raleigh's own record either.
    EXPECT_EQ(ReadData(other), json::object());
}

TEST_F(CloudApiTest, ExpiredTokensAreRefused) {
    // Expiry is kept in whole seconds: two of them are never up before the first write, three always are.
    StartServer({"--token-lifetime", "2"});
    // StartServer has replaced the server and client from SetUp, so this token comes from the
    // server with the two-second lifetime.
    TestPlayer p = Register("Tasman");
    auto early = Patch(p.DataPath(), R"({"data":{"GameSave":"early"}})", p.token);
    ASSERT_TRUE(early);
    ASSERT_EQ(early->status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    auto res = Patch(p.DataPath(), R"({"data":{"GameSave":"late"}})", p.token);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
    EXPECT_EQ(json::parse(res->body)["error"], "expired_token");
    EXPECT_EQ(Get(p.DataPath(), p.token)->status, 401);
    // A fresh login reads what was stored before the expiry.
    auto login = Post("/v1/sessions", {{"name", p.name}, {"password", p.password}});
    ASSERT_EQ(login->status, 200);
    p.token = json::parse(login->body)["token"];
    EXPECT_EQ(ReadData(p), (json{{"GameSave", "early"}}));
}

TEST_F(CloudApiTest, AnOversizedBodyIsRefusedBeforeItIsSent) {
    // Declare 100 MB and send none of it: the answer must come anyway.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(server_->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Without the timeout, a server that waits for the body would hang the test; with it, recv
    // gives up after 5 s and returns -1, which ASSERT_GT reports.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // There is no token, and no player was registered in this test, so a 413 rather than a 401 or
    // 404 shows that the length is judged first.
    std::string head = "PATCH /v1/players/1/data HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n";
    ASSERT_EQ(::send(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    char buffer[512] = {};
    // Reading one byte less than the zeroed buffer holds leaves a terminating zero for the
    // std::string made from it.
    ssize_t n = ::recv(fd, buffer, sizeof buffer - 1, 0);
    ::close(fd);
    ASSERT_GT(n, 0) << "no answer within 5 s";
    EXPECT_EQ(std::string(buffer).rfind("HTTP/1.1 413", 0), 0u) << buffer;
}

TEST_F(CloudApiTest, AClientThatAsksFirstIsToldNotToSendAnOversizedBody) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(server_->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string head = "PATCH /v1/players/1/data HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n"
                       "Expect: 100-continue\r\n\r\n";
    ASSERT_EQ(::send(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    char buffer[512] = {};
    ssize_t n = ::recv(fd, buffer, sizeof buffer - 1, 0);
    ::close(fd);
    ASSERT_GT(n, 0) << "no answer within 5 s";
    // The first status line must be the refusal; an interim 100 Continue would invite the client
    // to send its 2,000,000 bytes.
    EXPECT_EQ(std::string(buffer).rfind("HTTP/1.1 413", 0), 0u) << buffer;
}

TEST_F(CloudApiTest, AccountsRefuseBadAndTakenNames) {
    Register("Columbus");
    // Case is ignored when names are compared, so the same letters in capitals count as taken. The
    // password is long enough, which leaves the name as the only reason.
    EXPECT_EQ(Post("/v1/accounts", {{"name", "COLUMBUS"}, {"password", "long enough"}})->status, 409);
    EXPECT_EQ(Post("/v1/accounts", {{"name", "x"}, {"password", "long enough"}})->status, 400);
    EXPECT_EQ(Post("/v1/accounts", {{"name", "has space"}, {"password", "long enough"}})->status, 400);
    EXPECT_EQ(Post("/v1/accounts", {{"name", "Vespucci"}, {"password", "short"}})->status, 400);
    EXPECT_EQ(Post("/v1/accounts", {{"name", "Vespucci"}})->status, 400);
    EXPECT_EQ(Post("/v1/sessions", {{"name", "Columbus"}, {"password", "wrong password"}})->status, 401);
    // An unknown name gets the same status as a wrong password, so the status does not tell
    // whether an account exists.
    EXPECT_EQ(Post("/v1/sessions", {{"name", "Nobody"}, {"password", "wrong password"}})->status, 401);
}

TEST_F(CloudApiTest, RepeatedWrongPasswordsHoldTheAccountBack) {
    TestPlayer p = Register("Cabot");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Post("/v1/sessions", {{"name", "cabot"}, {"password", "guess " + std::to_string(i)}})->status, 401);
    // Now even the right password waits, and says for how long.
    auto res = Post("/v1/sessions", {{"name", "Cabot"}, {"password", p.password}});
    ASSERT_TRUE(res);
    // The five failures were made as cabot and this login as Cabot: the count follows the account,
    // not the spelling.
    EXPECT_EQ(res->status, 429);
    EXPECT_GT(std::stoi(res->get_header_value("Retry-After")), 0);
    // Other accounts from the same address are not held back by it.
    TestPlayer q = Register("Hudson");
    EXPECT_EQ(Post("/v1/sessions", {{"name", q.name}, {"password", q.password}})->status, 200);
}

TEST_F(CloudApiTest, OneAddressTryingManyAccountsIsHeldBack) {
    int refused = 0, tries = 0;
    // Each try uses a new name, so the limit per account does not come into play. The bound of 40
    // ends the loop should the server never refuse.
    for (; tries < 40 && refused == 0; ++tries) {
        auto res = Post("/v1/sessions", {{"name", "name" + std::to_string(tries)}, {"password", "whatever1"}});
        ASSERT_TRUE(res);
        if (res->status == 429) ++refused;
    }
    EXPECT_EQ(refused, 1);
    // The loop still increments after the refused try, so 31 means that 30 went through and the
    // 31st was held back.
    EXPECT_EQ(tries, 31);
}

TEST_F(CloudApiTest, ALinkedDeviceLogsInAsItsPlayer) {
    TestPlayer a = Register("Cook"), b = Register("Bligh");
    const std::string device = "device-0123456789abcdef";
    auto link = Post("/v1/players/" + a.id + "/devices", {{"deviceId", device}, {"forceLink", false}}, a.token);
    ASSERT_EQ(link->status, 200) << link->body;
    // forceLink is left out here and must act as false: the link stays with Cook.
    EXPECT_EQ(Post("/v1/players/" + b.id + "/devices", {{"deviceId", device}}, b.token)->status, 409);
    EXPECT_EQ(Post("/v1/players/" + a.id + "/devices", {{"deviceId", device}}, b.token)->status, 403);

    auto login = Post("/v1/sessions/device", {{"deviceId", device}});
    ASSERT_EQ(login->status, 200);
    EXPECT_EQ(json::parse(login->body)["playerId"], a.id);
    EXPECT_EQ(Post("/v1/sessions/device", {{"deviceId", "device-unknown-00000000"}})->status, 401);

    ASSERT_EQ(Post("/v1/players/" + b.id + "/devices", {{"deviceId", device}, {"forceLink", true}}, b.token)->status,
              200);
    login = Post("/v1/sessions/device", {{"deviceId", device}});
    EXPECT_EQ(json::parse(login->body)["playerId"], b.id);
}

TEST_F(CloudApiTest, HealthTimeAndUnknownPaths) {
    auto health = Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["storage"], "sqlite");

    auto before = std::chrono::system_clock::now();
    auto time = Get("/v1/time");
    ASSERT_EQ(time->status, 200);
    json t = json::parse(time->body);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
    EXPECT_NEAR(double(t["unixMillis"].get<int64_t>()), double(ms), 5000.0);
    EXPECT_EQ(t["time"].get<std::string>().size(), 24u); // 2026-01-02T03:04:05.678Z

    EXPECT_EQ(Get("/v1/nothing")->status, 404);
}

TEST_F(CloudApiTest, TheLogHasOneLinePerRequestAndNoSecrets) {
    TestPlayer p = Register("Zheng", "very secret words");
    Patch(p.DataPath(), R"({"data":{"GameSave":"payload-text"}})", p.token);
    Get(p.DataPath(), p.token);
    Post("/v1/sessions", {{"name", p.name}, {"password", p.password}});
    // The log is read only after the server has exited, so that its last lines, among them
    // stopped, are in it.
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << "a clean stop exits with 0";
    std::string log = server_->Log();
    EXPECT_EQ(log.find(p.token), std::string::npos);
    EXPECT_EQ(log.find("very secret words"), std::string::npos);
    EXPECT_EQ(log.find("payload-text"), std::string::npos);
    // These lines prove that the requests were logged at all; without them the searches for
    // secrets above would pass on an empty log.
    EXPECT_NE(log.find("POST /v1/accounts 201"), std::string::npos) << log;
    EXPECT_NE(log.find("PATCH /v1/players/" + p.id + "/data 200"), std::string::npos);
    EXPECT_NE(log.find("GET /v1/players/" + p.id + "/data 200"), std::string::npos);
    EXPECT_NE(log.find("POST /v1/sessions 200"), std::string::npos);
    EXPECT_NE(log.find("stopped"), std::string::npos);
}

// Bad command lines end with a message and exit status 2, before anything is opened.
TEST(CloudServerCommandLine, BadOptionsExitWithTwo) {
    TempDir dir;
    std::string db = (dir.path() / "c.db").string();
    // The first two cases lack a database path; every other case supplies one, so its refusal
    // comes from the options that follow.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--db"},
        {"--db", db, "--listen", "127.0.0.1"},
        {"--db", db, "--listen", "127.0.0.1:70000"},
        {"--db", db, "--listen", "127.0.0.1:port"},
        {"--db", db, "--listen", "::1:80"},
        {"--db", db, "--threads", "0"},
        {"--db", db, "--token-lifetime", "-5"},
        {"--db", db, "--argon2-memory", "2"},
        {"--db", db, "--tls-cert", (dir.path() / "missing.pem").string()},
        {"--db", db, "--tls-cert", db + ".pem", "--tls-key"},
        {"--db", db, "--frobnicate"},
    };
    for (const auto& args : cases) {
        std::string line = std::string(PORTOLAN_CLOUD_BINARY);
        for (const auto& a : args)
            line += " '" + a + "'";
        // The shell empties err.txt for each run, so the message read below belongs to this case
        // alone.
        int status = std::system((line + " >/dev/null 2>" + dir.str() + "/err.txt").c_str());
        // std::system returns a wait status, from which the exit code has to be unpacked;
        // comparing it with 2 directly would not do.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << line;
        EXPECT_NE(CloudServerProcess::Read(dir.str() + "/err.txt").find("portolan-cloud: "), std::string::npos) << line;
    }
    EXPECT_EQ(std::system((std::string(PORTOLAN_CLOUD_BINARY) + " --help >/dev/null").c_str()), 0);
}

} // namespace
} // namespace portolan::testing
