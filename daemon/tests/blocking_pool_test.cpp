/*
 * Tests `BlockingPool` and `run_blocking`: how results and exceptions come back, that awaiting
 * coroutines release their io thread, the thread limit and queueing, a queued job getting a thread
 * when the only idle one is taken, and idle threads ending after their keep-alive. `Gate` holds
 * pool jobs at a barrier the test controls and counts them, so a test can see how many jobs run at
 * once.
 */
#include "blocking_pool.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <functional>
#include <future>

#include <gtest/gtest.h>
#include <asio/steady_timer.hpp>

#include "runtime_fixture.hpp"
#include "task.hpp"

namespace pivrad {
namespace {

using test_support::TestRuntime;

// A gate that pool jobs wait at until the test opens it, counting who arrived.
class Gate {
  public:
    // The arrival is counted and announced before the wait, so `wait_for_arrivals` sees a job that
    // is now blocked. Once opened, the gate stays open and later arrivals pass straight through.
    void arrive_and_wait() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // Waits (with a deadline) until `n` jobs have arrived.
    bool wait_for_arrivals(int n) {
        std::unique_lock lock(mutex_);
        // The 20-second deadline makes a test fail instead of hang.
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return arrived_ >= n; });
    }
    int arrived() {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

TEST(BlockingPoolTest, ResultsAndExceptionsComeBackAsValues) {
    TestRuntime rt;
    auto value = rt.run(run_blocking([] { return std::string("done"); }));
    ASSERT_TRUE(value && value->ok());
    EXPECT_EQ(**value, "done");

    // A thrown exception comes back as an error value with a "blocking task failed: " prefix.
    auto failed = rt.run(run_blocking([]() -> int { throw std::runtime_error("boom"); }));
    ASSERT_TRUE(failed);
    ASSERT_FALSE(failed->ok());
    EXPECT_EQ(failed->error().full_text(), "blocking task failed: boom");

    auto status = rt.run(run_blocking([] {}));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->ok());

    // A callable that returns a `Result` is not flattened: the outer result is ok and the inner
    // one carries the error.
    auto nested = rt.run(run_blocking([]() -> Result<int> { return Error("no repository"); }));
    ASSERT_TRUE(nested && nested->ok());
    EXPECT_EQ((*nested)->error().message(), "no repository");
}

TEST(BlockingPoolTest, AwaitingCoroutinesHoldNoIoThread) {
    // One io thread, two coroutines whose jobs only finish once both jobs run at the same time,
    // and a third coroutine that must still run while they wait.
    TestRuntime rt(1);
    Gate gate;
    std::vector<TaskHandle> tasks;
    std::atomic<int> done{0};
    for (int i = 0; i < 2; ++i) {
        tasks.push_back(spawn(rt.executor(), "job", [&](std::stop_token) -> asio::awaitable<void> {
            auto r = co_await run_blocking([&gate] { gate.arrive_and_wait(); });
            if (r.ok()) {
                ++done;
            }
        }));
    }
    // Both jobs can reach the gate only if the first coroutine's wait left the single io thread
    // free to start the second. A third coroutine then still runs while both block.
    ASSERT_TRUE(gate.wait_for_arrivals(2));
    EXPECT_EQ(rt.run([]() -> asio::awaitable<int> { co_return 42; }()), 42);
    gate.open();
    for (auto& t : tasks) {
        rt.run(t.join());
    }
    EXPECT_EQ(done, 2);
}

TEST(BlockingPoolTest, NeverRunsMoreJobsThanItsThreadLimitAndQueuesTheRest) {
    TestRuntime rt;
    BlockingPool pool(2);
    Gate gate;
    std::atomic<int> finished{0};
    struct Counted final : BlockingJob {
        Counted(Gate& g, std::atomic<int>& f) : gate(g), fin(f) {}
        void run() noexcept override {
            gate.arrive_and_wait();
            ++fin;
        }
        void fail(Error) override {}
        void resume_waiter() override {}
        std::shared_ptr<void> release_waiter() override { return nullptr; }
        Gate& gate;
        std::atomic<int>& fin;
    };
    for (int i = 0; i < 3; ++i) {
        pool.submit(std::make_unique<Counted>(gate, finished));
    }
    // With a limit of 2, only two jobs reach the gate and the third stays queued until the gate
    // opens.
    ASSERT_TRUE(gate.wait_for_arrivals(2));
    EXPECT_EQ(pool.thread_count(), 2u);
    EXPECT_EQ(gate.arrived(), 2);  // the third job waits for a free thread
    gate.open();
    ASSERT_TRUE(gate.wait_for_arrivals(3));
    // Yields a bounded number of times for the last job to finish counting before the thread count
    // is checked.
    for (int i = 0; i < 2000 && finished < 3; ++i) {
        std::this_thread::yield();
    }
    EXPECT_LE(pool.thread_count(), 2u);
}

TEST(BlockingPoolTest, AJobNeverWaitsBehindABlockedJobForAnIdleThreadAlreadyPromised) {
    // One idle thread and two jobs submitted at once, the first blocking until the second has
    // run (as a relay's read of standard input waits while its reply must be written): the second
    // job must get a thread of its own.
    struct Step final : BlockingJob {
        explicit Step(std::function<void()> f) : body(std::move(f)) {}
        void run() noexcept override { body(); }
        void fail(Error) override {}
        void resume_waiter() override {}
        std::shared_ptr<void> release_waiter() override { return nullptr; }
        std::function<void()> body;
    };
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        BlockingPool pool(4);
        std::promise<void> warmed;
        pool.submit(std::make_unique<Step>([&] { warmed.set_value(); }));
        warmed.get_future().wait();
        // Waits until the warm-up thread is counted, so an idle thread exists when the pair is
        // submitted.
        for (int i = 0; i < 2000 && pool.thread_count() == 0; ++i) {
            std::this_thread::yield();
        }
        std::promise<void> second_ran;
        std::promise<bool> first_done;
        auto second = second_ran.get_future().share();
        // The first job blocks for up to 30 seconds on the second. If the second queued behind it,
        // `first_done` would be false.
        pool.submit(std::make_unique<Step>([&, second] {
            first_done.set_value(second.wait_for(std::chrono::seconds(30)) ==
                                 std::future_status::ready);
        }));
        pool.submit(std::make_unique<Step>([&] { second_ran.set_value(); }));
        ASSERT_TRUE(first_done.get_future().get());
    }
}

TEST(BlockingPoolTest, IdleThreadsEndAfterTheirKeepAlive) {
    // Keep-alive of 20 ms; the gate is opened first so the job returns at once.
    BlockingPool pool(4, std::chrono::milliseconds(20));
    Gate gate;
    gate.open();
    struct Quick final : BlockingJob {
        explicit Quick(Gate& g) : gate(g) {}
        void run() noexcept override { gate.arrive_and_wait(); }
        void fail(Error) override {}
        void resume_waiter() override {}
        std::shared_ptr<void> release_waiter() override { return nullptr; }
        Gate& gate;
    };
    pool.submit(std::make_unique<Quick>(gate));
    ASSERT_TRUE(gate.wait_for_arrivals(1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls until the idle thread has ended, giving up at the deadline.
    while (pool.thread_count() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(pool.thread_count(), 0u);
}

}  // namespace
}  // namespace pivrad
