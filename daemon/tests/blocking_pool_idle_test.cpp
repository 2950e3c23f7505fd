// Two jobs queued back to back while one thread is idle: the second must not wait behind the
// first when the first waits for it.
#include "blocking_pool.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

#include <gtest/gtest.h>

namespace pivrad {
namespace {

class Job final : public BlockingJob {
  public:
    explicit Job(std::function<void()> work) : work_(std::move(work)) {}
    void run() noexcept override { work_(); }
    void fail(Error) override {}
    void resume_waiter() override {}
    std::shared_ptr<void> release_waiter() override { return nullptr; }

  private:
    std::function<void()> work_;
};

TEST(BlockingPoolIdleTest, JobsQueuedBeyondTheIdleThreadsGetThreadsOfTheirOwn) {
    BlockingPool pool(8);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // One job first, so that a thread is idle when the pair arrives.
        std::promise<void> warmed;
        pool.submit(std::make_unique<Job>([&] { warmed.set_value(); }));
        warmed.get_future().wait();

        std::mutex mutex;
        std::condition_variable changed;
        bool second_ran = false;
        std::promise<bool> first_saw_second;
        pool.submit(std::make_unique<Job>([&] {
            std::unique_lock lock(mutex);
            first_saw_second.set_value(
                changed.wait_for(lock, std::chrono::seconds(5), [&] { return second_ran; }));
        }));
        pool.submit(std::make_unique<Job>([&] {
            std::lock_guard lock(mutex);
            second_ran = true;
            changed.notify_all();
        }));
        ASSERT_TRUE(first_saw_second.get_future().get());
    }
}

}  // namespace
}  // namespace pivrad
