/*
 * Checks a single-value broadcast channel. A WatchSender holds the current value and a version,
 * and each WatchReceiver from subscribe remembers the version it last saw. changed() completes
 * with the newest value once the version has moved past that, with Closed after the sender is
 * gone, or with a stop status when its token fires. The awaitables are driven through TestRuntime.
 */
#include "async/watch.hpp"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>

#include "support/runtime_fixture.hpp"

namespace pivrad {
namespace {

using test_support::TestRuntime;

// With one io thread, a stop posted before the wait runs only once the wait has suspended, so
// "stopped" means that nothing newer than the seen version was there.
asio::awaitable<std::string> changed_or_stopped(WatchReceiver<int>& rx) {
    auto src = std::make_shared<std::stop_source>();
    // g++ 12: the executor in a statement of its own (async/runtime.hpp).
    auto ex = co_await asio::this_coro::executor;
    // The stop is posted rather than requested here, so it lands only after changed() has had its
    // chance to return a value that is already waiting.
    asio::post(ex, [src] { src->request_stop(); });
    auto r = co_await rx.changed(src->get_token());
    switch (r.status) {
        case RecvStatus::Item:
            co_return std::to_string(*r.item);
        case RecvStatus::Closed:
            co_return "closed";
        default:
            co_return "stopped";
    }
}

TEST(WatchTest, VersionAdvancesOnlyOnPublishedChanges) {
    TestRuntime rt(1);
    // The version starts at 0 and each send adds one, while send_if_modified adds one only when
    // its function returns true. Two sends, one refused modify and a final equal send therefore
    // end at version 3.
    auto seen = rt.run([]() -> asio::awaitable<std::vector<std::string>> {
        WatchSender<int> tx(0);
        auto rx = tx.subscribe();
        std::vector<std::string> out;
        out.push_back(co_await changed_or_stopped(rx));  // nothing new since subscribing
        tx.send(1);
        tx.send(2);
        out.push_back(co_await changed_or_stopped(rx));  // two sends, one change seen: latest
        out.push_back(co_await changed_or_stopped(rx));
        // The value is already 2, so the function returns false and the version stays put.
        const bool modified = tx.send_if_modified([](int& v) { return v != 2 && (v = 2); });
        out.push_back(modified ? "modified" : "unmodified");
        out.push_back(co_await changed_or_stopped(rx));
        tx.send(2);  // an explicit send is a change even with an equal value
        out.push_back(co_await changed_or_stopped(rx));
        out.push_back(std::to_string(tx.version()));
        co_return out;
    }());
    EXPECT_EQ(seen, (std::vector<std::string>{"stopped", "2", "stopped", "unmodified", "stopped",
                                              "2", "3"}));
}

TEST(WatchTest, AnUnseenVersionIsReportedBeforeClosed) {
    TestRuntime rt;
    WatchSender<int> tx(0);
    auto rx = tx.subscribe();
    tx.send(7);
    // Destroying the sender closes the channel, but the value sent before that is still delivered
    // first.
    tx.reset();
    EXPECT_EQ(*rt.run(rx.changed())->item, 7);
    EXPECT_EQ(rt.run(rx.changed())->status, RecvStatus::Closed);
}

TEST(WatchTest, WaitingReceiverFollowsASenderOnAnotherThreadToItsLastValue) {
    TestRuntime rt;
    constexpr int kLast = 5000;
    WatchSender<int> tx(0);
    auto rx = tx.subscribe();
    // The sender is moved into the thread, so it is destroyed when the loop ends, and that
    // destruction is what finally wakes the receiver with Closed.
    std::thread sender([tx = std::move(tx)]() mutable {
        for (int i = 1; i <= kLast; ++i) {
            tx.send_if_modified([i](int& v) {
                v = i;
                return true;
            });
        }
    });
    auto outcome = rt.run([](WatchReceiver<int>& r) -> asio::awaitable<std::string> {
        int last = 0;
        for (;;) {
            auto c = co_await r.changed();
            if (c.status == RecvStatus::Closed) {
                co_return "last " + std::to_string(last);
            }
            // Values may be skipped between wake-ups, but a value no larger than the last would
            // mean an older version was delivered.
            if (*c.item <= last) {
                co_return "went back";
            }
            last = *c.item;
        }
    }(rx));
    sender.join();
    EXPECT_EQ(outcome, "last " + std::to_string(kLast));
}

TEST(WatchTest, ReceiverReadsTheCurrentValueAndMarksItSeen) {
    WatchSender<std::string> tx("starting");
    auto rx = tx.subscribe();
    EXPECT_FALSE(rx.has_changed());
    tx.send("working");
    EXPECT_TRUE(rx.has_changed());
    // get reads the value without marking it seen; only get_and_mark_seen clears has_changed.
    EXPECT_EQ(rx.get(), "working");
    EXPECT_TRUE(rx.has_changed());
    EXPECT_EQ(rx.get_and_mark_seen(), "working");
    EXPECT_FALSE(rx.has_changed());
    EXPECT_EQ(tx.get(), "working");
}

}  // namespace
}  // namespace pivrad
