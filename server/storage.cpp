#include "storage.h"

#include "postgres_storage.h"
#include "sqlite_storage.h"

namespace portolan::cloud {

bool IsPostgresAddress(const std::string& where) {
    return where.rfind("postgres://", 0) == 0 || where.rfind("postgresql://", 0) == 0;
}

std::unique_ptr<Storage> OpenStorage(const std::string& where) {
    if (IsPostgresAddress(where)) return std::make_unique<PostgresStorage>(where);
    return std::make_unique<SqliteStorage>(where);
}

} // namespace portolan::cloud
