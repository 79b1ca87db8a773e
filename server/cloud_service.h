#pragma once
#include <cstdint>
#include <string>

#include "accounts.h"
#include "rate_limiter.h"
#include "storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace portolan::cloud {

/// The backend's HTTP interface over a Storage. Every body and answer is JSON; errors answer
/// {"error": code, "message": text}.
///
///   GET   /health                      200 {"status":"ok","storage":kind} or 503
///   GET   /v1/time                     {"time":"2026-01-02T03:04:05.678Z","unixMillis":n}
///   POST  /v1/accounts                 {"name","password"} -> 201 session; 409 name taken
///   POST  /v1/sessions                 {"name","password"} -> 200 session; 401; 429 too many tries
///   POST  /v1/sessions/device          {"deviceId"} -> 200 session for the linked player; 401
///   POST  /v1/players/ID/devices       {"deviceId","forceLink"} -> 200; 409 linked to someone else
///   GET   /v1/players/ID/data          {"playerId","data":{key:text}}
///   PATCH /v1/players/ID/data          {"data":{key:text|null}} -> 200; 413/422 over a cap
///
/// A session is {"playerId","name","token","expiresAt"}. Player requests carry
/// "Authorization: Bearer TOKEN"; a missing, unknown or expired token answers 401, another player's 403.
class CloudService {
public:
    struct Config {
        DataLimits limits;
        int64_t tokenLifetimeSeconds = 30 * 24 * 3600;
        int loginsPerAddressPerMinute = 30;
        int failuresPerAccount = 5; // within failureWindow, then the account waits
        RateLimiter::Clock::duration failureWindow = std::chrono::minutes(15);
    };

    CloudService(Storage& storage, PasswordHasher& hasher, Config config);

    /// Largest body accepted: room for a full player's data and the JSON around it.
    size_t MaxBodyBytes() const { return config_.limits.maxBytes + 64 * 1024; }
    /// Installs the routes, the body cap and the one-line-per-request log on `server`.
    void Mount(httplib::Server& server);

private:
    void Register(const httplib::Request& req, httplib::Response& res);
    void Login(const httplib::Request& req, httplib::Response& res);
    void LoginWithDevice(const httplib::Request& req, httplib::Response& res);
    void LinkDevice(const httplib::Request& req, httplib::Response& res);
    void ReadData(const httplib::Request& req, httplib::Response& res);
    void WriteData(const httplib::Request& req, httplib::Response& res);
    /// The player the request's token belongs to, when it may act for the player in the path;
    /// otherwise answers 401 or 403 and returns nothing.
    std::optional<int64_t> Authorise(const httplib::Request& req, httplib::Response& res);
    /// Starts a session for the player and answers with it.
    void AnswerSession(httplib::Response& res, int status, int64_t playerId, const std::string& name);
    /// 429 with Retry-After when the address has tried to log in too often.
    bool AddressHeldBack(const httplib::Request& req, httplib::Response& res);

    Storage& storage_;
    PasswordHasher& hasher_;
    Config config_;
    RateLimiter addressLimiter_;
    RateLimiter accountFailures_;
};

} // namespace portolan::cloud
