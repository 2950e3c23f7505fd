/*
 * A spawned coroutine's state holds its name, a stop_source and an Event. The completion handler
 * logs any exception and then sets the Event. stop() triggers the source, finished() reads the
 * Event, and join() waits on it.
 */
#include "async/spawn.hpp"

#include <exception>

#include <spdlog/spdlog.h>

namespace pivrad {

namespace detail {

void SpawnDone::operator()(std::exception_ptr error) const {
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            spdlog::error("coroutine {} failed: {}", state->name, e.what());
        } catch (...) {
            spdlog::error("coroutine {} failed", state->name);
        }
    }
    // Set whatever the outcome, so join also returns after a failure.
    state->finished.set();
}

}  // namespace detail

void SpawnedCoroutine::stop() const {
    if (state_) {
        state_->stop.request_stop();
    }
}

bool SpawnedCoroutine::finished() const {
    return !state_ || state_->finished.is_set();
}

asio::awaitable<void> SpawnedCoroutine::join() const {
    if (state_) {
        // The copy keeps the state and its Event alive across the wait, even if this handle is
        // destroyed meanwhile.
        auto keep = state_;
        co_await keep->finished.wait();
    }
}

void spawn_detached(const asio::any_io_executor& ex, std::string name, asio::awaitable<void> body) {
    // No handle is returned, so nothing can stop this coroutine or wait for it.
    auto state = std::make_shared<detail::SpawnState>(std::move(name));
    asio::co_spawn(ex, std::move(body), detail::SpawnDone{std::move(state)});
}

}  // namespace pivrad
