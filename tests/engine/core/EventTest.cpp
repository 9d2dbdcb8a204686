// Code events: order, and changes to the listener list during a call.
#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace engine {
namespace {

// Checks that Event calls its listeners in the order they subscribed, and that a listener removed
// during a call is skipped while one added then waits for the next call.
TEST(Event, CallsListenersInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> calls;
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(Event, ListenerRemovedDuringACallIsNotCalledAfterIt) {
    Event<> e;
    std::vector<std::string> calls;
    Event<>::Token second = 0;
    e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(second);
        e.Subscribe([&] { calls.push_back("added"); });
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "added listeners wait for the next call";
    calls.clear();
    // This call adds yet another listener, but only the one from the first call is heard, so
    // "added" appears once.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

}  // namespace
}  // namespace engine
