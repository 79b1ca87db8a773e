#pragma once
#include <cstdlib>
#include <libpq-fe.h>
#include <random>
#include <string>

#include "support/temp_dir.h"

namespace portolan::testing {

/// The PostgreSQL server the tests may use, from PORTOLAN_TEST_POSTGRES (a libpq URI such as
/// "postgresql://postgres@127.0.0.1:5432/postgres"); empty when none is set.
inline std::string PostgresUnderTest() {
    const char* url = std::getenv("PORTOLAN_TEST_POSTGRES");
    return url ? url : "";
}

inline const char* kNoPostgres = "PORTOLAN_TEST_POSTGRES is not set; .ci/run starts a PostgreSQL server and sets it";

/// A fresh place for one test's data: an SQLite file in a temporary folder, or a schema of its own
/// in the PostgreSQL server under test, dropped afterwards.
class TestDatabase {
public:
    explicit TestDatabase(bool postgres) : postgres_(postgres) {
        if (!postgres_) {
            address_ = (dir_.path() / "cloud.db").string();
            return;
        }
        std::random_device rd;
        schema_ = "test_" + std::to_string(rd()) + "_" + std::to_string(rd());
        if (!Admin("CREATE SCHEMA " + schema_)) return;
        std::string base = PostgresUnderTest();
        // libpq passes "options" to the server as command-line switches: here, the schema to use.
        address_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
    }
    ~TestDatabase() {
        if (postgres_ && !schema_.empty()) Admin("DROP SCHEMA " + schema_ + " CASCADE");
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    /// What --db or OpenStorage takes; empty when the schema could not be made.
    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }
    const TempDir& dir() const { return dir_; }

private:
    bool Admin(const std::string& sql) {
        PGconn* c = PQconnectdb(PostgresUnderTest().c_str());
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PQsetNoticeProcessor(
                c, [](void*, const char*) {}, nullptr);
            PGresult* r = PQexec(c, sql.c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) error_ = PQresultErrorMessage(r);
            PQclear(r);
        } else {
            error_ = PQerrorMessage(c);
        }
        PQfinish(c);
        return ok;
    }

    bool postgres_;
    TempDir dir_{"portolan-cloud-"};
    std::string schema_;
    std::string address_;
    std::string error_;
};

} // namespace portolan::testing
