#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace portolan::cloud {

/// A bounded set of database connections shared by the request threads. A caller leases one for the
/// length of a transaction; a connection marked broken is dropped and replaced on a later lease.
template <class Connection> class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(size_t maxConnections, Factory factory) : max_(maxConnections), factory_(std::move(factory)) {}

    class Lease {
    public:
        Lease(ConnectionPool* pool, std::unique_ptr<Connection> c) : pool_(pool), connection_(std::move(c)) {}
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_ && connection_) pool_->Return(std::move(connection_), broken_);
        }
        Connection* operator->() const { return connection_.get(); }
        Connection& operator*() const { return *connection_; }
        void MarkBroken() { broken_ = true; }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
        bool broken_ = false;
    };

    /// Waits for an idle connection or opens a new one while under the limit. The factory may throw.
    Lease Acquire() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(c));
        }
        ++open_;
        lock.unlock();
        try {
            return Lease(this, factory_());
        } catch (...) {
            lock.lock();
            --open_;
            available_.notify_one();
            throw;
        }
    }

private:
    void Return(std::unique_ptr<Connection> c, bool broken) {
        std::lock_guard lock(mutex_);
        if (broken) {
            --open_;
            c.reset();
        } else {
            idle_.push_back(std::move(c));
        }
        available_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t open_ = 0;
    size_t max_;
    Factory factory_;
};

} // namespace portolan::cloud
