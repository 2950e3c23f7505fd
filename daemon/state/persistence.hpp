// Sessions that outlive the daemon: the restore of saved sessions at start, the background savers
// (the session list about one second after a change, the output logs of shell sessions every 60
// seconds) and the final save on SIGTERM or "daemon.shutdown".
//
// Writes of one state file are serialised by the locks of `SessionStore`: a save takes its
// snapshot and writes it while holding the file's lock, so overlapping savers (debounced, periodic,
// shutdown, SIGTERM) never share the temporary file and an older snapshot never replaces a newer
// one. The synchronous functions block on file work: run them on the blocking pool, except where a
// caller accepts to hold its thread (the "daemon.shutdown" handler).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "base/guarded.hpp"
#include "host/env.hpp"
#include "session/session_table.hpp"

namespace pivrad {

// The sessions of a daemon with what keeps them across its restarts.
struct SessionStore {
    SessionTable sessions;
    // The environment every session starts in (host/env.hpp), captured at start and again when a
    // session's program is not found in it.
    Guarded<Env> login_env;
    std::string sessions_file;
    std::string history_dir;
    // Set before the final save; the savers write nothing more.
    std::atomic<bool> shutting_down{false};
    // One writer at a time per state file, so an older snapshot never lands after a newer one.
    std::mutex sessions_file_mutex;
    std::mutex history_mutex;
};

// Starts every saved session again; runs once, before any client is served and before the
// savers exist. A session list that cannot be read is moved aside (state_files.hpp
// `set_aside_path`) so the first save cannot destroy it; a session whose program cannot be
// started is logged and kept for later saves.
asio::awaitable<void> restore_sessions(std::shared_ptr<SessionStore> store);

// Starts the session-list saver, the periodic output-log saver and the SIGTERM handler on `ex`, in
// that order. They run until the process ends.
void start_savers(const asio::any_io_executor& ex, std::shared_ptr<SessionStore> store);

// Every output log, then the session list, now; failures are logged. Does not look at
// `shutting_down` (callers set it first).
void save_all_sessions(SessionStore& store);

// Writes the output logs of live shell sessions whose output changed and deletes every other log
// (those of kept unrestored sessions stay). True when a session's working folder changed (the
// session list should then be saved).
bool save_output_logs(SessionStore& store);

// The records to save, oldest first: every live session's, then the kept records of sessions that
// could not be restored (unless a live session has taken their id).
std::vector<SavedSession> session_list_snapshot(SessionStore& store);

// Takes the snapshot and writes the session list under the file's lock.
Status save_session_list(SessionStore& store);

// The blocking body of `restore_sessions`.
void restore_saved_sessions(SessionStore& store);

}  // namespace pivrad
