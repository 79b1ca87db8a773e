/*
 * Sends JSON requests to an HTTP backend from one worker thread and hands the answers to whichever
 * thread calls DeliverFinished. Public request methods go through Enqueue into queue_; WorkerLoop
 * takes them one at a time, Perform runs the transfer with curl, and the result waits in finished_
 * until DeliverFinished logs it and runs its callback, so the owner has to keep calling that
 * method. mutex_ guards the queues, the pending count and session_, which the constructor restores
 * from disk and the worker replaces after a login. Without a usable address no worker starts, and
 * requests fail through the same finished_ path.
 */
#include "platform/services/backend_client.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace portolan {

using nlohmann::json;

// Keeps the raw body beside the result because the body of a login holds the session token:
// WorkerLoop reads it from there, and just `result` travels on to the callback.
struct BackendClient::Answer {
    BackendResult result;
    json body; // the answer's JSON object; null when there was none
};

namespace {

// Not owned: SetShared stores the bare pointer, and the destructor clears it if it still points to
// the client being destroyed.
BackendClient* sharedClient = nullptr;

/// A member of an answer, or the fallback when it is missing or of another type (a server's
/// unexpected answer must not throw here).
std::string Text(const json& body, const char* key) {
    auto it = body.is_object() ? body.find(key) : body.end();
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Accepts JSON integers alone: 12 gives 12, while 12.5, "12" or a missing member gives 0. Callers
// cannot tell a real 0 from a missing value.
long long Number(const json& body, const char* key) {
    auto it = body.is_object() ? body.find(key) : body.end();
    return it != body.end() && it->is_number_integer() ? it->get<long long>() : 0;
}

/// The typed parts of an answer that callers read.
void FillResult(const json& body, BackendResult& result) {
    result.playerId = Text(body, "playerId");
    result.playerName = Text(body, "name");
    result.serverTime = Text(body, "time");
    result.serverUnixMillis = Number(body, "unixMillis");
    // Members of `data` that are not strings are skipped, so one odd value does not cost the
    // caller the others.
    auto data = body.is_object() ? body.find("data") : body.end();
    if (data != body.end() && data->is_object())
        for (auto& [key, value] : data->items())
            if (value.is_string()) result.data.emplace(key, value.get<std::string>());
}
// 4 MiB (4 * 1,048,576 = 4,194,304 bytes), counted over the whole answer and not per chunk.
constexpr size_t kMaxAnswerBytes = 4u << 20;
// Stands in for the player's id in a queued path. It is filled in from the worker's copy of the
// session, in Perform for the URL and again in WorkerLoop for the log line, so both places must
// agree.
constexpr const char* kPlayerSlot = "{player}";

long long UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Curl calls this once per chunk, so an answer may arrive in several pieces. Returning fewer bytes
// than were offered is curl's signal for a write error, which ends up in TransferError's default
// case.
size_t CollectAnswer(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    size_t n = size * count;
    if (out->size() + n > kMaxAnswerBytes) return 0; // makes curl fail the transfer
    out->append(data, n);
    return n;
}

// Curl calls this regularly during a transfer; a non-zero return aborts it. That lets the
// destructor join the worker without sitting out the full request timeout.
int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

/// Why a transfer failed, in words the log and the player can use.
std::string TransferError(CURLcode code, const char* detail) {
    std::string more = detail && *detail ? std::string(": ") + detail : std::string();
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "timed out";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return "cannot reach the server" + more;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return "the server's certificate is not trusted" + more;
    case CURLE_ABORTED_BY_CALLBACK:
        return "cancelled";
    default:
        return curl_easy_strerror(code) + more;
    }
}

// Replaces `path` with `text`, readable by its owner only from the moment the file exists.
bool WriteOwnerOnly(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    // The text goes to a temporary file beside the target, so the rename stays within one
    // directory and swaps the file in one step: a reader finds the old text or the new one, not
    // half of it.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open counts only when the file is created, so fchmod also covers a
    // leftover .tmp with wider rights. A short write counts as failure, and fsync comes before the
    // rename so that a crash does not leave the new name on unwritten data.
    bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Matches what DeviceIdentity writes: 32 random bytes as 64 lowercase hex digits. Uppercase digits
// or a trailing newline (65 characters) make the text invalid.
bool IsDeviceIdentity(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

bool BackendClient::ValidEndpoint(const std::string& url, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    // rfind with position 0 tests the prefix alone; 8 and 7 are the lengths of the two schemes,
    // and 0 means neither matched.
    size_t start = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    if (start == 0) return fail("the address must start with http:// or https://");
    std::string rest = url.substr(start);
    size_t end = rest.find_first_of("/?#");
    std::string host = rest.substr(0, end);
    if (host.empty() || host[0] == ':') return fail("the address names no host");
    // Refusing '@' keeps user names and passwords out of the address. Where char is signed, bytes
    // above 127 are negative and are caught by the first test; where it is unsigned, the last test
    // catches them.
    for (char c : host)
        if (c <= ' ' || c == '@' || c >= 127) return fail("the host contains characters a host cannot have");
    if (end != std::string::npos && rest.find_first_not_of('/', end) != std::string::npos)
        return fail("the address must be the server's root, without a path");
    return true;
}

BackendClient::BackendClient(BackendConfig config) : config_(std::move(config)) {
    // The global curl setup must come before the first handle and run once per process, however
    // many clients are made.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    while (!config_.url.empty() && config_.url.back() == '/')
        config_.url.pop_back();
    std::string why;
    if (!config_.url.empty() && !ValidEndpoint(config_.url, &why)) {
        Log::Warning("Cloud: ignoring the backend address \"" + config_.url + "\": " + why);
        config_.url.clear();
    }
    if (!IsConfigured()) {
        Log::Info("Cloud: no backend address set; cloud requests will fail with \"not configured\"");
        return;
    }
    // Loading before the thread starts is what lets LoadSession write session_ without taking
    // mutex_.
    LoadSession();
    worker_ = std::thread([this] { WorkerLoop(); });
}

// Stops a running transfer through CheckStop and waits for the worker. Requests still queued and
// answers not yet delivered are dropped without their callbacks being called. joinable() is false
// when no worker was started.
BackendClient::~BackendClient() {
    stopping_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (sharedClient == this) sharedClient = nullptr;
}

BackendClient* BackendClient::Shared() {
    return sharedClient;
}
void BackendClient::SetShared(BackendClient* client) {
    sharedClient = client;
}

bool BackendClient::IsLoggedIn() const {
    std::lock_guard lock(mutex_);
    return !session_.token.empty();
}

std::string BackendClient::PlayerId() const {
    std::lock_guard lock(mutex_);
    return session_.playerId;
}

std::string BackendClient::PlayerName() const {
    std::lock_guard lock(mutex_);
    return session_.name;
}

// Counts requests that are queued, in transfer, or finished but not yet delivered. A request stops
// counting just before its callback runs.
size_t BackendClient::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

// The two flags after the body tell whether the request needs a session and whether its answer
// starts one. Here the answer starts one, so a successful registration also logs the player in.
void BackendClient::Register(const std::string& name, const std::string& password, Callback done) {
    Enqueue(
        {"POST", "/v1/accounts", json{{"name", name}, {"password", password}}.dump(), false, true, std::move(done)});
}

void BackendClient::Login(const std::string& name, const std::string& password, Callback done) {
    Enqueue(
        {"POST", "/v1/sessions", json{{"name", name}, {"password", password}}.dump(), false, true, std::move(done)});
}

void BackendClient::LoginWithDevice(const std::string& deviceId, Callback done) {
    Enqueue({"POST", "/v1/sessions/device", json{{"deviceId", deviceId}}.dump(), false, true, std::move(done)});
}

// Needs a session already in place when it is called, since the path names the logged-in player.
void BackendClient::LinkDevice(const std::string& deviceId, bool forceLink, Callback done) {
    Enqueue({"POST", std::string("/v1/players/") + kPlayerSlot + "/devices",
             json{{"deviceId", deviceId}, {"forceLink", forceLink}}.dump(), true, false, std::move(done)});
}

void BackendClient::WriteUserData(const UserData& data, Callback done) {
    Enqueue({"PATCH", std::string("/v1/players/") + kPlayerSlot + "/data", json{{"data", data}}.dump(), true, false,
             std::move(done)});
}

void BackendClient::ReadUserData(Callback done) {
    Enqueue({"GET", std::string("/v1/players/") + kPlayerSlot + "/data", "", true, false, std::move(done)});
}

void BackendClient::GetServerTime(Callback done) {
    Enqueue({"GET", "/v1/time", "", false, false, std::move(done)});
}

// Returns the stored identity, or an empty string when there is none and `create` is false, when
// no path is configured, or when a new one cannot be made. With `create`, a file that fails
// IsDeviceIdentity is replaced by a new identity.
std::string BackendClient::DeviceIdentity(bool create) {
    if (config_.deviceIdPath.empty()) return {};
    // Held across the read and the write, so two threads asking at once through this client do not
    // each create an identity.
    std::lock_guard lock(mutex_);
    if (auto text = Files::ReadAll(config_.deviceIdPath); text && IsDeviceIdentity(*text)) return *text;
    if (!create) return {};
    // sodium_init returns 1 when it was already initialised, so only a negative value is a
    // failure.
    if (sodium_init() < 0) {
        Log::Warning("Cloud: no source of random bits for a device identity");
        return {};
    }
    unsigned char bits[32];
    randombytes_buf(bits, sizeof bits);
    char hex[sizeof bits * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bits, sizeof bits);
    const std::string identity(hex);
    // An identity that could not be stored is not handed out: the next call would make a different
    // one, and anything tied to the first would be lost.
    if (!WriteOwnerOnly(config_.deviceIdPath, identity)) {
        Log::Warning("Cloud: cannot keep this device's identity in " + config_.deviceIdPath);
        return {};
    }
    return identity;
}

// Local only: the server is not told. A request already taken by the worker goes on with its own
// copy of the session.
void BackendClient::Logout() {
    std::lock_guard lock(mutex_);
    session_ = {};
    if (!config_.sessionPath.empty()) ::unlink(config_.sessionPath.c_str());
}

// The caller must hold mutex_. The callback is queued rather than called here, so it does not run
// inside the request method that failed.
void BackendClient::FailSoon(Callback done, const std::string& why, const std::string& what) {
    BackendResult result;
    result.error = why;
    finished_.push_back({std::move(result), std::move(done), what + " -> " + why});
}

void BackendClient::Enqueue(Request request) {
    std::lock_guard lock(mutex_);
    // Counted before the checks, because DeliverFinished takes one off for refused requests as
    // well.
    ++pending_;
    const std::string what = request.method + " " + request.path;
    if (!IsConfigured()) return FailSoon(std::move(request.done), "not configured", what);
    // Checked when the request is made, not when it is sent: ReadUserData called right after
    // Login, before the login has been answered, fails with "not logged in". Wait for the login's
    // callback first.
    if (request.needsSession && session_.token.empty()) return FailSoon(std::move(request.done), "not logged in", what);
    if (request.body.size() > kMaxBodyBytes) return FailSoon(std::move(request.done), "too large to send", what);
    queue_.push_back(std::move(request));
    wake_.notify_one();
}

void BackendClient::DeliverFinished() {
    {
        // The lock covers just the swap. Callbacks then run without mutex_, so they can call
        // Login, PlayerId and the like, which take it themselves; a request refused during a
        // callback lands in finished_ and waits for a later call.
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        delivering_.swap(finished_);
    }
    while (!delivering_.empty()) {
        Finished f = std::move(delivering_.front());
        delivering_.pop_front();
        if (f.result.ok)
            Log::Info("Cloud: " + f.summary);
        else
            Log::Warning("Cloud: " + f.summary);
        {
            std::lock_guard lock(mutex_);
            --pending_;
        }
        if (f.done) f.done(f.result);
    }
}

void BackendClient::WorkerLoop() {
    // One handle for the worker's whole life, so connections to the server are reused.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    while (true) {
        Request request;
        Session session;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
            // A copy, so the transfer runs without the lock and the same token and player id serve
            // the whole request even if Logout happens meanwhile.
            session = session_;
        }
        auto start = std::chrono::steady_clock::now();
        Answer answer = Perform(curl.get(), request, session);
        BackendResult& result = answer.result;
        if (stopping_) return;
        long ms = long(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());

        std::string path = request.path;
        if (size_t at = path.find(kPlayerSlot); at != std::string::npos)
            path.replace(at, std::string(kPlayerSlot).size(), session.playerId);
        std::string summary = request.method + " " + path + " -> " +
                              (result.status ? std::to_string(result.status) : std::string("no answer")) +
                              (result.ok ? "" : " (" + result.error + ")") + " in " + std::to_string(ms) + " ms";

        if (result.ok && request.startsSession) {
            Session fresh;
            fresh.token = Text(answer.body, "token");
            fresh.playerId = Text(answer.body, "playerId");
            fresh.name = Text(answer.body, "name");
            fresh.expiresAt = Number(answer.body, "expiresAt");
            // A success status is not enough for a login: without a token and a player id the
            // result is turned into a failure and the current session stays as it was.
            if (fresh.token.empty() || fresh.playerId.empty()) {
                result.ok = false;
                result.error = "the server's answer has no session";
            } else {
                // The token stays here: callbacks and logs never see it.
                SaveSession(fresh);
                std::lock_guard lock(mutex_);
                session_ = fresh;
            }
        } else if (result.status == 401 && request.needsSession) {
            // The server no longer knows the session: forget it, so the next login starts afresh.
            std::lock_guard lock(mutex_);
            // Only the session the server refused is dropped. If session_ changed during the
            // transfer, for example through Logout, the tokens differ and it is left alone.
            if (session_.token == session.token) {
                session_ = {};
                if (!config_.sessionPath.empty()) ::unlink(config_.sessionPath.c_str());
            }
        }
        std::lock_guard lock(mutex_);
        finished_.push_back({std::move(result), std::move(request.done), std::move(summary)});
    }
}

BackendClient::Answer BackendClient::Perform(void* handle, const Request& request, const Session& session) {
    CURL* curl = static_cast<CURL*>(handle);
    Answer answer;
    BackendResult& result = answer.result;
    if (!curl) {
        result.error = "the HTTP library failed to start";
        return answer;
    }
    // Clears the options of the previous request, such as a custom method or body, but keeps the
    // open connections.
    curl_easy_reset(curl);

    std::string path = request.path;
    if (size_t at = path.find(kPlayerSlot); at != std::string::npos)
        path.replace(at, std::string(kPlayerSlot).size(), session.playerId);
    std::string url = config_.url + path;
    std::string received;
    char detail[CURL_ERROR_SIZE] = {};

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    if (!request.body.empty()) headers = curl_slist_append(headers, "Content-Type: application/json");
    std::string auth;
    if (request.needsSession) {
        auth = "Authorization: Bearer " + session.token;
        headers = curl_slist_append(headers, auth.c_str());
    }

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, config_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, config_.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, config_.caFile.c_str());
    // A redirect is not followed, so the token and body go to the configured address alone; a 302
    // without a message is reported as "HTTP 302".
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    // Curl skips the progress callback unless this is 0, and CheckStop would then not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckStop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // POSTFIELDS makes curl send a POST; the custom name replaces the word in the request
        // line, which is how PATCH goes out. Curl does not copy the body, so `request` must stay
        // unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    CURLcode code = curl_easy_perform(curl);
    // Curl uses the header list in place, so it can be freed only after the transfer.
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        result.error = TransferError(code, detail);
        return answer;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    // With exceptions switched off, bad JSON yields a discarded value. Success needs both a 2xx
    // status and a JSON object: an empty 204 or a 200 with "[]" is reported as "not JSON", while a
    // 409 carrying a "message" passes that text on as the error.
    json body = json::parse(received, nullptr, false);
    if (!body.is_discarded() && body.is_object()) answer.body = std::move(body);
    result.ok = status >= 200 && status < 300 && answer.body.is_object();
    if (result.ok) FillResult(answer.body, result);
    if (!result.ok) {
        if (!Text(answer.body, "message").empty())
            result.error = Text(answer.body, "message");
        else if (status >= 200 && status < 300)
            result.error = "the server's answer is not JSON";
        else
            result.error = "HTTP " + std::to_string(status);
    }
    return answer;
}

// Restores session_ only if the file parses, names this backend and has not expired; otherwise the
// client starts logged out and the file stays in place.
void BackendClient::LoadSession() {
    if (config_.sessionPath.empty()) return;
    auto text = Files::ReadAll(config_.sessionPath);
    if (!text) return;
    struct stat st {};
    // 077 masks the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0.
    if (::stat(config_.sessionPath.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        Log::Warning("Cloud: the session file was readable by others; restricting it to its owner");
        ::chmod(config_.sessionPath.c_str(), 0600);
    }
    json saved = json::parse(*text, nullptr, false);
    // Indexing a missing key on this non-const object adds a null, so a missing token fails the
    // is_string test just like one of the wrong type.
    if (saved.is_discarded() || !saved.is_object() || !saved["token"].is_string() || !saved["playerId"].is_string()) {
        Log::Warning("Cloud: the session file is damaged; log in again");
        return;
    }
    if (saved.value("endpoint", "") != config_.url) {
        Log::Info("Cloud: the saved session belongs to another backend; log in again");
        return;
    }
    Session s;
    s.token = saved["token"];
    s.playerId = saved["playerId"];
    s.name = saved.value("name", "");
    s.expiresAt = saved.value("expiresAt", 0LL);
    // Both sides are in Unix seconds. A missing expiry reads as 0 and so counts as expired, which
    // means a login answered without "expiresAt" works in this run but is not restored in the
    // next.
    if (s.expiresAt <= UnixNow()) {
        Log::Info("Cloud: the saved session has expired; log in again");
        return;
    }
    session_ = s;
    Log::Info("Cloud: logged in as player " + s.playerId + " from the saved session");
}

// Stores the address along with the token so that LoadSession does not offer it to another
// backend. Failing to write is not an error for the login: the caller still sets session_ in
// memory.
void BackendClient::SaveSession(const Session& session) {
    if (config_.sessionPath.empty()) return;
    std::string text = json{{"endpoint", config_.url},
                            {"playerId", session.playerId},
                            {"name", session.name},
                            {"token", session.token},
                            {"expiresAt", session.expiresAt}}
                           .dump();
    // Created owner-only from the start, so the token is never readable by others, not even briefly.
    if (!WriteOwnerOnly(config_.sessionPath, text)) {
        Log::Warning("Cloud: cannot keep the session in " + config_.sessionPath + " (" + std::strerror(errno) +
                     "); it lasts for this run only");
    }
}

} // namespace portolan
