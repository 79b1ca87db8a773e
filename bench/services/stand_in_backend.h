#pragma once
// A stand-in backend on loopback for the frame-time benchmarks: it logs anyone in and takes 20 ms
// over each write of user data.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace portolan::bench {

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

} // namespace portolan::bench
