// Multicast events: subscription tokens and changes to the list while raising.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::Subscription;

namespace
{
TEST(Event, RaisesInSubscriptionOrderAndTokensUnsubscribe)
{
    Event<int> e;
    std::vector<int> seen;
    e.Raise(1); // nobody listening: nothing happens
    Subscription a = e.Subscribe([&](int v) { seen.push_back(v); });
    {
        Subscription b = e.Subscribe([&](int v) { seen.push_back(v * 10); });
        EXPECT_EQ(e.count(), 2u);
        e.Raise(2);
    }
    e.Raise(3);
    Subscription moved = std::move(a);
    EXPECT_FALSE(a.active());
    EXPECT_TRUE(moved.active());
    e.Raise(4);
    moved.Reset();
    e.Raise(5);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 3, 4}));
    EXPECT_EQ(e.count(), 0u);
}

TEST(Event, SubscribersMayUnsubscribeThemselvesOrOthersWhileRaising)
{
    Event<> e;
    std::vector<std::string> calls;
    Subscription first, second, third, fourth, late;
    first = e.Subscribe(
        [&]
        {
            calls.push_back("first");
            first.Reset(); // itself
        });
    second = e.Subscribe(
        [&]
        {
            calls.push_back("second");
            third.Reset(); // one that has not run yet: skipped from now on
        });
    third = e.Subscribe([&] { calls.push_back("third"); });
    fourth = e.Subscribe(
        [&]
        {
            calls.push_back("fourth");
            second.Reset(); // one that already ran
            // Joining during a raise waits for the next raise.
            if (!late.active())
                late = e.Subscribe([&] { calls.push_back("late"); });
        });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "fourth"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"fourth", "late"}));
}

TEST(Event, TheEventMayDieDuringARaiseAndTokensMayOutliveIt)
{
    auto e = std::make_unique<Event<>>();
    int after = 0;
    Subscription killer = e->Subscribe([&] { e.reset(); });
    Subscription next = e->Subscribe([&] { ++after; });
    e->Raise();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(after, 1); // already part of the raise when the event went away
    EXPECT_FALSE(next.active());
    next.Reset(); // harmless
}
} // namespace
