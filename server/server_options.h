#pragma once
#include <string>
#include <vector>

namespace portolan::cloud {

/// Command line of portolan-cloud.
struct ServerOptions {
    std::string db; // SQLite file or postgres:// address
    std::string host = "127.0.0.1";
    int port = 8420;             // 0: any free port (the one taken is printed)
    std::string tlsCert, tlsKey; // both or neither
    int threads = 64;            // request threads; each open connection holds one while it is busy
    int dbConnections = 16;
    long long tokenLifetimeSeconds = 30LL * 24 * 3600;
    int argon2MemoryMiB = 64;
    bool help = false;
    std::vector<std::string> errors;
};

ServerOptions ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

} // namespace portolan::cloud
