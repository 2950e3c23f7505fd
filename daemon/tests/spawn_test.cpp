/*
 * Tests spawn and the SpawnedCoroutine handle it returns. stop() triggers the stop_token given to
 * the body, so every wait that takes that token returns Stopped. join() is awaited on the
 * TestRuntime until the body has ended, and finished() reports that end even when the body threw.
 */
#include "async/spawn.hpp"

#include <atomic>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <asio/this_coro.hpp>

#include "async/channels.hpp"
#include "support/runtime_fixture.hpp"

namespace pivrad {
namespace {

using test_support::TestRuntime;

TEST(SpawnedCoroutine, StopEndsTheCurrentWaitAndEveryLaterOne) {
    TestRuntime rt;
    auto [tx, rx] = make_queue<int>();
    Event started;
    std::atomic<int> stopped_waits{0};
    // The body receives three times with the same token. After stop() each receive returns Stopped
    // at once, so the counter reaches 3 and the value sent later is never taken.
    auto task = spawn(rt.executor(), "queue reader",
                      [&, rx = std::move(rx)](std::stop_token st) mutable -> asio::awaitable<void> {
                          started.set();
                          for (int i = 0; i < 3; ++i) {
                              auto r = co_await rx.recv(st);
                              if (r.status == RecvStatus::Stopped) {
                                  ++stopped_waits;
                              }
                          }
                      });
    // Waiting for started ensures the body is already inside its first recv when stop() is called.
    rt.run(started.wait());
    task.stop();
    task.stop();  // idempotent
    tx.send(1);   // arrives after the stop: not taken
    EXPECT_TRUE(rt.run(task.join()));
    EXPECT_TRUE(task.finished());
    EXPECT_EQ(stopped_waits, 3);
}

TEST(SpawnedCoroutine, StopBeforeTheCoroutineRunsEndsItsFirstWaitAtOnce) {
    TestRuntime rt(1);
    Notify never;
    // Starts true, so the final check proves that notified returned false rather than never being
    // assigned.
    std::atomic<bool> woken{true};
    // The single io thread is busy with this coroutine, so the coroutine cannot start before
    // stop().
    auto finished = rt.run([&]() -> asio::awaitable<bool> {
        auto ex = co_await asio::this_coro::executor;
        auto task = spawn(ex, "sleeper", [&](std::stop_token st) -> asio::awaitable<void> {
            woken = co_await never.notified(st);
        });
        task.stop();
        co_await task.join();
        co_return task.finished();
    }());
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(woken);
}

TEST(SpawnedCoroutine, ACoroutineThatThrowsStillCountsAsFinished) {
    TestRuntime rt;
    auto task = spawn(rt.executor(), "thrower", [](std::stop_token) -> asio::awaitable<void> {
        throw std::runtime_error("stray");
        co_return;
    });
    // The exception ends the body, and join() still completes with true.
    EXPECT_TRUE(rt.run(task.join()));
    EXPECT_TRUE(task.finished());
    // A default-constructed handle, which has no coroutine, already reports itself finished.
    EXPECT_TRUE(SpawnedCoroutine().finished());
}

}  // namespace
}  // namespace pivrad
