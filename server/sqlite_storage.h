#pragma once
#include <mutex>
#include <string>

#include "connection_pool.h"
#include "storage.h"

struct sqlite3;

namespace portolan::cloud {

/// One SQLite file in write-ahead-log mode: readers run side by side, writes take turns. Every write is
/// an immediate transaction, so a killed process leaves each record as it was before or after a write.
class SqliteStorage final : public Storage {
public:
    /// Opens (and if need be creates) the file. Throws StorageError.
    explicit SqliteStorage(const std::string& path, size_t connections = 8);
    ~SqliteStorage() override;

    std::string Kind() const override { return "sqlite"; }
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
    std::string path_;
    ConnectionPool<Connection> pool_;
    // SQLite admits one writer at a time; queueing writers here is fairer than its busy-wait back-off.
    std::mutex writer_;
};

} // namespace portolan::cloud
