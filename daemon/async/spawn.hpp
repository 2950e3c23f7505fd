// Tasks of the daemon: coroutines started on the io_context with a handle that can stop them.
//
// `spawn` starts `body(stop_token)` and answers a `TaskHandle`. `stop()` triggers the token: the
// task's current or next wait on a channel (channels.hpp, broadcast.hpp, watch.hpp) that was
// given the token ends with Stopped, and the task is expected to return then. That is how a
// connection stops its forwarders at their next suspension point. Dropping a handle neither
// stops nor waits for the task: it runs on, detached.
//
// A task that ends with an exception is logged at error level with its name; nothing else is
// reported (no exception crosses into the io_context). `join()` waits for the end, whatever it
// was. Handles are cheap to copy and thread-safe.
#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>

#include "async/channels.hpp"

namespace pivrad {

namespace detail {

struct TaskState {
    explicit TaskState(std::string n) : name(std::move(n)) {}
    std::string name;
    std::stop_source stop;
    Event finished;
};

// The co_spawn completion of every task: logs a stray exception, then marks the task ended.
struct TaskDone {
    std::shared_ptr<TaskState> state;
    void operator()(std::exception_ptr error) const;
};

// Owns the task's callable in its own frame, so that the callable (and what it captured) is gone
// by the time the task counts as finished.
template <class F>
asio::awaitable<void> run_task_body(F body, std::stop_token stop) {
    co_await body(std::move(stop));
}

}  // namespace detail

class TaskHandle {
  public:
    TaskHandle() = default;

    // Asks the task to end at its next suspension point; idempotent, any thread.
    void stop() const;
    // True once the task's body has ended, whatever the outcome.
    bool finished() const;
    // Waits until the task's body has ended. A default-constructed handle counts as ended.
    asio::awaitable<void> join() const;

  private:
    template <class F>
    friend TaskHandle spawn(const asio::any_io_executor& ex, std::string name, F body);
    explicit TaskHandle(std::shared_ptr<detail::TaskState> s) : state_(std::move(s)) {}

    std::shared_ptr<detail::TaskState> state_;
};

// Starts `body`, a callable `(std::stop_token) -> asio::awaitable<void>`, on `ex`. The callable
// is kept alive until the task ends, so a lambda's captures may be used across suspensions; it is
// destroyed before `join` returns.
template <class F>
TaskHandle spawn(const asio::any_io_executor& ex, std::string name, F body) {
    auto state = std::make_shared<detail::TaskState>(std::move(name));
    asio::co_spawn(ex, detail::run_task_body(std::move(body), state->stop.get_token()),
                   detail::TaskDone{state});
    return TaskHandle(std::move(state));
}

// Starts a task that nobody stops or joins (such as a "session.wait").
void spawn_detached(const asio::any_io_executor& ex, std::string name, asio::awaitable<void> body);

}  // namespace pivrad
