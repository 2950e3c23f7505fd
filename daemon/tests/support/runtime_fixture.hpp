// A multi-threaded io_context for tests of coroutine code, with a way to run one coroutine to its
// end under a deadline.
#pragma once

#include <chrono>
#include <exception>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <gtest/gtest.h>

namespace pivrad::test_support {

class TestRuntime {
  public:
    explicit TestRuntime(int threads = 4) : guard_(asio::make_work_guard(ctx_)) {
        for (int i = 0; i < threads; ++i) {
            threads_.emplace_back([this] { ctx_.run(); });
        }
    }
    ~TestRuntime() {
        guard_.reset();
        ctx_.stop();
        for (auto& t : threads_) {
            t.join();
        }
    }

    asio::io_context& context() { return ctx_; }
    asio::any_io_executor executor() { return ctx_.get_executor(); }

    // Runs `a` to its end; fails the test (and answers nullopt) when it takes longer than
    // `deadline` or throws.
    template <class T>
    std::optional<T> run(asio::awaitable<T> a,
                         std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
        auto done = std::make_shared<std::promise<std::optional<T>>>();
        auto future = done->get_future();
        asio::co_spawn(ctx_, as_optional(std::move(a)),
                       [done](std::exception_ptr e, std::optional<T> v) {
                           if (e) {
                               done->set_exception(e);
                           } else {
                               done->set_value(std::move(v));
                           }
                       });
        if (future.wait_for(deadline) != std::future_status::ready) {
            ADD_FAILURE() << "coroutine did not finish in time";
            return std::nullopt;
        }
        try {
            return future.get();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "coroutine threw: " << e.what();
            return std::nullopt;
        }
    }

    // The same for a coroutine without a value; true when it finished in time.
    bool run(asio::awaitable<void> a,
             std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
        return run(as_bool(std::move(a)), deadline).has_value();
    }

  private:
    // co_spawn wants a default-constructible value.
    template <class T>
    static asio::awaitable<std::optional<T>> as_optional(asio::awaitable<T> a) {
        co_return std::optional<T>(co_await std::move(a));
    }

    static asio::awaitable<bool> as_bool(asio::awaitable<void> a) {
        co_await std::move(a);
        co_return true;
    }

    asio::io_context ctx_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    std::vector<std::thread> threads_;
};

}  // namespace pivrad::test_support
