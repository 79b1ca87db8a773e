#include <csignal>
#include <cstdio>
#include <functional>
#include <httplib.h>
#include <memory>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>

#include "accounts.h"
#include "cloud_service.h"
#include "server_options.h"
#include "storage.h"

using namespace portolan::cloud;

namespace {

/// httplib listens with a backlog of 5, too short for a crowd of players connecting at once: the
/// rest of the burst sees dropped handshakes. Listening again on the bound socket widens the queue.
template <class Base> class WideBacklog : public Base {
public:
    using Base::Base;
    void WidenBacklog(int backlog) { ::listen(this->svr_sock_, backlog); }
};

} // namespace

int main(int argc, char** argv) {
    ServerOptions options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(ServerUsage().c_str(), stdout);
        return 0;
    }
    if (!options.errors.empty()) {
        for (const auto& e : options.errors)
            std::fprintf(stderr, "portolan-cloud: %s\n", e.c_str());
        std::fputs("Try portolan-cloud --help.\n", stderr);
        return 2;
    }
    if (!InitialiseCrypto()) {
        std::fputs("portolan-cloud: libsodium could not start\n", stderr);
        return 1;
    }

    // The signals are taken by one thread with sigwait, so they must be blocked before any other
    // thread starts (threads inherit the mask).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Storage> storage;
    try {
        storage = OpenStorage(options.db);
    } catch (const StorageError& e) {
        std::fprintf(stderr, "portolan-cloud: %s\n", e.what());
        return 1;
    }

    std::unique_ptr<httplib::Server> server;
    std::function<void()> widenBacklog;
    if (!options.tlsCert.empty()) {
        auto tls = std::make_unique<WideBacklog<httplib::SSLServer>>(options.tlsCert.c_str(), options.tlsKey.c_str());
        widenBacklog = [s = tls.get()] { s->WidenBacklog(1024); };
        server = std::move(tls);
        if (!server->is_valid()) {
            std::fprintf(stderr, "portolan-cloud: --tls-cert/--tls-key: not a usable PEM certificate and key\n");
            return 2;
        }
    } else {
        auto plain = std::make_unique<WideBacklog<httplib::Server>>();
        widenBacklog = [s = plain.get()] { s->WidenBacklog(1024); };
        server = std::move(plain);
    }
    int threads = options.threads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    server->set_read_timeout(10);
    // Answers go out as header and body writes; without this, Nagle's algorithm holds the body back
    // for the peer's delayed acknowledgement (some 40 ms a request).
    server->set_tcp_nodelay(true);
    server->set_write_timeout(10);

    PasswordHasher hasher(size_t(options.argon2MemoryMiB) << 20, 2, int(std::thread::hardware_concurrency()));
    CloudService::Config config;
    config.tokenLifetimeSeconds = options.tokenLifetimeSeconds;
    CloudService service(*storage, hasher, config);
    service.Mount(*server);

    int port = options.port;
    if (port == 0) {
        port = server->bind_to_any_port(options.host);
        if (port < 0) port = 0;
    } else if (!server->bind_to_port(options.host, port)) {
        port = 0;
    }
    if (port == 0) {
        std::fprintf(stderr, "portolan-cloud: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    widenBacklog();
    const char* scheme = options.tlsCert.empty() ? "http" : "https";
    bool v6 = options.host.find(':') != std::string::npos;
    std::printf("portolan-cloud: listening on %s://%s%s%s:%d (storage: %s)\n", scheme, v6 ? "[" : "",
                options.host.c_str(), v6 ? "]" : "", port, storage->Kind().c_str());
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::fprintf(stderr, "portolan-cloud: stopping on signal %d\n", signal);
        server->stop();
    });
    bool served = server->listen_after_bind();
    if (!served) {
        std::fputs("portolan-cloud: the listening socket failed\n", stderr);
        // Wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    // The request threads have finished with the storage by now; closing it checkpoints SQLite's log.
    storage.reset();
    std::fputs("portolan-cloud: stopped\n", stderr);
    return served ? 0 : 1;
}
