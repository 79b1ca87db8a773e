#pragma once
#include <string>

#include "connection_pool.h"
#include "storage.h"

namespace portolan::cloud {

/// PostgreSQL through libpq: any number of server instances may share one database. A write locks its
/// player's row first, so concurrent writes of one player take turns and the caps hold.
class PostgresStorage final : public Storage {
public:
    /// `address` is a libpq connection string or URI. Throws StorageError.
    explicit PostgresStorage(const std::string& address, size_t connections = 8);
    ~PostgresStorage() override;

    std::string Kind() const override { return "postgres"; }
    void Ping() override;
    std::optional<int64_t> CreatePlayer(const std::string& name, const std::string& passwordHash) override;
    std::optional<PlayerAccount> FindPlayerByName(const std::string& name) override;
    void AddSession(const std::string& tokenHash, int64_t playerId, int64_t expiresAt) override;
    std::optional<SessionInfo> FindSession(const std::string& tokenHash) override;
    int RemoveExpiredSessions(int64_t now) override;
    LinkOutcome LinkDevice(const std::string& deviceHash, int64_t playerId, bool force) override;
    std::optional<int64_t> FindPlayerByDevice(const std::string& deviceHash) override;
    std::optional<std::string> PlayerName(int64_t playerId) override;
    WriteOutcome WriteUserData(int64_t playerId, const DataChanges& changes, const DataLimits& limits) override;
    UserData ReadUserData(int64_t playerId) override;

    struct Connection;

private:
    ConnectionPool<Connection> pool_;
};

} // namespace portolan::cloud
