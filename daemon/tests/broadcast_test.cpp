/*
 * Tests a bounded broadcast channel in which a sender with a fixed capacity hands each sent item
 * to every subscribed receiver. A receiver that falls behind is told how many items it lost. A
 * receiver sees Closed once every copy of the sender is gone, and Stopped when its stop token
 * fires. The helper `drain` turns the results of `try_recv` into short strings, so each test can
 * compare a whole sequence at once. The wake-up and stop tests run coroutines on `TestRuntime`,
 * and the multi-thread test feeds the channel from plain threads.
 */
#include "async/broadcast.hpp"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "async/spawn.hpp"
#include "support/runtime_fixture.hpp"

namespace pivrad {
namespace {

using test_support::TestRuntime;

// What a receiver takes without waiting, as text: "3" for an item, "lag 6", "closed", "" at the
// end of what is there.
std::vector<std::string> drain(BroadcastReceiver<int>& rx) {
    // Collected in order; an empty result from `try_recv` means nothing is ready right now, which
    // ends the loop with no marker.
    std::vector<std::string> out;
    while (auto r = rx.try_recv()) {
        switch (r->status) {
            case RecvStatus::Item:
                // `item` holds a shared pointer to the sent value, so it is dereferenced twice to
                // reach the int.
                out.push_back(std::to_string(**r->item));
                break;
            case RecvStatus::Lagged:
                out.push_back("lag " + std::to_string(r->lagged));
                break;
            // Closed and Stopped return at once, because nothing is read past them.
            case RecvStatus::Closed:
                out.push_back("closed");
                return out;
            case RecvStatus::Stopped:
                out.push_back("stopped");
                return out;
        }
    }
    return out;
}

// A receiver that is n items behind with capacity c first gets "lag n-c", then only the last c
// items. For example, capacity 4 and 10 sent gives "lag 6" and then 6, 7, 8, 9; capacity 1 and 3
// sent gives "lag 2" and then 2.
TEST(BroadcastTest, ReceiverThatFellBehindReportsTheLostCountThenTheOldestHeldItems) {
    struct Case {
        const char* name;
        std::size_t capacity;
        int sent;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"within capacity", 4, 3, {"0", "1", "2"}},
        {"exactly capacity", 4, 4, {"0", "1", "2", "3"}},
        {"one more than capacity", 4, 5, {"lag 1", "1", "2", "3", "4"}},
        {"far behind", 4, 10, {"lag 6", "6", "7", "8", "9"}},
        {"capacity one", 1, 3, {"lag 2", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BroadcastSender<int> tx(c.capacity);
        // Subscribing before any send makes every item count against this receiver's place.
        auto rx = tx.subscribe();
        for (int i = 0; i < c.sent; ++i) {
            tx.send(i);
        }
        EXPECT_EQ(drain(rx), c.expected);
        // Dropping the only sender closes the channel; the first drain already took every held
        // item, so only "closed" is left.
        tx.reset();
        EXPECT_EQ(drain(rx), std::vector<std::string>{"closed"});
    }
}

TEST(BroadcastTest, LaterReceiversSeeOnlyLaterItemsAndSendingWithoutReceiversDropsTheItem) {
    BroadcastSender<int> tx(8);
    // `send` returns how many receivers the item reached: 0 here, with the item dropped, then 1
    // and 2 as receivers join.
    EXPECT_EQ(tx.send(1), 0u);
    auto early = tx.subscribe();
    EXPECT_EQ(tx.send(2), 1u);
    auto late = tx.subscribe();
    EXPECT_EQ(tx.send(3), 2u);
    // `again` sees nothing although `late` still holds 3 unread, so resubscribing does not carry
    // over the unread items of the receiver it came from.
    auto again = late.resubscribe();
    EXPECT_EQ(drain(early), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(drain(late), (std::vector<std::string>{"3"}));
    EXPECT_EQ(drain(again), std::vector<std::string>{});
}

TEST(BroadcastTest, ItemIsSharedByReceiversAndFreedOnceAllHaveTakenIt) {
    BroadcastSender<std::string> tx(16);
    auto a = tx.subscribe();
    auto b = tx.subscribe();
    auto chunk = std::make_shared<const std::string>("output");
    // The weak pointer watches the item's lifetime without keeping it alive.
    std::weak_ptr<const std::string> watch = chunk;
    tx.send(std::move(chunk));
    auto from_a = a.try_recv();
    ASSERT_TRUE(from_a && from_a->has_item());
    // Pointer equality with the watched object shows the receiver got the sent object itself.
    EXPECT_EQ(watch.lock(), *from_a->item);  // the very same object, not a copy
    // Releasing a's result leaves only the channel's hold for b.
    from_a.reset();
    EXPECT_FALSE(watch.expired());  // b has not taken it yet
    {
        auto gone = std::move(b);  // a receiver that goes away gives up its unread items
    }
    // The sender is still alive here, yet the item is freed, so the channel keeps no hold once no
    // receiver still needs it.
    EXPECT_TRUE(watch.expired());
}

TEST(BroadcastTest, ClosedComesAfterTheItemsLeftWhenTheLastSenderGoes) {
    BroadcastSender<int> tx(8);
    // A copy is a second sender, so the channel stays open until both are reset.
    auto copy = tx;
    auto rx = tx.subscribe();
    tx.send(1);
    tx.reset();
    // Sending through the remaining copy still works after the other copy is gone.
    copy.send(2);
    EXPECT_EQ(drain(rx), (std::vector<std::string>{"1", "2"}));
    copy.reset();
    // Closed comes only after both items, and only once the last copy is reset.
    EXPECT_EQ(drain(rx), std::vector<std::string>{"closed"});
}

TEST(BroadcastTest, WaitingReceiversOnManyThreadsGetEveryItemOfManySenders) {
    TestRuntime rt;
    constexpr int kSenders = 4;
    constexpr int kEach = 5000;
    constexpr int kReceivers = 3;
    // Capacity 4 × 5000 = 20000 holds every item, so a missing item can only mean a lost wake-up
    // and never a lag.
    BroadcastSender<int> tx(kSenders * kEach);  // no lag: this checks wake-ups only
    std::vector<BroadcastReceiver<int>> receivers;
    for (int i = 0; i < kReceivers; ++i) {
        receivers.push_back(tx.subscribe());
    }
    std::atomic<int> complete{0};
    std::vector<SpawnedCoroutine> tasks;
    for (auto& rx : receivers) {
        tasks.push_back(spawn(rt.executor(), "receiver",
                              [&rx, &complete](std::stop_token st) -> asio::awaitable<void> {
                                  // `next[s]` is the next sequence number expected from sender s.
                                  std::vector<int> next(kSenders, 0);
                                  int total = 0;
                                  for (;;) {
                                      auto r = co_await rx.recv(st);
                                      // Ends on Closed once the senders are done, or on Stopped.
                                      if (!r.has_item()) {
                                          break;
                                      }
                                      int v = **r.item;
                                      // v / kEach gives the sender and v % kEach its sequence; for
                                      // example v = 12345 gives sender 2 and expected sequence
                                      // 2345.
                                      if (next[v / kEach] != v % kEach) {
                                          co_return;  // out of order: never counted complete
                                      }
                                      ++next[v / kEach];
                                      ++total;
                                  }
                                  // A receiver counts as complete only with all 20000 items in
                                  // per-sender order.
                                  if (total == kSenders * kEach) {
                                      ++complete;
                                  }
                              }));
    }
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        // Each thread owns a copy of `tx`, so the channel closes only after the last thread ends
        // and its copy goes away.
        senders.emplace_back([s, tx]() {
            for (int i = 0; i < kEach; ++i) {
                tx.send(s * kEach + i);
            }
        });
    }
    // Resetting the original before the joins leaves the threads' copies as the only senders.
    tx.reset();
    for (auto& t : senders) {
        t.join();
    }
    for (auto& t : tasks) {
        // Each receiver task runs until it has seen Closed.
        rt.run(t.join());
    }
    EXPECT_EQ(complete, kReceivers);
}

TEST(BroadcastTest, StoppingAWaitingForwarderEndsItAndItsReceiverLetsGo) {
    TestRuntime rt;
    BroadcastSender<int> tx(4);
    Event waiting;
    std::atomic<int> last_status{-1};
    auto forwarder =
        spawn(rt.executor(), "forwarder",
              [&, rx = tx.subscribe()](std::stop_token st) mutable -> asio::awaitable<void> {
                  for (;;) {
                      // Set before every wait, so the main thread knows the forwarder has reached
                      // `recv` at least once.
                      waiting.set();
                      auto r = co_await rx.recv(st);
                      if (!r.has_item()) {
                          last_status = static_cast<int>(r.status);
                          co_return;
                      }
                  }
              });
    // Blocks until the forwarder has reached its first wait.
    rt.run(waiting.wait());
    tx.send(1);
    // The stop request wakes the pending `recv`, which returns Stopped with no item.
    forwarder.stop();
    rt.run(forwarder.join());
    EXPECT_EQ(last_status, static_cast<int>(RecvStatus::Stopped));
    // Zero receivers shows the forwarder's receiver was released when it ended.
    EXPECT_EQ(tx.receiver_count(), 0u);
}

TEST(BroadcastTest, AStoppedTokenEndsTheWaitEvenWhenItemsAreReady) {
    TestRuntime rt;
    BroadcastSender<int> tx(4);
    auto rx = tx.subscribe();
    tx.send(1);
    std::stop_source stop;
    // The token is stopped before `recv` is ever called.
    stop.request_stop();
    auto r = rt.run(rx.recv(stop.get_token()));
    ASSERT_TRUE(r);
    // An already stopped token wins over a ready item.
    EXPECT_EQ(r->status, RecvStatus::Stopped);
    // The item was not taken by the stopped call and is still there; there is no "closed" because
    // `tx` is still alive.
    EXPECT_EQ(drain(rx), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace pivrad
