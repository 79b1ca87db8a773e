#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "support/cloud_server_process.h"
#include "support/temp_dir.h"

namespace portolan::testing {

/// One player as the server answered its registration.
struct TestPlayer {
    std::string id, name, password, token;
    std::string DataPath() const { return "/v1/players/" + id + "/data"; }
};

/// A portolan-cloud with SQLite in a temporary folder, and an HTTP client for it. Password hashing
/// is set to its cheapest so that tests may log in often.
class CloudApiTest : public ::testing::Test {
protected:
    std::vector<std::string> ServerArgs(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--db", (dir_.path() / "cloud.db").string(), "--argon2-memory", "8"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    void StartServer(std::vector<std::string> extra = {}) {
        server_ = std::make_unique<CloudServerProcess>(PORTOLAN_CLOUD_BINARY, ServerArgs(extra), dir_.str());
        ASSERT_TRUE(server_->Start()) << server_->Log();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        client_->set_read_timeout(10);
    }
    void SetUp() override {
        // A server that refuses a body closes the connection while the client may still be sending.
        std::signal(SIGPIPE, SIG_IGN);
        StartServer();
    }

    httplib::Result Post(const std::string& path, const nlohmann::json& body, const std::string& token = "") {
        return client_->Post(path.c_str(), Auth(token), body.dump(), "application/json");
    }
    httplib::Result Patch(const std::string& path, const std::string& body, const std::string& token) {
        return client_->Patch(path.c_str(), Auth(token), body, "application/json");
    }
    httplib::Result Get(const std::string& path, const std::string& token = "") {
        return client_->Get(path.c_str(), Auth(token));
    }
    static httplib::Headers Auth(const std::string& token) {
        if (token.empty()) return {};
        return {{"Authorization", "Bearer " + token}};
    }

    TestPlayer Register(const std::string& name, const std::string& password = "correct horse") {
        auto res = Post("/v1/accounts", {{"name", name}, {"password", password}});
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, 201) << res->body;
        auto j = nlohmann::json::parse(res->body);
        return {j["playerId"], j["name"], password, j["token"]};
    }
    /// The player's stored data as the server reads it back.
    nlohmann::json ReadData(const TestPlayer& p) {
        auto res = Get(p.DataPath(), p.token);
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : httplib::to_string(res.error()));
        return res ? nlohmann::json::parse(res->body)["data"] : nlohmann::json();
    }

    TempDir dir_{"portolan-cloud-api-"};
    std::unique_ptr<CloudServerProcess> server_;
    std::unique_ptr<httplib::Client> client_;
};

} // namespace portolan::testing
