// The shared state of `pivrad serve`: the sessions and their state files (state/persistence.hpp),
// the event bus and the executor of the background tasks. Created once by `run_serve` and shared by
// every connection task, background task and request handler until the process ends.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include <asio/any_io_executor.hpp>
#include <nlohmann/json_fwd.hpp>

#include "async/broadcast.hpp"
#include "server/output_budget.hpp"
#include "state/persistence.hpp"

namespace pivrad {

struct ServerState : SessionStore {
    // Encoded event lines ({"event":...,"params":...}), shared by every connection.
    BroadcastSender<std::string> events{256};
    asio::any_io_executor executor;
    // The control socket the daemon serves on (a capture of the login environment names it).
    std::string socket_path;
    // Bytes of request lines that every connection together holds while waiting for their end.
    std::atomic<std::size_t> buffered_input{0};
    // What all connections hold of their output for clients that have not taken it yet.
    std::shared_ptr<OutputBudget> output = std::make_shared<OutputBudget>();

    // Ids whose "session.restart" is under way, so two restarts cannot both start the agent.
    std::mutex restarting_mutex;
    std::set<std::string> restarting;
};

using StatePtr = std::shared_ptr<ServerState>;

// Sends one event to every connected client; dropped when nobody is connected.
void broadcast_event(ServerState& state, std::string_view name, const nlohmann::json& params);

}  // namespace pivrad
