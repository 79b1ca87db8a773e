#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace portolan {

using SubscriptionId = uint64_t;

/// Ordered multicast event. Subscribers run in subscription order; subscribing twice calls twice;
/// unsubscribing removes one occurrence. A raise calls the subscribers present when it began,
/// skipping those removed (or whose owner died) before their turn; subscribers added during a
/// raise are first called by the next raise.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// `owner` (optional) is an engine object whose destruction silently drops the subscriber.
    SubscriptionId Subscribe(Handler handler, ObjectId owner = {}) {
        return Add(std::move(handler), owner, MethodKey{});
    }

    /// Subscribes a member function of a component; removed with Unsubscribe(object, method).
    template <class T> SubscriptionId Subscribe(T* object, void (T::*method)(Args...)) {
        return Add([object, method](Args... args) { (object->*method)(args...); }, object->Id(), KeyOf(method));
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& e : entries_)
            if (!e.removed && e.id == id) {
                Remove(e);
                return;
            }
    }

    template <class T> void Unsubscribe(T* object, void (T::*method)(Args...)) {
        MethodKey key = KeyOf(method);
        // The most recent matching subscription goes first, as removing a delegate does.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (!it->removed && it->key == key && it->owner == object->Id()) {
                Remove(*it);
                return;
            }
    }

    void Raise(Args... args) {
        ++depth_;
        size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            if (e.hasOwner && !ObjectRegistry::Resolve(e.owner)) {
                Remove(e);
                continue;
            }
            // Copy: the handler may unsubscribe itself, which must not free it mid-call.
            Handler handler = e.handler;
            handler(args...);
        }
        if (--depth_ == 0 && removedCount_ > 0) Compact();
    }

    void Clear() {
        for (auto& e : entries_)
            Remove(e);
        if (depth_ == 0) Compact();
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (!e.removed && (!e.hasOwner || ObjectRegistry::Resolve(e.owner))) ++n;
        return n;
    }

private:
    /// The bytes of a member-function pointer: equal bytes mean the same method.
    struct MethodKey {
        std::array<unsigned char, 32> bytes{};
        bool operator==(const MethodKey&) const = default;
    };

    struct Entry {
        SubscriptionId id;
        Handler handler;
        ObjectId owner;
        MethodKey key;
        bool hasOwner;
        bool removed;
    };

    template <class M> static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= 32, "member pointer larger than expected");
        MethodKey key;
        std::memcpy(key.bytes.data(), &method, sizeof(M));
        return key;
    }

    SubscriptionId Add(Handler handler, ObjectId owner, MethodKey key) {
        SubscriptionId id = ++lastId_;
        entries_.push_back(Entry{id, std::move(handler), owner, key, !owner.IsNull(), false});
        return id;
    }

    void Remove(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        ++removedCount_;
        if (depth_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        removedCount_ = 0;
    }

    std::vector<Entry> entries_;
    SubscriptionId lastId_ = 0;
    int depth_ = 0;
    size_t removedCount_ = 0;
};

/// Move-only subscription that unsubscribes when it goes out of scope.
template <class... Args> class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(&event), id_(event.Subscribe(std::move(handler))) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : event_(o.event_), id_(o.id_) { o.event_ = nullptr; }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            event_ = o.event_;
            id_ = o.id_;
            o.event_ = nullptr;
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (event_) event_->Unsubscribe(id_);
        event_ = nullptr;
    }

private:
    Event<Args...>* event_ = nullptr;
    SubscriptionId id_ = 0;
};

} // namespace portolan
