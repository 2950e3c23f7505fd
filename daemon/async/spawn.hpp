// Spawned coroutines: coroutines started on the io_context with a handle that can stop them
// ("task" in the daemon means a git task; these are coroutines).
//
// `spawn` starts `body(stop_token)` and answers a `SpawnedCoroutine`. `stop()` triggers the
// token: the coroutine's current or next wait on a channel (channels.hpp, broadcast.hpp,
// watch.hpp) that was given the token ends with Stopped, and the coroutine is expected to return
// then. That is how a connection stops its forwarders at their next suspension point. Dropping a
// handle neither stops nor waits for the coroutine: it runs on, detached.
//
// A coroutine that ends with an exception is logged at error level with its name; nothing else is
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

struct SpawnState {
    explicit SpawnState(std::string n) : name(std::move(n)) {}
    std::string name;
    std::stop_source stop;
    Event finished;
};

// The co_spawn completion of every spawned coroutine: logs a stray exception, then marks it ended.
struct SpawnDone {
    std::shared_ptr<SpawnState> state;
    void operator()(std::exception_ptr error) const;
};

// Owns the coroutine's callable in its own frame, so that the callable (and what it captured) is
// gone by the time the coroutine counts as finished.
template <class F>
asio::awaitable<void> run_body(F body, std::stop_token stop) {
    co_await body(std::move(stop));
}

}  // namespace detail

class SpawnedCoroutine {
  public:
    SpawnedCoroutine() = default;

    // Asks the coroutine to end at its next suspension point; idempotent, any thread.
    void stop() const;
    // True once the coroutine's body has ended, whatever the outcome.
    bool finished() const;
    // Waits until the coroutine's body has ended. A default-constructed handle counts as ended.
    asio::awaitable<void> join() const;

  private:
    template <class F>
    friend SpawnedCoroutine spawn(const asio::any_io_executor& ex, std::string name, F body);
    explicit SpawnedCoroutine(std::shared_ptr<detail::SpawnState> s) : state_(std::move(s)) {}

    std::shared_ptr<detail::SpawnState> state_;
};

// Starts `body`, a callable `(std::stop_token) -> asio::awaitable<void>`, on `ex`. The callable
// is kept alive until the coroutine ends, so a lambda's captures may be used across suspensions; it
// is destroyed before `join` returns.
template <class F>
SpawnedCoroutine spawn(const asio::any_io_executor& ex, std::string name, F body) {
    auto state = std::make_shared<detail::SpawnState>(std::move(name));
    asio::co_spawn(ex, detail::run_body(std::move(body), state->stop.get_token()),
                   detail::SpawnDone{state});
    return SpawnedCoroutine(std::move(state));
}

// Starts a coroutine that nobody stops or joins (such as the answer of a "session.wait").
void spawn_detached(const asio::any_io_executor& ex, std::string name, asio::awaitable<void> body);

}  // namespace pivrad
