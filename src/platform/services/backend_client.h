#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/engine.h"

namespace portolan {

/// The outcome of one backend request, handed to its callback on the main thread.
struct BackendResult {
    bool ok = false;
    int status = 0;                          // HTTP status; 0 when no answer came
    std::string error;                       // why it failed: "not configured", "timed out", the server's message, ...
    std::map<std::string, std::string> data; // ReadUserData: the player's keys and texts
    std::string serverTime;                  // GetServerTime: ISO 8601, UTC
    long long serverUnixMillis = 0;          // GetServerTime
    std::string playerId, playerName;        // Register and the logins
};

struct BackendConfig {
    std::string url;    // "https://host[:port]" of a portolan-cloud; empty: not configured
    std::string caFile; // extra trusted certificates (a self-hosted server's); empty: the system's
    long connectTimeoutMs = 5000;
    long timeoutMs = 15000;   // a whole request, answer included
    std::string sessionPath;  // where the session is kept (mode 0600)
    std::string deviceIdPath; // this device's identity for device logins (mode 0600); empty: none
};

/// Client of the portolan-cloud backend: accounts and per-player user data. Requests run one after
/// another on a worker thread; their callbacks run on the main thread when the frame loop calls
/// DeliverFinished (as an engine system it does so at the start of every frame). Nothing here waits
/// for the network on the calling thread. Without an endpoint every request fails with
/// "not configured" on the next delivery, without touching the network.
///
/// The session token is kept in memory and in `sessionPath`, readable by the owner only, and never
/// written to the log.
class BackendClient : public EngineSystem {
public:
    using Callback = std::function<void(const BackendResult&)>;
    using UserData = std::map<std::string, std::string>;

    explicit BackendClient(BackendConfig config);
    /// Stops the worker; requests not yet answered are dropped without their callbacks.
    ~BackendClient() override;
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    /// False (with `why`) unless `url` is http:// or https:// followed by a host.
    static bool ValidEndpoint(const std::string& url, std::string* why = nullptr);

    bool IsConfigured() const { return !config_.url.empty(); }
    bool IsLoggedIn() const;
    /// The backend's id and name of the logged-in player; empty before a login.
    std::string PlayerId() const;
    std::string PlayerName() const;

    /// Creates an account and logs in to it.
    void Register(const std::string& name, const std::string& password, Callback done);
    void Login(const std::string& name, const std::string& password, Callback done);
    /// Logs in as the player this device identity is linked to.
    void LoginWithDevice(const std::string& deviceId, Callback done);
    /// Links a device identity to the logged-in player; `forceLink` moves it from another player.
    void LinkDevice(const std::string& deviceId, bool forceLink, Callback done);
    /// Replaces the named keys of the logged-in player's data in one step.
    void WriteUserData(const UserData& data, Callback done);
    /// All keys of the logged-in player's data, in `data`.
    void ReadUserData(Callback done);
    /// The server's clock, in `serverTime` and `serverUnixMillis`.
    void GetServerTime(Callback done);
    /// This device's identity (256 random bits as hex), kept owner-only in `deviceIdPath` and never
    /// logged; made there first when `create`. Empty when there is none (or no place to keep it).
    std::string DeviceIdentity(bool create);
    /// Forgets the session here and on disk.
    void Logout();

    /// Runs the callbacks of finished requests, in the order the requests were made.
    void DeliverFinished();
    void BeginFrame() override { DeliverFinished(); }
    /// Requests asked for whose callbacks have not run yet.
    size_t PendingCount() const;

    /// The client the game uses; set by the application at start-up, null in runs without one.
    static BackendClient* Shared();
    static void SetShared(BackendClient* client);

    /// Largest request body sent; larger ones fail at once (the server would refuse them).
    static constexpr size_t kMaxBodyBytes = (1u << 20) + 64 * 1024;

private:
    struct Request {
        std::string method, path, body;
        bool needsSession = false;
        bool startsSession = false;
        Callback done;
    };
    struct Finished {
        BackendResult result;
        Callback done;
        std::string summary; // the log line, free of secrets
    };
    struct Session {
        std::string token, playerId, name;
        long long expiresAt = 0;
    };

    void Enqueue(Request request);
    void FailSoon(Callback done, const std::string& why, const std::string& what);
    void WorkerLoop();
    struct Answer;
    Answer Perform(void* curl, const Request& request, const Session& session);
    void LoadSession();
    void SaveSession(const Session& session);

    BackendConfig config_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    std::deque<Finished> finished_;
    std::deque<Finished> delivering_; // main thread only
    Session session_;
    size_t pending_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace portolan
