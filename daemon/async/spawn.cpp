#include "async/spawn.hpp"

#include <exception>

#include <spdlog/spdlog.h>

namespace pivrad {

namespace detail {

void TaskDone::operator()(std::exception_ptr error) const {
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            spdlog::error("task {} failed: {}", state->name, e.what());
        } catch (...) {
            spdlog::error("task {} failed", state->name);
        }
    }
    state->finished.set();
}

}  // namespace detail

void TaskHandle::stop() const {
    if (state_) {
        state_->stop.request_stop();
    }
}

bool TaskHandle::finished() const {
    return !state_ || state_->finished.is_set();
}

asio::awaitable<void> TaskHandle::join() const {
    if (state_) {
        auto keep = state_;
        co_await keep->finished.wait();
    }
}

void spawn_detached(const asio::any_io_executor& ex, std::string name, asio::awaitable<void> body) {
    auto state = std::make_shared<detail::TaskState>(std::move(name));
    asio::co_spawn(ex, std::move(body), detail::TaskDone{std::move(state)});
}

}  // namespace pivrad
