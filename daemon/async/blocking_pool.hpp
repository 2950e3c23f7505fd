// The blocking pool: threads for synchronous work (git, files, agent tools, log saving) so that
// the io_context's threads never block.
//
// `co_await run_blocking(fn)` runs `fn()` on a pool thread and resumes the awaiting coroutine on
// its own executor with the outcome; while `fn` runs the coroutine holds no thread. An exception
// thrown by `fn` becomes an Error whose message is "blocking task failed" (its cause is the
// exception's text). `fn` must own what it works on (copies of paths, of the environment).
//
// Each io_context has its own pool (an asio service, made on first use): up to 512 threads,
// started when work arrives and no thread is idle; a thread idle for 10 seconds ends. Work beyond
// 512 running jobs waits in order. A pending `run_blocking` counts as pending work of the
// io_context. When the io_context is destroyed, jobs not started are dropped, and the awaiting
// coroutines of running jobs are dropped without being resumed; the running `fn`s finish on their
// detached threads, and their results are discarded.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/execution_context.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "async/waiter.hpp"
#include "base/error.hpp"

namespace pivrad {

// One unit of work with the coroutine that waits for it.
class BlockingJob {
  public:
    virtual ~BlockingJob() = default;
    // Runs the work on a pool thread, no lock held; never throws.
    virtual void run() noexcept = 0;
    // Makes the outcome a failure without running the work.
    virtual void fail(Error error) = 0;
    // Queues the waiting coroutine's resumption with the outcome (does not run it).
    virtual void resume_waiter() = 0;
    // Gives up the waiting coroutine without resuming it. The waiter is handed back so that the
    // caller destroys it outside the pool's lock.
    virtual std::shared_ptr<void> release_waiter() = 0;
};

class BlockingPool {
  public:
    explicit BlockingPool(std::size_t max_threads = 512,
                          std::chrono::milliseconds keep_alive = std::chrono::seconds(10));
    ~BlockingPool();
    BlockingPool(const BlockingPool&) = delete;
    BlockingPool& operator=(const BlockingPool&) = delete;

    void submit(std::unique_ptr<BlockingJob> job);

    // Drops every job not started and the waiters of running jobs (see the module comment).
    // Later submissions are dropped the same way.
    void shutdown();

    std::size_t thread_count() const;

    struct State;

  private:
    void start_thread(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<State> state_;
};

// The pool of the execution context behind `ex`.
BlockingPool& blocking_pool_of(const asio::any_io_executor& ex);

namespace detail {

template <class V>
using BlockingResult = std::conditional_t<std::is_void_v<V>, Status, Result<V>>;

Error blocking_failure(std::exception_ptr e);

template <class F, class H>
class Job final : public BlockingJob {
  public:
    using V = std::invoke_result_t<F&>;
    using Out = BlockingResult<V>;

    Job(F fn, H handler)
        : fn_(std::move(fn)),
          work_(asio::prefer(asio::get_associated_executor(handler),
                             asio::execution::outstanding_work.tracked)),
          handler_(std::move(handler)) {}

    void run() noexcept override {
        try {
            if constexpr (std::is_void_v<V>) {
                fn_();
                out_.emplace();
            } else {
                out_.emplace(fn_());
            }
        } catch (...) {
            out_.emplace(blocking_failure(std::current_exception()));
        }
    }

    void fail(Error error) override { out_.emplace(std::move(error)); }

    void resume_waiter() override {
        if (handler_) {
            post_result(std::move(*handler_), std::move(*out_));
            handler_.reset();
            work_.reset();
        }
    }

    std::shared_ptr<void> release_waiter() override {
        if (!handler_) {
            return nullptr;
        }
        auto held = std::make_shared<Held>(Held{std::move(*handler_), std::move(*work_)});
        handler_.reset();
        work_.reset();
        return held;
    }

  private:
    using Work = decltype(asio::prefer(asio::get_associated_executor(std::declval<H&>()),
                                       asio::execution::outstanding_work.tracked));
    struct Held {
        H handler;
        Work work;
    };

    F fn_;
    std::optional<Work> work_;
    std::optional<H> handler_;
    std::optional<Out> out_;
};

}  // namespace detail

// Runs `fn()` on the blocking pool of the awaiting coroutine's io_context. Answers `Status` for a
// `void` function and `Result<V>` for one returning V (a function that returns a Result gives a
// nested Result: the outer one tells whether the job itself failed).
template <class F>
auto run_blocking(F fn) -> asio::awaitable<detail::BlockingResult<std::invoke_result_t<F&>>> {
    using Out = detail::BlockingResult<std::invoke_result_t<F&>>;
    auto ex = co_await asio::this_coro::executor;
    BlockingPool& pool = blocking_pool_of(ex);
    // g++ 12: a named initiation (async/runtime.hpp).
    auto submit = [&pool, &fn](auto handler) {
        using H = decltype(handler);
        pool.submit(std::make_unique<detail::Job<F, H>>(std::move(fn), std::move(handler)));
    };
    co_return co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(Out)>(
        submit, asio::use_awaitable);
}

}  // namespace pivrad
