// The shared state of `pivrad serve`: the session table, the event bus, the captured login
// environment and the signals of the background tasks. Created once by `run_serve` and shared by
// every connection task, background task and request handler until the process ends.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <asio/any_io_executor.hpp>

#include "broadcast.hpp"
#include "channels.hpp"
#include "env.hpp"
#include "session.hpp"

namespace pivrad {

// The sessions of the daemon by id. The lock is held only for one lookup, insertion, removal or
// walk, never while a task waits.
class SessionTable {
  public:
    SessionPtr find(const std::string& id) const;
    void insert(SessionPtr session);
    SessionPtr remove(const std::string& id);
    bool contains(const std::string& id) const;
    std::vector<SessionPtr> snapshot() const;

    // Runs `f(map)` under the read or the write side of the lock.
    template <class F>
    decltype(auto) read(F&& f) const {
        std::shared_lock lock(mutex_);
        return std::forward<F>(f)(map_);
    }
    template <class F>
    decltype(auto) write(F&& f) {
        std::unique_lock lock(mutex_);
        return std::forward<F>(f)(map_);
    }

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, SessionPtr> map_;
};

struct ServerState {
    std::string sessions_file;
    std::string history_dir;
    // Encoded event lines ({"event":...,"params":...}), shared by every connection.
    BroadcastSender<std::string> events{256};
    SessionTable sessions;
    Env login_env;
    Notify save_notify;
    std::atomic<bool> shutting_down{false};
    asio::any_io_executor executor;
    // Bytes of request lines that every connection together holds while waiting for their end.
    std::atomic<std::size_t> buffered_input{0};

    // Ids whose "session.restart" is under way, so two restarts cannot both start the agent.
    std::mutex restarting_mutex;
    std::set<std::string> restarting;

    // Persistence (persistence.cpp): one writer at a time per state file, so an older snapshot
    // never lands after a newer one; and the saved sessions whose program could not be started at
    // the restore, which later saves keep.
    std::mutex sessions_file_mutex;
    std::mutex history_mutex;
    Guarded<std::vector<SavedSession>> unrestored;
};

using StatePtr = std::shared_ptr<ServerState>;

// Sends one event to every connected client; dropped when nobody is connected.
void broadcast_event(ServerState& state, std::string_view name, const nlohmann::json& params);

// The path beside the socket named after it, with the socket's extension replaced by `ext`.
std::string sibling_with_extension(const std::string& socket_path, std::string_view ext);

}  // namespace pivrad
