// "session.wait": a task of its own per request, answering when the session reaches a wanted
// status, exits, or the time limit passes.
#include <algorithm>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include "server/dispatch.hpp"

namespace pivrad {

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

asio::awaitable<void> wait_for_status(StatePtr state, Outbox out, uint64_t id, json::Value params) {
    auto decoded = decode_wait_params(params);
    if (!decoded.ok()) {
        send_error(out, id, invalid_params(decoded.error().message()));
        co_return;
    }
    WaitParams p = std::move(*decoded);
    auto found = find_session(*state, p.id);
    if (auto* err = std::get_if<RpcError>(&found)) {
        send_error(out, id, *err);
        co_return;
    }
    SessionPtr session = std::get<SessionPtr>(found);
    auto rx = session->status_tx.subscribe();

    auto stop = std::make_shared<std::stop_source>();
    std::shared_ptr<asio::steady_timer> timer;
    if (p.timeout_ms) {
        if (*p.timeout_ms == 0) {
            stop->request_stop();
        } else {
            auto ms = std::chrono::milliseconds(std::min(*p.timeout_ms, kMaxTimeoutMs));
            // Statements of their own: g++ 12 destroys temporaries of a co_await expression twice.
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
        send_response(out, id, wait_result(*result));
    else
        send_error(out, id, timed_out());
}

}  // namespace pivrad
