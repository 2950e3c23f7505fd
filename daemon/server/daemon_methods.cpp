// The methods about the daemon itself: what it is, and its shut-down.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include "async/spawn.hpp"
#include "base/build_target.hpp"
#include "base/unicode.hpp"
#include "log/log.hpp"
#include "server/methods.hpp"
#include "server/server_state.hpp"
#include "state/persistence.hpp"

namespace pivrad::methods {

namespace {

constexpr uint32_t kProtocol = 1;
constexpr auto kExitDelay = std::chrono::milliseconds(200);

std::string local_hostname() {
    std::array<char, 256> buf{};
    if (::gethostname(buf.data(), buf.size()) != 0)
        return "unknown";
    std::size_t len = std::find(buf.begin(), buf.end(), '\0') - buf.begin();
    return utf8_lossy(std::string_view(buf.data(), len));
}

// Ends the process a moment after "daemon.shutdown", so its reply reaches the client first.
// Nothing else is waited for: the sessions are saved and their programs told to stop.
asio::awaitable<void> exit_after_shutdown() {
    asio::steady_timer timer(co_await asio::this_coro::executor, kExitDelay);
    co_await timer.async_wait(asio::use_awaitable);
    std::fflush(nullptr);
    ::_exit(0);
}

}  // namespace

asio::awaitable<Reply> daemon_info(ClientContext& /*ctx*/) {
    co_return to_json(DaemonInfo{PIVRAD_VERSION, kProtocol, local_hostname(), std::string(kBuildOs),
                                 std::string(kBuildArch), static_cast<uint32_t>(::getpid()),
                                 std::nullopt});
}

asio::awaitable<Reply> shutdown(ClientContext& ctx) {
    ServerState& state = *ctx.state;
    log::info("pivrad::server", "shutdown requested");
    // Every client hears that this end was asked for, so none takes it for a crash; a client that
    // does not know the event drops it.
    broadcast_event(state, "daemon.stopping", {{"reason", "shutdown requested"}});
    state.shutting_down.store(true);
    save_all_sessions(state);
    state.sessions.read([](const auto& map) {
        for (const auto& [id, s] : map)
            (void)kill_child(*s);
    });
    spawn(state.executor, "exit after shutdown",
          [](std::stop_token) { return exit_after_shutdown(); });
    co_return nlohmann::json::object();
}

}  // namespace pivrad::methods
