// The table of a daemon's sessions: the live sessions by id, the saved sessions that could not be
// started again at the restore (kept for later saves), and the notice that what the session list
// would hold has changed, which wakes the session-list saver.
//
// Shared by every request handler, the status poller and the savers. The map's lock is held only
// for one lookup, insertion, removal or walk, never while a task waits; the kept records have a
// lock of their own.
#pragma once

#include <memory>
#include <shared_mutex>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

#include <asio/awaitable.hpp>

#include "async/channels.hpp"
#include "base/guarded.hpp"
#include "session/session.hpp"
#include "wire/records.hpp"

namespace pivrad {

class SessionTable {
  public:
    SessionPtr find(const std::string& id) const;
    bool contains(const std::string& id) const;
    std::vector<SessionPtr> snapshot() const;

    // Puts `session` under its id, replacing the one there, and tells the saver.
    void insert(SessionPtr session);

    // Runs `f(map)` under the read or the write side of the lock. A change made through `write`
    // is told to the saver by the caller (`list_changed`).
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

    // The saved sessions whose program could not be started at the restore. Later saves keep
    // them, until a client lets one go (`forget_unrestored`).
    std::vector<SavedSession> unrestored() const { return unrestored_.get(); }
    void set_unrestored(std::vector<SavedSession> kept);
    // Drops the kept record `id`; false when there is none. Tells the saver when it drops one.
    bool forget_unrestored(const std::string& id);

    // What the session list would hold has changed (a session came, went, was renamed, exited or
    // moved to another folder): the saver writes the list a moment later.
    void list_changed() { changed_.notify_one(); }
    // The saver's side: true once a change was told (also one told before the wait); false when
    // `stop` fired.
    asio::awaitable<bool> next_change(std::stop_token stop = {}) { return changed_.notified(stop); }

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, SessionPtr> map_;
    Guarded<std::vector<SavedSession>> unrestored_;
    Notify changed_;
};

}  // namespace pivrad
