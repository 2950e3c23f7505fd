// The methods about the daemon's own life.
#include <unistd.h>

#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <cstdio>

#include "async/spawn.hpp"
#include "log/log.hpp"
#include "server/dispatch.hpp"
#include "state/persistence.hpp"

namespace pivrad {

namespace {

constexpr auto kExitDelay = std::chrono::milliseconds(200);

// Ends the process a moment after "daemon.shutdown", so its reply reaches the client first.
// Nothing else is waited for: the sessions are saved and their programs told to stop.
asio::awaitable<void> exit_after_shutdown() {
    asio::steady_timer timer(co_await asio::this_coro::executor, kExitDelay);
    co_await timer.async_wait(asio::use_awaitable);
    std::fflush(nullptr);
    ::_exit(0);
}

Reply shutdown(ServerState& state) {
    log::info("pivrad::server", "shutdown requested");
    state.shutting_down.store(true);
    save_all_sessions(state);
    state.sessions.read([](const auto& map) {
        for (const auto& [id, s] : map)
            (void)kill_child(*s);
    });
    spawn(state.executor, "exit after shutdown",
          [](std::stop_token) { return exit_after_shutdown(); });
    return nlohmann::json::object();
}

}  // namespace

asio::awaitable<std::optional<Reply>> handle_daemon_request(ClientContext& ctx,
                                                            const std::string& method,
                                                            const json::Value& /*params*/) {
    if (method == "daemon.shutdown")
        co_return shutdown(*ctx.state);
    co_return std::nullopt;
}

}  // namespace pivrad
