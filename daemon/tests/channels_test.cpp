/*
 * Tests three coroutine primitives. The queue comes from `make_queue` as a sender and receiver
 * pair with any number of sender copies and one receiver. It delivers every item in each sender's
 * order, reports Closed after the last sender goes and the queued items are read, and makes `send`
 * fail once the receiver is gone. `Notify` keeps at most one pending wake-up for a single waiter.
 * `Event` stays set and wakes all its waiters. `TestRuntime` runs the coroutines; the test that
 * depends on ordering uses a single io thread.
 */
#include "async/channels.hpp"

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <asio/post.hpp>
#include <asio/this_coro.hpp>

#include "async/spawn.hpp"
#include "support/runtime_fixture.hpp"

namespace pivrad {
namespace {

using test_support::TestRuntime;

TEST(QueueTest, ManyProducersDeliverEveryItemInEachProducersOrderThenClose) {
    TestRuntime rt;
    constexpr int kProducers = 8;
    constexpr int kEach = 2000;
    // The items are (producer, index) pairs, so the receiver can check each producer's order.
    auto [tx, rx] = make_queue<std::pair<int, int>>();
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        // Each producer thread holds its own copy of the sender.
        producers.emplace_back([p, tx = tx] {
            for (int i = 0; i < kEach; ++i) {
                EXPECT_TRUE(tx.send({p, i}));
            }
        });
    }
    tx.reset();  // the producers hold the only senders now
    // The receiving coroutine is called at once with `rx`; `rt.run` blocks until it returns its
    // summary text.
    auto got = rt.run([](QueueReceiver<std::pair<int, int>>& r) -> asio::awaitable<std::string> {
        std::map<int, int> next;
        int total = 0;
        for (;;) {
            auto m = co_await r.recv();
            if (m.status == RecvStatus::Closed) {
                break;
            }
            // Any status other than Item or Closed is reported as a failure.
            if (!m.has_item()) {
                co_return "unexpected status";
            }
            auto [p, i] = *m;
            // The map's operator[] gives 0 on a producer's first item, which is the index expected
            // first.
            if (next[p] != i) {
                co_return "out of order for producer " + std::to_string(p);
            }
            next[p] = i + 1;
            ++total;
        }
        co_return "received " + std::to_string(total);
    }(rx));
    for (auto& t : producers) {
        t.join();
    }
    // 8 producers × 2000 = 16000 items, all in order.
    EXPECT_EQ(got, "received " + std::to_string(kProducers * kEach));
}

TEST(QueueTest, WaitingReceiverSeesClosedWhenTheLastSenderGoes) {
    TestRuntime rt;
    auto [tx, rx] = make_queue<std::string>();
    auto copy = tx;
    // Both copies move into the thread, so the test thread holds no sender while `recv` waits.
    std::thread dropper([tx = std::move(tx), copy = std::move(copy)]() mutable {
        tx.reset();
        copy.reset();
    });
    // `recv` waits on the test side and must wake with Closed only after both copies are reset.
    auto r = rt.run(rx.recv());
    dropper.join();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, RecvStatus::Closed);
}

TEST(QueueTest, ItemsQueuedBeforeTheLastSenderWentAreStillReceived) {
    TestRuntime rt;
    auto [tx, rx] = make_queue<std::string>();
    tx.send("a");
    tx.send("b");
    tx.reset();
    // Queued items are still delivered in order after the last sender is gone.
    EXPECT_EQ(*rt.run(rx.recv())->item, "a");
    EXPECT_EQ(*rt.run(rx.recv())->item, "b");
    // Closed comes only after the queue is empty.
    EXPECT_EQ(rt.run(rx.recv())->status, RecvStatus::Closed);
}

TEST(QueueTest, SendingFailsOnceTheReceiverIsGone) {
    auto [tx, rx] = make_queue<std::string>();
    EXPECT_TRUE(tx.send("kept"));
    { auto gone = std::move(rx); }
    // With no receiver, `send` reports failure by returning false.
    EXPECT_FALSE(tx.send("dropped"));
}

// With one io thread, a stop posted before a wait only runs once that wait has suspended: the
// wait answers true when it did not need to suspend, false when it waited and was stopped.
asio::awaitable<bool> wait_or_stop_when_suspended(Notify& n) {
    // Shared so that the posted handler keeps the stop source alive however the two interleave.
    auto src = std::make_shared<std::stop_source>();
    // g++ 12: the executor in a statement of its own (async/runtime.hpp).
    auto ex = co_await asio::this_coro::executor;
    // Queued behind the running coroutine; with one io thread it can run only once the coroutine
    // suspends.
    asio::post(ex, [src] { src->request_stop(); });
    co_return co_await n.notified(src->get_token());
}

TEST(NotifyTest, RemembersOnePendingWakeUpNotMore) {
    // One io thread is needed for the ordering that `wait_or_stop_when_suspended` relies on.
    TestRuntime rt(1);
    auto woken = rt.run([]() -> asio::awaitable<std::vector<bool>> {
        Notify n;
        std::vector<bool> out;
        n.notify_one();
        // A second notify with no waiter does not add to the one already pending.
        n.notify_one();
        // The pending wake-up is used without suspending, giving true; the next wait has none
        // left, so it suspends and is stopped, giving false.
        out.push_back(co_await wait_or_stop_when_suspended(n));
        out.push_back(co_await wait_or_stop_when_suspended(n));
        n.notify_one();
        // A fresh notify makes the third wait succeed again.
        out.push_back(co_await wait_or_stop_when_suspended(n));
        co_return out;
    }());
    EXPECT_EQ(woken, (std::vector<bool>{true, false, true}));
}

TEST(NotifyTest, WakesAWaiterThatIsAlreadyWaiting) {
    TestRuntime rt;
    Notify n;
    Event suspended;
    std::atomic<bool> woken{false};
    auto task = spawn(rt.executor(), "waiter", [&](std::stop_token st) -> asio::awaitable<void> {
        // Set before the wait so the main thread notifies once the task has reached it.
        suspended.set();
        woken = co_await n.notified(st);
    });
    rt.run(suspended.wait());
    n.notify_one();
    rt.run(task.join());
    EXPECT_TRUE(woken);
}

// Each side waits for the other's notify, so one lost wake-up in 20000 rounds would leave both
// waiting forever.
TEST(NotifyTest, PingPongAcrossThreadsLosesNoWakeUp) {
    TestRuntime rt;
    Notify ping;
    Notify pong;
    constexpr int kRounds = 20000;
    auto player = spawn(rt.executor(), "pong", [&](std::stop_token st) -> asio::awaitable<void> {
        for (int i = 0; i < kRounds; ++i) {
            // A stop makes `notified` return false, and the player ends early.
            if (!co_await ping.notified(st)) {
                co_return;
            }
            pong.notify_one();
        }
    });
    auto rounds = rt.run([&]() -> asio::awaitable<int> {
        int n = 0;
        for (; n < kRounds; ++n) {
            ping.notify_one();
            co_await pong.notified();
        }
        co_return n;
    }());
    EXPECT_EQ(rounds, kRounds);
    // The player has finished its rounds by now, so the join returns.
    rt.run(player.join());
}

TEST(EventTest, WakesEveryWaiterAndStaysSet) {
    TestRuntime rt;
    Event e;
    std::atomic<int> woken{0};
    std::vector<SpawnedCoroutine> tasks;
    for (int i = 0; i < 16; ++i) {
        // Sixteen waiters each count one wake-up, and only a true result counts.
        tasks.push_back(spawn(rt.executor(), "w", [&](std::stop_token st) -> asio::awaitable<void> {
            if (co_await e.wait(st)) {
                ++woken;
            }
        }));
    }
    // Set from a thread outside the runtime, while the waiters may or may not have started
    // waiting.
    std::thread setter([&] { e.set(); });
    for (auto& t : tasks) {
        rt.run(t.join());
    }
    setter.join();
    EXPECT_EQ(woken, 16);
    // A wait after `set` returns true at once, because the event stays set.
    EXPECT_EQ(rt.run(e.wait()), true);
}

}  // namespace
}  // namespace pivrad
