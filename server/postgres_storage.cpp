/*
 * Keeps players, sessions, device links and saved data in PostgreSQL through libpq. A storage
 * method leases a pooled connection through Use, runs its statements with Run or Query, and copies
 * what it needs out of the Result. Where several statements must stand or fall together, a
 * Transaction is declared after the Use, so that its rollback runs before the connection goes back
 * to the pool. Failures of the database are thrown as StorageError, while expected outcomes such
 * as a missing row or a taken name are returned as values.
 */
#include "postgres_storage.h"

#include <cstdlib>
#include <libpq-fe.h>
#include <vector>

namespace portolan::cloud {

namespace {

// Run at every start, so each statement must tolerate what already exists. IF NOT EXISTS also
// means that editing a column here leaves existing tables as they are. The index on lower(name)
// makes "Anna" and "anna" the same name.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE UNIQUE INDEX IF NOT EXISTS players_name ON players (lower(name));
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    expires_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions (expires_at);
CREATE TABLE IF NOT EXISTS devices (
    device_hash TEXT PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS user_data (
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player_id, key)
);
)sql";

// Any constant shared by every instance: creating the tables from several servers at once would race.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7405110)";

// libpq ends its messages with a newline, which would break up the one-line error texts built from
// them.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

/// A query result that clears itself.
class Result {
public:
    // Takes ownership of `r`, which may be null: PQclear ignores null, and PQresultStatus reports
    // it as a fatal error.
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // The source is left null so that the result is cleared once only.
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }

    PGresult* get() const { return r_; }
    int Rows() const { return PQntuples(r_); }
    // Copies the bytes, so the string outlives the result. An SQL NULL comes back as an empty
    // string.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(r_, row, column), size_t(PQgetlength(r_, row, column)));
    }
    int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(r_, row, column), nullptr, 10); }
    // PQcmdTuples gives an empty string for commands that do not count rows; that reads as 0.
    int Affected() const {
        const char* n = PQcmdTuples(r_);
        return n && *n ? std::atoi(n) : 0;
    }

private:
    PGresult* r_;
};

} // namespace

struct PostgresStorage::Connection {
    PGconn* conn = nullptr;

    explicit Connection(const std::string& address) {
        conn = PQconnectdb(address.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish. The
            // connection must be closed here because the destructor does not run when a
            // constructor throws.
            std::string why = Trimmed(PQerrorMessage(conn));
            PQfinish(conn);
            throw StorageError("postgres: cannot connect: " + why);
        }
        // Notices ("relation already exists, skipping") would otherwise go to standard error.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
    }
    ~Connection() { PQfinish(conn); }

    /// Runs one statement with text parameters; nothing when `duplicateOk` and a unique key refused it.
    std::optional<Result> Run(const char* sql, const std::vector<std::string>& params = {}, bool duplicateOk = false) {
        // These pointers refer into `params`, which must stay unchanged until the call returns.
        // Numbers also travel as decimal text, and the server infers the types.
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const auto& p : params)
            values.push_back(p.c_str());
        Result r(PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        // 23505 is PostgreSQL's code for a unique violation. Inside a transaction it would still
        // leave that transaction aborted.
        if (duplicateOk && state && std::string(state) == "23505") return std::nullopt;
        throw StorageError("postgres: " + Trimmed(r.get() ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn)));
    }
    // Dereferencing is sound because Run returns nothing only when duplicateOk is set; here it
    // gives a result or throws.
    Result Query(const char* sql, const std::vector<std::string>& params = {}) { return std::move(*Run(sql, params)); }

    // Reads the state libpq last noted and sends nothing, so a lost server shows only after a
    // statement has failed.
    bool Healthy() const { return PQstatus(conn) == CONNECTION_OK; }
};

namespace {

using Pool = ConnectionPool<PostgresStorage::Connection>;

/// Leases a connection for one call; a connection that lost its server is dropped afterwards.
class Use {
public:
    // Blocks while all connections are leased. A method must not open a second Use while holding
    // one: in a pool of one it would wait for itself.
    explicit Use(Pool& pool) : lease_(pool.Acquire()) {}
    // This body runs before lease_ is destroyed, so the mark is in place when the lease hands the
    // connection back.
    ~Use() {
        if (!lease_->Healthy()) lease_.MarkBroken();
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    PostgresStorage::Connection* operator->() { return &*lease_; }
    PostgresStorage::Connection& operator*() { return *lease_; }

private:
    Pool::Lease lease_;
};

/// BEGIN ... COMMIT, rolled back when left without Commit().
class Transaction {
public:
    explicit Transaction(PostgresStorage::Connection& c) : c_(c) { c_.Run("BEGIN"); }
    // Calls PQexec directly because Run can throw, which a destructor must not do.
    ~Transaction() {
        if (!done_) PQclear(PQexec(c_.conn, "ROLLBACK"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        c_.Run("COMMIT");
        // Set only after COMMIT succeeded; if it throws, the destructor still sends a ROLLBACK.
        done_ = true;
    }

private:
    PostgresStorage::Connection& c_;
    bool done_ = false;
};

} // namespace

// Leasing here opens the first connection, so an unreachable server fails at construction. The
// factory keeps its own copy of the address because the pool calls it again on later leases.
PostgresStorage::PostgresStorage(const std::string& address, size_t connections)
    : pool_(connections, [address] { return std::make_unique<Connection>(address); }) {
    Use c(pool_);
    Transaction tx(*c);
    // The lock lasts until the transaction ends, so a second server waits here and then finds the
    // tables already made.
    c->Run(kSchemaLock);
    // Several statements in one string run only without parameters, through PQexec.
    Result r(PQexec(c->conn, kSchema));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw StorageError("postgres: cannot create the tables: " + Trimmed(PQresultErrorMessage(r.get())));
    tx.Commit();
}

// Defined here, where Connection is a complete type, because destroying the pool deletes its
// connections.
PostgresStorage::~PostgresStorage() = default;

void PostgresStorage::Ping() {
    Use c(pool_);
    c->Run("SELECT 1");
}

// Leaves the check for a taken name to the unique index, so two registrations at once cannot both
// succeed. The loser gets nothing back.
std::optional<int64_t> PostgresStorage::CreatePlayer(const std::string& name, const std::string& passwordHash) {
    Use c(pool_);
    auto r =
        c->Run("INSERT INTO players (name, password_hash) VALUES ($1, $2) RETURNING id", {name, passwordHash}, true);
    if (!r) return std::nullopt;
    return r->Int(0, 0);
}

// Ignores case as the index does, and returns the name as it was registered, not as it was asked
// for.
std::optional<PlayerAccount> PostgresStorage::FindPlayerByName(const std::string& name) {
    Use c(pool_);
    Result r = c->Query("SELECT id, name, password_hash FROM players WHERE lower(name) = lower($1)", {name});
    if (r.Rows() == 0) return std::nullopt;
    return PlayerAccount{r.Int(0, 0), r.Text(0, 1), r.Text(0, 2)};
}

void PostgresStorage::AddSession(const std::string& tokenHash, int64_t playerId, int64_t expiresAt) {
    Use c(pool_);
    c->Run("INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3)",
           {tokenHash, std::to_string(playerId), std::to_string(expiresAt)});
}

// Does not check the expiry: a session past its time is still returned, with its expiresAt, until
// RemoveExpiredSessions deletes it.
std::optional<SessionInfo> PostgresStorage::FindSession(const std::string& tokenHash) {
    Use c(pool_);
    Result r = c->Query("SELECT player_id, expires_at FROM sessions WHERE token_hash = $1", {tokenHash});
    if (r.Rows() == 0) return std::nullopt;
    return SessionInfo{r.Int(0, 0), r.Int(0, 1)};
}

// The bound is inclusive: a session with expiresAt 1000 goes when `now` is 1000. Returns how many
// were deleted.
int PostgresStorage::RemoveExpiredSessions(int64_t now) {
    Use c(pool_);
    return c->Query("DELETE FROM sessions WHERE expires_at <= $1", {std::to_string(now)}).Affected();
}

// For a device linked to player 7, a call for player 9 gives LinkedElsewhere, or moves the row to
// 9 with `force`. The early returns skip Commit; nothing has been written by then, so the rollback
// merely releases the row lock.
LinkOutcome PostgresStorage::LinkDevice(const std::string& deviceHash, int64_t playerId, bool force) {
    Use c(pool_);
    Transaction tx(*c);
    std::string id = std::to_string(playerId);
    // Lock the device's row if it exists; a first link races only with itself and ON CONFLICT settles it.
    Result found = c->Query("SELECT player_id FROM devices WHERE device_hash = $1 FOR UPDATE", {deviceHash});
    if (found.Rows() > 0) {
        if (found.Int(0, 0) == playerId) return LinkOutcome::AlreadyLinked;
        if (!force) return LinkOutcome::LinkedElsewhere;
        c->Run("UPDATE devices SET player_id = $2 WHERE device_hash = $1", {deviceHash, id});
    } else {
        Result put = c->Query("INSERT INTO devices (device_hash, player_id) VALUES ($1, $2) "
                              "ON CONFLICT (device_hash) DO NOTHING",
                              {deviceHash, id});
        // No row inserted means another transaction linked the device after the SELECT above, so
        // the owner is read again and judged by the same rules.
        if (put.Affected() == 0) {
            Result owner = c->Query("SELECT player_id FROM devices WHERE device_hash = $1", {deviceHash});
            if (owner.Rows() > 0 && owner.Int(0, 0) == playerId) return LinkOutcome::AlreadyLinked;
            if (!force) return LinkOutcome::LinkedElsewhere;
            c->Run("UPDATE devices SET player_id = $2 WHERE device_hash = $1", {deviceHash, id});
        }
    }
    tx.Commit();
    return LinkOutcome::Linked;
}

std::optional<int64_t> PostgresStorage::FindPlayerByDevice(const std::string& deviceHash) {
    Use c(pool_);
    Result r = c->Query("SELECT player_id FROM devices WHERE device_hash = $1", {deviceHash});
    if (r.Rows() == 0) return std::nullopt;
    return r.Int(0, 0);
}

std::optional<std::string> PostgresStorage::PlayerName(int64_t playerId) {
    Use c(pool_);
    Result r = c->Query("SELECT name FROM players WHERE id = $1", {std::to_string(playerId)});
    if (r.Rows() == 0) return std::nullopt;
    return r.Text(0, 0);
}

// Applies all changes first and measures afterwards, so the caps judge the final state: with
// maxKeys 10 and 10 keys stored, deleting one and adding another passes. Over a cap, leaving
// without Commit undoes the whole batch.
WriteOutcome PostgresStorage::WriteUserData(int64_t playerId, const DataChanges& changes, const DataLimits& limits) {
    Use c(pool_);
    Transaction tx(*c);
    std::string id = std::to_string(playerId);
    // Writers of one player queue on the player's row, so the caps see every earlier write.
    c->Run("SELECT id FROM players WHERE id = $1 FOR UPDATE", {id});
    for (const auto& [key, value] : changes) {
        // A change without a value deletes its key; deleting a key that is not stored does
        // nothing.
        if (value)
            c->Run("INSERT INTO user_data (player_id, key, value) VALUES ($1, $2, $3) "
                   "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value",
                   {id, key, *value});
        else
            c->Run("DELETE FROM user_data WHERE player_id = $1 AND key = $2", {id, key});
    }
    // Counts bytes of keys and values together: key "hp" with value "100" adds 5. The sum over no
    // rows is NULL, which coalesce turns into 0.
    Result totals = c->Query("SELECT count(*), coalesce(sum(octet_length(key) + octet_length(value)), 0) "
                             "FROM user_data WHERE player_id = $1",
                             {id});
    // Reaching a cap exactly is allowed. When both are exceeded, the key count is the one
    // reported.
    if (size_t(totals.Int(0, 0)) > limits.maxKeys) return WriteOutcome::TooManyKeys;
    if (size_t(totals.Int(0, 1)) > limits.maxBytes) return WriteOutcome::TooLarge;
    tx.Commit();
    return WriteOutcome::Written;
}

// A player with nothing stored and an unknown id both give an empty result.
UserData PostgresStorage::ReadUserData(int64_t playerId) {
    Use c(pool_);
    Result r = c->Query("SELECT key, value FROM user_data WHERE player_id = $1", {std::to_string(playerId)});
    UserData data;
    for (int i = 0; i < r.Rows(); ++i)
        data.emplace(r.Text(i, 0), r.Text(i, 1));
    return data;
}

} // namespace portolan::cloud
