/*
 * Runs one io_context on one worker thread per processor. A work guard keeps the workers' run()
 * from returning while the context is idle. run spawns the root coroutine and blocks the caller on
 * a future that the completion handler fills. shutdown drops the guard, stops the context, joins
 * the workers and clears them, which also marks the runtime as shut down.
 */
#include "async/runtime.hpp"

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace pivrad {

struct Runtime::Impl {
    asio::io_context context;
    // Without this guard, a worker's run() would return as soon as nothing is pending, for
    // instance before run() has spawned the root.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
        asio::make_work_guard(context)};
    std::vector<std::thread> workers;
};

namespace {

unsigned processor_count() {
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0 when it cannot tell; that case still gets one worker.
    return n > 0 ? n : 1;
}

// Rethrown only to read what(); anything not derived from std::exception gets a fixed text.
std::string exception_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

Runtime::Runtime(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Runtime::~Runtime() {
    shutdown();
}

Result<std::unique_ptr<Runtime>> Runtime::create() {
    std::unique_ptr<Runtime> runtime(new Runtime(std::make_unique<Impl>()));
    try {
        for (unsigned i = 0; i < processor_count(); ++i) {
            // The pointer to the context stays valid because ~Runtime calls shutdown, which joins
            // every worker before impl_ is destroyed.
            runtime->impl_->workers.emplace_back([ctx = &runtime->impl_->context] { ctx->run(); });
        }
    } catch (const std::system_error& e) {
        // The destructor stops and joins the workers that did start.
        return Error::from_errno(e.code().value()).context("failed to start the runtime");
    }
    return runtime;
}

asio::any_io_executor Runtime::executor() {
    return impl_->context.get_executor();
}

Status Runtime::run(const std::function<asio::awaitable<Status>()>& root) {
    // Shared with the handler, so the promise outlives its own `set_value` on the worker thread.
    auto done = std::make_shared<std::promise<Status>>();
    auto result = done->get_future();
    asio::co_spawn(impl_->context, root(), [done](std::exception_ptr failure, Status status) {
        if (failure)
            status = Error(exception_text(failure)).context("unexpected failure");
        done->set_value(std::move(status));
    });
    // Blocks until the completion handler calls set_value, whether root returned a Status or
    // threw.
    return result.get();
}

void Runtime::shutdown() {
    // A second call, or a call after a failed create that started no worker, does nothing.
    if (!impl_ || impl_->workers.empty())
        return;
    impl_->work.reset();
    // stop makes every run() return; coroutines still suspended are not resumed.
    impl_->context.stop();
    for (auto& worker : impl_->workers)
        worker.join();
    impl_->workers.clear();
}

}  // namespace pivrad
