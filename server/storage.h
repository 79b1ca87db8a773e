#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace portolan::cloud {

/// A database that cannot be reached or that refused a statement.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PlayerAccount {
    int64_t id = 0;
    std::string name;
    std::string passwordHash; // Argon2id string as crypto_pwhash_str writes it
};

struct SessionInfo {
    int64_t playerId = 0;
    int64_t expiresAt = 0; // Unix seconds
};

/// Per-player caps on stored user data; bytes count keys and values.
struct DataLimits {
    size_t maxKeys = 64;
    size_t maxBytes = 1u << 20;
};

enum class LinkOutcome { Linked, AlreadyLinked, LinkedElsewhere };
enum class WriteOutcome { Written, TooManyKeys, TooLarge };

/// Key -> new text; no value removes the key.
using DataChanges = std::map<std::string, std::optional<std::string>>;
using UserData = std::map<std::string, std::string>;

/// Everything the backend keeps. Implementations are safe to call from many threads at once, and each
/// call is one transaction: it happens completely or not at all. Secrets arrive already hashed.
class Storage {
public:
    virtual ~Storage() = default;
    /// "sqlite" or "postgres".
    virtual std::string Kind() const = 0;
    /// Throws when the database cannot answer.
    virtual void Ping() = 0;

    /// The new player's id, or nothing when the name (compared without case) is taken.
    virtual std::optional<int64_t> CreatePlayer(const std::string& name, const std::string& passwordHash) = 0;
    virtual std::optional<PlayerAccount> FindPlayerByName(const std::string& name) = 0;

    virtual void AddSession(const std::string& tokenHash, int64_t playerId, int64_t expiresAt) = 0;
    virtual std::optional<SessionInfo> FindSession(const std::string& tokenHash) = 0;
    /// Drops sessions that expired at or before `now`; returns how many.
    virtual int RemoveExpiredSessions(int64_t now) = 0;

    /// Ties a device identity to a player. An identity tied to someone else moves only when `force`.
    virtual LinkOutcome LinkDevice(const std::string& deviceHash, int64_t playerId, bool force) = 0;
    virtual std::optional<int64_t> FindPlayerByDevice(const std::string& deviceHash) = 0;
    /// The name a player registered with.
    virtual std::optional<std::string> PlayerName(int64_t playerId) = 0;

    /// Applies every change or none: when the result would break a cap nothing is stored.
    virtual WriteOutcome WriteUserData(int64_t playerId, const DataChanges& changes, const DataLimits& limits) = 0;
    virtual UserData ReadUserData(int64_t playerId) = 0;
};

/// "postgres://..." or "postgresql://..." opens PostgreSQL; anything else is the path of an SQLite file.
/// Creates the tables when missing. Throws StorageError.
std::unique_ptr<Storage> OpenStorage(const std::string& where);
bool IsPostgresAddress(const std::string& where);

} // namespace portolan::cloud
