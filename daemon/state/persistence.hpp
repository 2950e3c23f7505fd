// Sessions that outlive the daemon: the restore of saved sessions at start, the background savers
// (the session list about one second after a change, the output logs of shell sessions every 60
// seconds) and the final save on SIGTERM or "daemon.shutdown".
//
// Writes of one state file are serialised by the locks of `ServerState`: a save takes its snapshot
// and writes it while holding the file's lock, so overlapping savers (debounced, periodic,
// shutdown, SIGTERM) never share the temporary file and an older snapshot never replaces a newer
// one. The synchronous functions block on file work: run them on the blocking pool, except where
// a caller accepts to hold its thread (the "daemon.shutdown" handler).
#pragma once

#include <vector>

#include <asio/awaitable.hpp>

#include "server/server_state.hpp"

namespace pivrad {

// Starts every saved session again; runs once, before any client is served and before the
// savers exist. A session list that cannot be read is moved aside (history.hpp `set_aside_path`)
// so the first save cannot destroy it; a session whose program cannot be started is logged and
// kept for later saves.
asio::awaitable<void> restore_sessions(StatePtr state);

// Starts the session-list saver, the periodic output-log saver and the SIGTERM handler, in that
// order. They run until the process ends.
void start_savers(StatePtr state);

// Every output log, then the session list, now; failures are logged. Does not look at
// `shutting_down` (callers set it first).
void save_all_sessions(ServerState& state);

// Writes the output logs of live shell sessions whose output changed and deletes every other log
// (those of kept unrestored sessions stay).
// True when a session's working folder changed (the session list should then be saved).
bool save_output_logs(ServerState& state);

// The records to save, oldest first: every live session's, then the kept records of sessions that
// could not be restored (unless a live session has taken their id).
std::vector<SavedSession> session_list_snapshot(ServerState& state);

// Drops the kept record of a session that could not be restored, so the next save leaves it out;
// false when no such record is kept. Meant for "session.kill" of an id that is not in the table,
// which is the only way a client can name such a session.
bool forget_unrestored(ServerState& state, const std::string& id);

// Takes the snapshot and writes the session list under the file's lock.
Status save_session_list(ServerState& state);

// The blocking body of `restore_sessions`.
void restore_saved_sessions(ServerState& state);

}  // namespace pivrad
