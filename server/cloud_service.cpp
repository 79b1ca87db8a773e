/*
 * Serves player accounts, login sessions, linked devices and per-player data as JSON over HTTP.
 * Mount installs the checks before routing, the logger, the error answers and the routes.
 * ParseBody and Authorise write the refusal themselves and return nothing, so a handler just
 * returns. Registration and both logins end in AnswerSession, which issues a token; the player
 * routes pass that token through Authorise before they touch data. Requests can run at once on
 * several threads and share the storage, the hasher and the two login limiters.
 */
#include "cloud_service.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>

namespace portolan::cloud {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Counts bytes, not characters: a key of 43 three-byte UTF-8 characters has 129 and is refused.
constexpr size_t kMaxKeyBytes = 128;

// Wall-clock time, because session expiry times go to storage and are compared later. The limiters
// use the steady clock instead, which does not jump when the system time is set.
int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // dump throws on text that is not valid UTF-8; in a route handler that ends in the exception
    // handler.
    res.set_content(body.dump(), "application/json");
}

// The one shape of a refusal: a short code for programs to test and a sentence for people.
void Refuse(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    Answer(res, status, json{{"error", code}, {"message", message}});
}

/// The body as a JSON object, or nothing after answering 400.
std::optional<json> ParseBody(const httplib::Request& req, httplib::Response& res) {
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value. An
    // array or a bare number parses well but is refused by the second test.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Refuse(res, 400, "malformed", "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

/// A string member, or nothing when missing or of another type.
std::optional<std::string> StringField(const json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void RetryAfter(httplib::Response& res, SteadyClock::duration wait) {
    // The cast drops the fraction, so one second is added to keep a client from coming back too
    // early: 2.3 s becomes 3, and 0.4 s becomes 1 instead of 0.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count() + 1;
    res.set_header("Retry-After", std::to_string(seconds));
    Refuse(res, 429, "too_many_attempts", "too many login attempts; try again later");
}

// Changes ASCII letters only, which is enough for names that passed ValidPlayerName. Login uses it
// so that \"Captain\" and \"CAPTAIN\" share one failure count.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string UtcStamp(std::chrono::system_clock::time_point t, bool millis) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // gmtime_r fills a local struct; plain gmtime would share one buffer between the request
    // threads.
    gmtime_r(&seconds, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string out = text;
    if (millis) {
        // The remainder is the part below a second, padded to three digits: 1700000000007 ms gives
        // \".007\".
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
        char frac[8];
        std::snprintf(frac, sizeof frac, ".%03d", int(ms));
        out += frac;
    }
    return out + "Z";
}

// Each request runs start to end on one pool thread, so its start time can wait here for the log line.
thread_local SteadyClock::time_point requestStart;
// Held for each write to stderr by the logger and the exception handler, so lines from requests on
// different threads stay whole.
std::mutex logMutex;

} // namespace

// Two separate limits: attempts per address within a minute, and failed logins per account within
// the configured window. Login goes through both, LoginWithDevice through the first.
CloudService::CloudService(Storage& storage, PasswordHasher& hasher, Config config)
    : storage_(storage), hasher_(hasher), config_(config),
      addressLimiter_(config.loginsPerAddressPerMinute, std::chrono::minutes(1)),
      accountFailures_(config.failuresPerAccount, config.failureWindow) {}

// The route handlers keep a pointer to this service, so it must outlive the server's use of them.
void CloudService::Mount(httplib::Server& server) {
    server.set_payload_max_length(MaxBodyBytes());
    // Refuse a declared oversized body before reading any of it. httplib keeps the connection open
    // after such an answer and takes the unread body for the next request, which fails to parse within
    // its first line and ends the connection; at most a line of the body is ever read.
    // Chunked bodies are refused outright: their size is unknown until they have been read.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Set before any refusal, so the log line of a refused request has its own start time too.
        requestStart = SteadyClock::now();
        if (req.has_header("Transfer-Encoding")) {
            Refuse(res, 411, "length_required", "send the body with a Content-Length");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.has_header("Content-Length")) {
            const std::string declared = req.get_header_value("Content-Length");
            // A number too big for the type comes back as the largest value, so it is refused as
            // too large instead of wrapping to a small one.
            unsigned long long length = std::strtoull(declared.c_str(), nullptr, 10);
            if (length > MaxBodyBytes()) {
                Refuse(res, 413, "too_large", "the body exceeds " + std::to_string(MaxBodyBytes()) + " bytes");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A client that asks before sending a large body ("Expect: 100-continue", as curl does) is told
    // not to send it at all.
    server.set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Without a Content-Length the text is empty and the length 0, so the client is told to go
        // on. Returning 100 means continue; another status is the final answer.
        unsigned long long length = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
        if (length <= MaxBodyBytes()) return 100;
        Refuse(res, 413, "too_large", "the body exceeds " + std::to_string(MaxBodyBytes()) + " bytes");
        return 413;
    });
    // Paths carry player ids but never a token; bodies and headers are not logged.
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (req.method.empty()) return; // the remains of a refused body, not a request
        double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - requestStart).count();
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "%s %s %s %s %d %zu %.1fms\n", UtcStamp(std::chrono::system_clock::now(), false).c_str(),
                     req.remote_addr.c_str(), req.method.c_str(), req.path.c_str(), res.status, res.body.size(), ms);
    });
    // The exception's own text goes to the log only; the client gets a general message. A
    // StorageError becomes 503, which invites a retry, and anything else 500.
    server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        {
            std::lock_guard lock(logMutex);
            std::fprintf(stderr, "error in %s %s: %s\n", req.method.c_str(), req.path.c_str(), what.c_str());
        }
        // An exception_ptr can be examined only by throwing it again, so a second pass sorts out
        // the type. The catch-all keeps the exception from leaving this handler.
        bool storage = false;
        try {
            std::rethrow_exception(error);
        } catch (const StorageError&) {
            storage = true;
        } catch (...) {
        }
        if (storage)
            Refuse(res, 503, "storage_unavailable", "the database did not answer; try again later");
        else
            Refuse(res, 500, "internal", "the server failed on this request");
    });
    // httplib calls this for error statuses, including those set by Refuse. An answer that already
    // has a body is left alone, so its specific code reaches the client.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Requests no route takes, and bodies httplib refused itself.
        if (!res.body.empty()) return;
        if (res.status == 413)
            Refuse(res, 413, "too_large", "the body is too large");
        else if (res.status == 404)
            Refuse(res, 404, "not_found", "no such request");
        else
            Refuse(res, res.status, "bad_request", "the request was not understood");
    });

    // Catches StorageError itself, so a health check still names the storage kind when the
    // database is down, instead of getting the general 503.
    server.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        try {
            storage_.Ping();
            Answer(res, 200, json{{"status", "ok"}, {"storage", storage_.Kind()}});
        } catch (const StorageError&) {
            Answer(res, 503, json{{"status", "storage unavailable"}, {"storage", storage_.Kind()}});
        }
    });
    server.Get("/v1/time", [](const httplib::Request&, httplib::Response& res) {
        // Read once, so both fields describe the same instant.
        auto now = std::chrono::system_clock::now();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        Answer(res, 200, json{{"time", UtcStamp(now, true)}, {"unixMillis", ms}});
    });
    server.Post("/v1/accounts", [this](const httplib::Request& q, httplib::Response& r) { Register(q, r); });
    server.Post("/v1/sessions", [this](const httplib::Request& q, httplib::Response& r) { Login(q, r); });
    server.Post("/v1/sessions/device",
                [this](const httplib::Request& q, httplib::Response& r) { LoginWithDevice(q, r); });
    // At most 18 digits, so the id always fits an int64_t when Authorise converts it; a longer one
    // matches no route and gets 404. Authorise reads the first group, so a new player route must
    // keep the id there.
    server.Post(R"(/v1/players/(\d{1,18})/devices)",
                [this](const httplib::Request& q, httplib::Response& r) { LinkDevice(q, r); });
    server.Get(R"(/v1/players/(\d{1,18})/data)",
               [this](const httplib::Request& q, httplib::Response& r) { ReadData(q, r); });
    server.Patch(R"(/v1/players/(\d{1,18})/data)",
                 [this](const httplib::Request& q, httplib::Response& r) { WriteData(q, r); });
}

// Stores the session before answering: if AddSession throws, the client gets an error and not a
// token that would be unknown later. Storage receives only the digest, so this answer is the one
// place where the token itself is given out.
void CloudService::AnswerSession(httplib::Response& res, int status, int64_t playerId, const std::string& name) {
    std::string token = NewToken();
    int64_t expires = UnixNow() + config_.tokenLifetimeSeconds;
    storage_.AddSession(SecretDigest(token), playerId, expires);
    // The player id is sent as text because many JSON readers hold numbers as doubles, which are
    // exact only up to 2^53.
    Answer(res, status,
           json{{"playerId", std::to_string(playerId)}, {"name", name}, {"token", token}, {"expiresAt", expires}});
}

// Returns true when the request has been answered with 429 and the caller must stop. A wait of
// zero or less means the attempt may go on.
bool CloudService::AddressHeldBack(const httplib::Request& req, httplib::Response& res) {
    auto wait = addressLimiter_.TryAcquire(req.remote_addr, SteadyClock::now());
    if (wait <= SteadyClock::duration::zero()) return false;
    RetryAfter(res, wait);
    return true;
}

// Checks the form of both fields first, so a malformed request never reaches the slow hash.
void CloudService::Register(const httplib::Request& req, httplib::Response& res) {
    auto body = ParseBody(req, res);
    if (!body) return;
    auto name = StringField(*body, "name");
    auto password = StringField(*body, "password");
    if (!name || !ValidPlayerName(*name))
        return Refuse(res, 400, "bad_name", "a name has 3 to 32 letters, digits, '_', '-' or '.'");
    if (!password || !ValidPassword(*password))
        return Refuse(res, 400, "bad_password", "a password has 8 to 1024 characters");
    // There is no lookup beforehand: CreatePlayer itself reports a taken name by returning no id.
    // If hashing runs out of memory it throws, no player is created and the client gets 500.
    auto id = storage_.CreatePlayer(*name, hasher_.Hash(*password));
    if (!id) return Refuse(res, 409, "name_taken", "that name is taken");
    AnswerSession(res, 201, *id, *name);
}

// The cheap tests come first: form, address limit, account wait, and only then the database and
// the slow password check. A malformed body is refused before it counts against the address.
void CloudService::Login(const httplib::Request& req, httplib::Response& res) {
    auto body = ParseBody(req, res);
    if (!body) return;
    auto name = StringField(*body, "name");
    auto password = StringField(*body, "password");
    if (!name || !password || !ValidPlayerName(*name))
        return Refuse(res, 400, "malformed", "a login needs a name and a password");
    if (AddressHeldBack(req, res)) return;
    const std::string account = Lower(*name);
    // Only asks; failures are recorded further down. While an account is held back even the right
    // password has to wait, and no hash is computed for it.
    auto wait = accountFailures_.WaitFor(account, SteadyClock::now());
    if (wait > SteadyClock::duration::zero()) return RetryAfter(res, wait);

    // Clears out old sessions as a side task of logging in. Authorise tests the expiry time
    // itself, so a session still in storage after its time is refused all the same.
    storage_.RemoveExpiredSessions(UnixNow());
    auto player = storage_.FindPlayerByName(*name);
    bool ok = false;
    // Both branches cost one password check, and both failures are recorded and answered alike, so
    // the reply does not tell whether the name exists.
    if (player)
        ok = hasher_.Verify(player->passwordHash, *password);
    else
        hasher_.VerifyNothing(*password);
    if (!ok) {
        accountFailures_.Record(account, SteadyClock::now());
        return Refuse(res, 401, "wrong_login", "wrong name or password");
    }
    // A success forgets earlier failures, so a few mistypings do not add up over several logins.
    accountFailures_.Clear(account);
    // Answers with the stored spelling of the name, not the one typed.
    AnswerSession(res, 200, player->id, player->name);
}

void CloudService::LoginWithDevice(const httplib::Request& req, httplib::Response& res) {
    auto body = ParseBody(req, res);
    if (!body) return;
    auto device = StringField(*body, "deviceId");
    if (!device || !ValidDeviceId(*device))
        return Refuse(res, 400, "bad_device", "a device id has 16 to 256 characters");
    if (AddressHeldBack(req, res)) return;
    // The digest has to be made exactly as in LinkDevice, or a linked device would not be found.
    auto player = storage_.FindPlayerByDevice(SecretDigest(*device));
    if (!player) return Refuse(res, 401, "unknown_device", "this device is linked to no account");
    AnswerSession(res, 200, *player, storage_.PlayerName(*player).value_or(""));
}

// Gives the player id of a valid session, or nothing after answering. A missing, unknown or
// expired token gets 401; a valid one used on another player's path gets 403.
std::optional<int64_t> CloudService::Authorise(const httplib::Request& req, httplib::Response& res) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // rfind with position 0 tests whether the header starts with the prefix. A missing header
    // reads as empty text, leaves the token empty and fails the next test before storage is asked.
    std::string token = header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
    if (!LooksLikeToken(token)) {
        Refuse(res, 401, "no_token", "the request needs a session token");
        return std::nullopt;
    }
    auto session = storage_.FindSession(SecretDigest(token));
    if (!session) {
        Refuse(res, 401, "bad_token", "the session token is not known");
        return std::nullopt;
    }
    // The expiry second itself is already too late: a session that expires at 1000 is refused when
    // the clock reads 1000.
    if (session->expiresAt <= UnixNow()) {
        Refuse(res, 401, "expired_token", "the session has expired; log in again");
        return std::nullopt;
    }
    // The route pattern lets through digits only, so the conversion cannot fail. Comparing numbers
    // makes a path with 007 match player 7.
    int64_t pathPlayer = std::stoll(req.matches[1].str());
    if (pathPlayer != session->playerId) {
        Refuse(res, 403, "forbidden", "the token belongs to another player");
        return std::nullopt;
    }
    return session->playerId;
}

void CloudService::LinkDevice(const httplib::Request& req, httplib::Response& res) {
    auto player = Authorise(req, res);
    if (!player) return;
    auto body = ParseBody(req, res);
    if (!body) return;
    auto device = StringField(*body, "deviceId");
    if (!device || !ValidDeviceId(*device))
        return Refuse(res, 400, "bad_device", "a device id has 16 to 256 characters");
    // A missing member counts as false.
    bool force = body->value("forceLink", false);
    // Linking the same device to the same player again gets the same answer as the first time, so
    // a client may repeat the request after a lost reply.
    switch (storage_.LinkDevice(SecretDigest(*device), *player, force)) {
    case LinkOutcome::Linked:
    case LinkOutcome::AlreadyLinked:
        return Answer(res, 200, json{{"linked", true}});
    case LinkOutcome::LinkedElsewhere:
        return Refuse(res, 409, "linked_elsewhere", "this device is linked to another account");
    }
}

void CloudService::ReadData(const httplib::Request& req, httplib::Response& res) {
    auto player = Authorise(req, res);
    if (!player) return;
    // Starts as an object, so a player without data gets {} and not null.
    json data = json::object();
    for (auto& [key, value] : storage_.ReadUserData(*player))
        data[key] = value;
    Answer(res, 200, json{{"playerId", std::to_string(*player)}, {"data", data}});
}

// Collects and checks all entries before storage is called, so one bad key or value refuses the
// request with nothing written.
void CloudService::WriteData(const httplib::Request& req, httplib::Response& res) {
    auto player = Authorise(req, res);
    if (!player) return;
    auto body = ParseBody(req, res);
    if (!body) return;
    auto data = body->find("data");
    if (data == body->end() || !data->is_object() || data->empty())
        return Refuse(res, 400, "malformed", "the body needs \"data\": an object of key -> text or null");
    // An early test on the request alone, where null entries count too. With a limit of 100, 101
    // entries stop here, while 60 go on to WriteUserData, which is given the limits and can still
    // answer TooManyKeys.
    if (data->size() > config_.limits.maxKeys)
        return Refuse(res, 422, "too_many_keys",
                      "a player keeps at most " + std::to_string(config_.limits.maxKeys) + " keys");
    DataChanges changes;
    for (auto& [key, value] : data->items()) {
        if (key.empty() || key.size() > kMaxKeyBytes)
            return Refuse(res, 400, "bad_key", "a key has 1 to " + std::to_string(kMaxKeyBytes) + " bytes");
        // null is kept as an entry without a value, not skipped: {\"a\": \"1\", \"b\": null} gives
        // two changes, the second empty.
        if (value.is_string())
            changes[key] = value.get<std::string>();
        else if (value.is_null())
            changes[key] = std::nullopt;
        else
            return Refuse(res, 400, "malformed", "the value of \"" + key + "\" is neither text nor null");
    }
    switch (storage_.WriteUserData(*player, changes, config_.limits)) {
    case WriteOutcome::Written:
        // Counts the entries of the request, those set to null included.
        return Answer(res, 200, json{{"written", changes.size()}});
    case WriteOutcome::TooManyKeys:
        return Refuse(res, 422, "too_many_keys",
                      "a player keeps at most " + std::to_string(config_.limits.maxKeys) + " keys");
    case WriteOutcome::TooLarge:
        return Refuse(res, 413, "too_large",
                      "a player keeps at most " + std::to_string(config_.limits.maxBytes) + " bytes");
    }
}

} // namespace portolan::cloud
