/*
 * Exercises the order in which an event calls its subscribers, and what happens when the list
 * changes between raises, during a raise or when an owner dies. Handlers append to local lists or
 * counters captured by reference, so the expected values show exactly which handlers ran and in
 * what order. Subscriptions end in three ways here: by id or method, with their owning component,
 * or at the end of a scope.
 */
#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {
class Listener : public Component {
public:
    // Keeps each value in arrival order, so a test can tell which raise made which call.
    void OnParking(int result) { seen.push_back(result); }
    std::vector<int> seen;
};
} // namespace

class EventTest : public EngineTest {};

TEST_F(EventTest, OrderDuplicatesAndSingleRemoval) {
    Event<int> e;
    std::vector<std::string> calls;
    e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
    calls.clear();
    e.Unsubscribe(b);
    // The id is already spent; a second removal must leave the two remaining handlers alone.
    e.Unsubscribe(b);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "a2"}));
}

TEST_F(EventTest, ChangesDuringARaise) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference. The real id is stored
    // before the first raise, so the handler sees it.
    SubscriptionId second = 0;
    e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(second);                         // removed before its turn: skipped
        e.Subscribe([&] { calls.push_back("late"); }); // first called by the next raise
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    e.Raise();
    // The first handler adds another "late" in this raise too, but just the one added by the
    // previous raise is called, so the word appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventTest, HandlerMayRemoveItselfMidRaise) {
    Event<> e;
    int count = 0;
    SubscriptionId self = 0;
    self = e.Subscribe([&] {
        ++count;
        e.Unsubscribe(self);
    });
    e.Subscribe([&] { ++count; });
    e.Raise();
    e.Raise();
    // The first raise runs both handlers and the second just the remaining one: 2 + 1 = 3.
    EXPECT_EQ(count, 3);
}

TEST_F(EventTest, MemberSubscriptionsAreRemovedByMethodAndDropWithTheirOwner) {
    Event<int> onParking;
    auto* listener = GameObject::Create("judge")->AddComponent<Listener>();
    onParking.Subscribe(listener, &Listener::OnParking);
    onParking.Subscribe(listener, &Listener::OnParking);
    onParking.Raise(1);
    onParking.Unsubscribe(listener, &Listener::OnParking);
    onParking.Raise(2);
    // Both subscriptions of the same method get the 1; one Unsubscribe removes a single one of
    // them, so the 2 arrives once. This check must precede the destruction below, which leaves
    // listener dangling.
    EXPECT_EQ(listener->seen, (std::vector<int>{1, 1, 2}));
    DestroyImmediate(&listener->gameObject());
    EXPECT_EQ(onParking.SubscriberCount(), 0u);
    onParking.Raise(3); // the dead owner is skipped, nothing crashes
}

TEST_F(EventTest, RaisingWithoutSubscribersDoesNothing) {
    Event<float, std::string> e;
    e.Raise(1.0f, "nobody");
    EXPECT_EQ(e.SubscriberCount(), 0u);
}

TEST_F(EventTest, ScopedSubscriptionUnsubscribesOnScopeExit) {
    Event<> e;
    int count = 0;
    {
        ScopedSubscription<> s(e, [&] { ++count; });
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(count, 1);
}
