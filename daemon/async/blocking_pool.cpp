#include "async/blocking_pool.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include <asio/execution/context.hpp>
#include <asio/query.hpp>

namespace pivrad {

struct BlockingPool::State {
    State(std::size_t max, std::chrono::milliseconds keep) : max_threads(max), keep_alive(keep) {}

    const std::size_t max_threads;
    const std::chrono::milliseconds keep_alive;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<BlockingJob>> queue;
    std::set<BlockingJob*> running;
    std::size_t threads = 0;
    std::size_t idle = 0;
    bool shut = false;
};

namespace {

// Waits for a job; nullptr when the thread should end (idle too long, or shut down).
std::unique_ptr<BlockingJob> next_job(BlockingPool::State& s, std::unique_lock<std::mutex>& lock) {
    while (s.queue.empty() && !s.shut) {
        ++s.idle;
        const bool woke =
            s.wake.wait_for(lock, s.keep_alive, [&s] { return !s.queue.empty() || s.shut; });
        --s.idle;
        if (!woke) {
            return nullptr;
        }
    }
    if (s.shut) {
        return nullptr;
    }
    auto job = std::move(s.queue.front());
    s.queue.pop_front();
    return job;
}

void worker(std::shared_ptr<BlockingPool::State> state) {
    auto& s = *state;
    std::unique_lock lock(s.mutex);
    while (auto job = next_job(s, lock)) {
        s.running.insert(job.get());
        lock.unlock();
        job->run();
        lock.lock();
        s.running.erase(job.get());
        // Queued under the lock, so that a shutdown never races with the post.
        if (!s.shut) {
            job->resume_waiter();
        }
        lock.unlock();
        job.reset();
        lock.lock();
    }
    --s.threads;
}

}  // namespace

BlockingPool::BlockingPool(std::size_t max_threads, std::chrono::milliseconds keep_alive)
    : state_(std::make_shared<State>(max_threads == 0 ? 1 : max_threads, keep_alive)) {}

BlockingPool::~BlockingPool() {
    shutdown();
}

void BlockingPool::submit(std::unique_ptr<BlockingJob> job) {
    auto& s = *state_;
    std::unique_lock lock(s.mutex);
    if (s.shut) {
        std::shared_ptr<void> waiter = job->release_waiter();
        lock.unlock();
        return;
    }
    s.queue.push_back(std::move(job));
    // An idle thread counts until it has woken, so it may already be promised to an earlier job:
    // only more idle threads than queued jobs mean that this one will be taken without waiting
    // behind a job that may block for long (a read of standard input).
    if (s.queue.size() <= s.idle) {
        s.wake.notify_one();
        return;
    }
    if (s.threads < s.max_threads) {
        start_thread(lock);
    }
}

// With the lock held. When no thread can be started and none runs, the queue cannot drain: its
// jobs fail at once rather than wait forever.
void BlockingPool::start_thread(std::unique_lock<std::mutex>& lock) {
    auto& s = *state_;
    try {
        std::thread(worker, state_).detach();
        ++s.threads;
        return;
    } catch (const std::system_error& e) {
        if (s.threads > 0) {
            return;
        }
        Error failure = Error(e.what()).context("could not start a blocking thread");
        for (auto& job : s.queue) {
            job->fail(failure);
            job->resume_waiter();
        }
        std::deque<std::unique_ptr<BlockingJob>> failed;
        failed.swap(s.queue);
        lock.unlock();
    }
}

void BlockingPool::shutdown() {
    auto& s = *state_;
    std::vector<std::shared_ptr<void>> waiters;
    std::deque<std::unique_ptr<BlockingJob>> dropped;
    {
        std::lock_guard lock(s.mutex);
        if (s.shut) {
            return;
        }
        s.shut = true;
        for (auto& job : s.queue) {
            waiters.push_back(job->release_waiter());
        }
        for (BlockingJob* job : s.running) {
            waiters.push_back(job->release_waiter());
        }
        dropped.swap(s.queue);
    }
    s.wake.notify_all();
}

std::size_t BlockingPool::thread_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->threads;
}

namespace {

class BlockingPoolService : public asio::execution_context::service {
  public:
    static asio::execution_context::id id;
    explicit BlockingPoolService(asio::execution_context& ctx)
        : asio::execution_context::service(ctx) {}
    void shutdown() override { pool.shutdown(); }
    BlockingPool pool;
};

asio::execution_context::id BlockingPoolService::id;

}  // namespace

BlockingPool& blocking_pool_of(const asio::any_io_executor& ex) {
    auto& ctx = asio::query(ex, asio::execution::context);
    return asio::use_service<BlockingPoolService>(ctx).pool;
}

namespace detail {

Error blocking_failure(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return Error(ex.what()).context("blocking task failed");
    } catch (...) {
        return Error("unknown exception").context("blocking task failed");
    }
}

}  // namespace detail

}  // namespace pivrad
