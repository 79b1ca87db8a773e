#include "server_options.h"

#include <charconv>
#include <unistd.h>

namespace portolan::cloud {

namespace {

template <class T> bool ParseNumber(const std::string& text, T min, T max, T& out) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

bool ValidHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == ':';
        if (!ok) return false;
    }
    return true;
}

/// "HOST:PORT" or "[IPV6]:PORT".
bool ParseListen(const std::string& text, std::string& host, int& port) {
    size_t colon;
    std::string h;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
        h = text.substr(1, close - 1);
        colon = close + 1;
    } else {
        colon = text.rfind(':');
        if (colon == std::string::npos) return false;
        h = text.substr(0, colon);
        if (h.find(':') != std::string::npos) return false; // a bare IPv6 address needs brackets
    }
    int p = 0;
    if (!ValidHost(h) || !ParseNumber(text.substr(colon + 1), 0, 65535, p)) return false;
    host = h;
    port = p;
    return true;
}

bool Readable(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

} // namespace

ServerOptions ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= args.size()) {
                o.errors.push_back(arg + " needs " + what);
                return {};
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--db") {
            bool given = i + 1 < args.size();
            o.db = value("a database file or postgres:// address");
            if (given && o.db.empty()) o.errors.push_back("--db needs a database file or postgres:// address");
        } else if (arg == "--listen") {
            bool given = i + 1 < args.size();
            std::string text = value("HOST:PORT");
            if (given && !ParseListen(text, o.host, o.port))
                o.errors.push_back("--listen needs HOST:PORT with a port from 0 to 65535, e.g. 127.0.0.1:8420");
        } else if (arg == "--tls-cert") {
            o.tlsCert = value("a PEM certificate file");
            if (!o.tlsCert.empty() && !Readable(o.tlsCert)) o.errors.push_back("--tls-cert: cannot read " + o.tlsCert);
        } else if (arg == "--tls-key") {
            o.tlsKey = value("a PEM private key file");
            if (!o.tlsKey.empty() && !Readable(o.tlsKey)) o.errors.push_back("--tls-key: cannot read " + o.tlsKey);
        } else if (arg == "--threads") {
            if (!ParseNumber(value("a number"), 1, 1024, o.threads))
                o.errors.push_back("--threads needs a number from 1 to 1024");
        } else if (arg == "--db-connections") {
            if (!ParseNumber(value("a number"), 1, 256, o.dbConnections))
                o.errors.push_back("--db-connections needs a number from 1 to 256");
        } else if (arg == "--token-lifetime") {
            if (!ParseNumber(value("seconds"), 1LL, 365LL * 24 * 3600, o.tokenLifetimeSeconds))
                o.errors.push_back("--token-lifetime needs seconds from 1 to 31536000");
        } else if (arg == "--argon2-memory") {
            if (!ParseNumber(value("MiB"), 8, 4096, o.argon2MemoryMiB))
                o.errors.push_back("--argon2-memory needs MiB from 8 to 4096");
        } else {
            o.errors.push_back("unknown option " + arg);
        }
    }
    if (o.help) return o;
    if (o.db.empty() && o.errors.empty()) o.errors.push_back("--db is required");
    if (o.tlsCert.empty() != o.tlsKey.empty()) o.errors.push_back("--tls-cert and --tls-key go together");
    return o;
}

std::string ServerUsage() {
    return "Usage: portolan-cloud --db FILE|postgres://... [options]\n"
           "Accounts and cloud saves for Portolan.\n"
           "  --db FILE|URL           SQLite file (created if missing) or a PostgreSQL address\n"
           "                          (postgres://user:password@host:port/database)\n"
           "  --listen HOST:PORT      address to serve (default 127.0.0.1:8420; port 0 takes a free one)\n"
           "  --tls-cert FILE         serve HTTPS with this PEM certificate (chain)...\n"
           "  --tls-key FILE          ...and this PEM private key\n"
           "  --threads N             request threads, 1-1024 (default 64)\n"
           "  --db-connections N      database connections, 1-256 (default 16)\n"
           "  --token-lifetime S      session lifetime in seconds (default 2592000, 30 days)\n"
           "  --argon2-memory MIB     memory per password hash, 8-4096 (default 64)\n"
           "  --help                  show this text\n"
           "Stops cleanly on SIGTERM or SIGINT.\n";
}

} // namespace portolan::cloud
