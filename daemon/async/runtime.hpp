// The one asynchronous runtime of the process: an io_context run by one worker thread per
// processor, on which the subcommand's root operation runs to completion.
//
// `main` builds it before any subcommand body starts and owns it to the end. Spawned coroutines run
// on the worker threads and reach the runtime through their own executor
// (`co_await asio::this_coro::executor`); nothing here is a global. The blocking pool lives in
// blocking_pool.hpp, not here.
//
// A note for every coroutine of the daemon (the sites that follow it say "g++ 12"): g++ 12
// destroys temporaries that share a full-expression with a co_await twice (a lambda handed to
// `run_blocking`, the executor of `this_coro`, a call's awaitable). Such a value is made in a
// statement of its own, and the statement with the co_await only names it.
#pragma once

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <memory>

#include "base/error.hpp"

namespace pivrad {

class Runtime {
  public:
    // Starts the worker threads; fails with the system's error when a thread cannot be started.
    static Result<std::unique_ptr<Runtime>> create();
    ~Runtime();  // the ordinary shut-down, unless `shutdown` already ran
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    asio::any_io_executor executor();

    // Spawns `root` on the runtime and blocks the calling thread until it completes. An exception
    // escaping `root` becomes an error. `root` is called on the calling thread, before anything
    // runs on the workers, so references it captures need only outlive this call.
    Status run(const std::function<asio::awaitable<Status>()>& root);

    // The ordinary shut-down: stops the runtime, joins the workers and drops the coroutines still
    // pending. Tasks that must finish (blocking work already running) are waited for by their
    // owners' destructors, not here. A process that must not wait (the bridge, whose blocking
    // read of standard input may never return) ends with `_exit` instead of shutting down.
    void shutdown();

  private:
    struct Impl;
    explicit Runtime(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pivrad
