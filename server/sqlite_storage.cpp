#include "sqlite_storage.h"

#include <sqlite3.h>

namespace portolan::cloud {

namespace {

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    created_at INTEGER NOT NULL DEFAULT (strftime('%s', 'now'))
);
CREATE UNIQUE INDEX IF NOT EXISTS players_name ON players (lower(name));
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions (expires_at);
CREATE TABLE IF NOT EXISTS devices (
    device_hash TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS user_data (
    player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player_id, key)
);
)sql";

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StorageError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

/// A prepared statement that binds by position (from 1) and finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        Check(sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    /// True while there is a row to read; false when done.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, "step");
    }
    /// Steps once, reporting a unique-constraint violation as false instead of an error.
    bool StepUnlessDuplicate() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
            sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY)
            return false;
        Fail(db_, "step");
    }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Fail(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError(std::string("sqlite: ") + text);
    }
}

/// BEGIN IMMEDIATE ... COMMIT, rolled back when left by an exception or without Commit().
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { Exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        Exec(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

} // namespace

struct SqliteStorage::Connection {
    sqlite3* db = nullptr;
    explicit Connection(const std::string& path) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StorageError("sqlite: cannot open " + path + ": " + why);
        }
        try {
            sqlite3_busy_timeout(db, 10000);
            // WAL with NORMAL sync: a killed process never loses a commit; only a power cut may drop
            // the last few, and never leaves a torn record.
            Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
    }
    ~Connection() { sqlite3_close(db); }
};

SqliteStorage::SqliteStorage(const std::string& path, size_t connections)
    : path_(path), pool_(connections, [path] { return std::make_unique<Connection>(path); }) {
    std::lock_guard lock(writer_);
    auto c = pool_.Acquire();
    Transaction tx(c->db);
    Exec(c->db, kSchema);
    tx.Commit();
}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::Ping() {
    auto c = pool_.Acquire();
    Statement s(c->db, "SELECT 1");
    s.Step();
}

std::optional<int64_t> SqliteStorage::CreatePlayer(const std::string& name, const std::string& passwordHash) {
    std::lock_guard lock(writer_);
    auto c = pool_.Acquire();
    Statement s(c->db, "INSERT INTO players (name, password_hash) VALUES (?, ?)");
    s.Bind(1, name).Bind(2, passwordHash);
    if (!s.StepUnlessDuplicate()) return std::nullopt;
    return sqlite3_last_insert_rowid(c->db);
}

std::optional<PlayerAccount> SqliteStorage::FindPlayerByName(const std::string& name) {
    auto c = pool_.Acquire();
    Statement s(c->db, "SELECT id, name, password_hash FROM players WHERE lower(name) = lower(?)");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    return PlayerAccount{s.Int(0), s.Text(1), s.Text(2)};
}

void SqliteStorage::AddSession(const std::string& tokenHash, int64_t playerId, int64_t expiresAt) {
    std::lock_guard lock(writer_);
    auto c = pool_.Acquire();
    Statement s(c->db, "INSERT INTO sessions (token_hash, player_id, expires_at) VALUES (?, ?, ?)");
    s.Bind(1, tokenHash).Bind(2, playerId).Bind(3, expiresAt);
    s.Step();
}

std::optional<SessionInfo> SqliteStorage::FindSession(const std::string& tokenHash) {
    auto c = pool_.Acquire();
    Statement s(c->db, "SELECT player_id, expires_at FROM sessions WHERE token_hash = ?");
    s.Bind(1, tokenHash);
    if (!s.Step()) return std::nullopt;
    return SessionInfo{s.Int(0), s.Int(1)};
}

int SqliteStorage::RemoveExpiredSessions(int64_t now) {
    std::lock_guard lock(writer_);
    auto c = pool_.Acquire();
    Statement s(c->db, "DELETE FROM sessions WHERE expires_at <= ?");
    s.Bind(1, now);
    s.Step();
    return sqlite3_changes(c->db);
}

LinkOutcome SqliteStorage::LinkDevice(const std::string& deviceHash, int64_t playerId, bool force) {
    std::lock_guard lock(writer_);
    auto c = pool_.Acquire();
    Transaction tx(c->db);
    Statement find(c->db, "SELECT player_id FROM devices WHERE device_hash = ?");
    find.Bind(1, deviceHash);
    if (find.Step()) {
        if (find.Int(0) == playerId) return LinkOutcome::AlreadyLinked;
        if (!force) return LinkOutcome::LinkedElsewhere;
    }
    Statement put(c->db, "INSERT INTO devices (device_hash, player_id) VALUES (?, ?) "
                         "ON CONFLICT (device_hash) DO UPDATE SET player_id = excluded.player_id");
    put.Bind(1, deviceHash).Bind(2, playerId);
    put.Step();
    tx.Commit();
    return LinkOutcome::Linked;
}

std::optional<int64_t> SqliteStorage::FindPlayerByDevice(const std::string& deviceHash) {
    auto c = pool_.Acquire();
    Statement s(c->db, "SELECT player_id FROM devices WHERE device_hash = ?");
    s.Bind(1, deviceHash);
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

std::optional<std::string> SqliteStorage::PlayerName(int64_t playerId) {
    auto c = pool_.Acquire();
    Statement s(c->db, "SELECT name FROM players WHERE id = ?");
    s.Bind(1, playerId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

WriteOutcome SqliteStorage::WriteUserData(int64_t playerId, const DataChanges& changes, const DataLimits& limits) {
    std::lock_guard lock(writer_);
    auto c = pool_.Acquire();
    Transaction tx(c->db);
    Statement put(c->db, "INSERT INTO user_data (player_id, key, value) VALUES (?, ?, ?) "
                         "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value");
    Statement remove(c->db, "DELETE FROM user_data WHERE player_id = ? AND key = ?");
    for (const auto& [key, value] : changes) {
        Statement& s = value ? put : remove;
        s.Reset();
        s.Bind(1, playerId).Bind(2, key);
        if (value) s.Bind(3, *value);
        s.Step();
    }
    // length() of a BLOB counts bytes; of TEXT it would count characters.
    Statement totals(c->db, "SELECT count(*), "
                            "coalesce(sum(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) "
                            "FROM user_data WHERE player_id = ?");
    totals.Bind(1, playerId);
    totals.Step();
    if (size_t(totals.Int(0)) > limits.maxKeys) return WriteOutcome::TooManyKeys;
    if (size_t(totals.Int(1)) > limits.maxBytes) return WriteOutcome::TooLarge;
    tx.Commit();
    return WriteOutcome::Written;
}

UserData SqliteStorage::ReadUserData(int64_t playerId) {
    auto c = pool_.Acquire();
    Statement s(c->db, "SELECT key, value FROM user_data WHERE player_id = ?");
    s.Bind(1, playerId);
    UserData data;
    while (s.Step())
        data.emplace(s.Text(0), s.Text(1));
    return data;
}

} // namespace portolan::cloud
