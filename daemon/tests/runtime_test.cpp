// The process runtime: the root operation's outcome, the worker threads, and a shut-down that
// does not hang on coroutines still pending.
#include "async/runtime.hpp"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <stdexcept>
#include <thread>

namespace pivrad {
namespace {

// Checks that run hands back the Status the root coroutine returns, both when it succeeds and when
// it carries a chained error.
TEST(Runtime, RunReturnsTheRootOperationsOutcome) {
    auto runtime = Runtime::create();
    ASSERT_TRUE(runtime.ok());
    Status fine = (*runtime)->run([]() -> asio::awaitable<Status> { co_return Status(); });
    EXPECT_TRUE(fine.ok());
    Status failed = (*runtime)->run(
        []() -> asio::awaitable<Status> { co_return Error("cause").context("outer"); });
    ASSERT_FALSE(failed.ok());
    // The context is put before the cause, joined by ": ".
    EXPECT_EQ(failed.error().full_text(), "outer: cause");
}

TEST(Runtime, AnEscapingExceptionBecomesAnError) {
    auto runtime = Runtime::create();
    ASSERT_TRUE(runtime.ok());
    Status failed = (*runtime)->run([]() -> asio::awaitable<Status> {
        throw std::runtime_error("boom");
        // This line is never reached, but the co_return makes the lambda a coroutine, so the throw
        // escapes from inside run.
        co_return Status();
    });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().full_text(), "unexpected failure: boom");
}

TEST(Runtime, TasksRunOnWorkersAndShutdownDropsThoseStillWaiting) {
    auto runtime = Runtime::create();
    ASSERT_TRUE(runtime.ok());
    // The id is taken on the calling thread so it can be compared with the thread the coroutine
    // runs on.
    const auto main_thread = std::this_thread::get_id();
    std::thread::id task_thread;
    Status status = (*runtime)->run([&]() -> asio::awaitable<Status> {
        auto executor = co_await asio::this_coro::executor;
        task_thread = std::this_thread::get_id();
        // Never finishes by itself: the shut-down must not wait for it.
        asio::co_spawn(
            executor,
            [executor]() -> asio::awaitable<void> {
                // The 24-hour timer keeps this detached coroutine pending long after the root
                // operation has returned.
                asio::steady_timer forever(executor, std::chrono::hours(24));
                co_await forever.async_wait(asio::use_awaitable);
            },
            asio::detached);
        co_return Status();
    });
    EXPECT_TRUE(status.ok());
    EXPECT_NE(task_thread, main_thread);
    (*runtime)->shutdown();
    // The runtime is destroyed only after shutdown. The test would stall here if either one waited
    // for the pending timer.
    runtime->reset();
}

}  // namespace
}  // namespace pivrad
