// "session.wait": a task of its own per request, answering when the session reaches a wanted
// status, exits, or the time limit passes.
#include <algorithm>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include "server/methods.hpp"

namespace pivrad::methods {

namespace {

// Far enough to mean "never" without overflowing the clock.
constexpr uint64_t kMaxTimeoutMs = 100ull * 365 * 24 * 3600 * 1000;

bool wanted(SessionStatus s, const std::vector<SessionStatus>& until) {
    return s == SessionStatus::Exited || std::find(until.begin(), until.end(), s) != until.end();
}

// The status that ends the wait, or nothing when `stop` fired first.
asio::awaitable<std::optional<SessionStatus>> watch_status_until(
    WatchReceiver<SessionStatus> rx, const std::vector<SessionStatus>& until,
    std::stop_token stop) {
    for (;;) {
        SessionStatus now = rx.get_and_mark_seen();
        if (wanted(now, until))
            co_return now;
        if (stop.stop_requested())
            co_return std::nullopt;
        auto r = co_await rx.changed(stop);
        if (r.status == RecvStatus::Closed)
            co_return SessionStatus::Exited;
        if (r.status == RecvStatus::Stopped)
            co_return std::nullopt;
    }
}

}  // namespace

asio::awaitable<Reply> wait(ClientContext& /*ctx*/, SessionPtr session, WaitParams p) {
    auto rx = session->status_tx.subscribe();
    auto stop = std::make_shared<std::stop_source>();
    std::shared_ptr<asio::steady_timer> timer;
    if (p.timeout_ms) {
        if (*p.timeout_ms == 0) {
            stop->request_stop();
        } else {
            auto ms = std::chrono::milliseconds(std::min(*p.timeout_ms, kMaxTimeoutMs));
            // g++ 12: statements of their own (async/runtime.hpp).
            auto ex = co_await asio::this_coro::executor;
            timer = std::make_shared<asio::steady_timer>(ex, ms);
            timer->async_wait([stop, timer](std::error_code ec) {
                if (!ec)
                    stop->request_stop();
            });
        }
    }
    auto watching = watch_status_until(std::move(rx), p.until, stop->get_token());
    auto result = co_await std::move(watching);
    if (timer)
        timer->cancel();
    if (result)
        co_return wait_result(*result);
    co_return timed_out();
}

}  // namespace pivrad::methods
