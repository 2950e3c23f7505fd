// What "session.restart" starts: the parameters that resume the agent of an exited session, given
// what the other sessions of the table are doing (another live session of the same agent in the
// same folder rules out "continue the folder's latest conversation"; opencode conversations that
// other sessions hold are never handed out again).
//
// `prepare_relaunch` runs in the request's task; the opencode discovery runs on the blocking pool.
// The table steps take the table's read lock for one walk and each session's own locks.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "server/server_state.hpp"

namespace pivrad {

// What starts a session again, with its status now; only sessions with a resume record have one.
struct RelaunchEntry {
    CreateSessionParams params;
    Resume resume;
    SessionStatus status = SessionStatus::Starting;
};

std::optional<RelaunchEntry> relaunch_entry(const Session& s);

// The relaunch entries of every session of `table` but `session` (by id), in table order.
std::vector<RelaunchEntry> other_relaunch_entries(const SessionTable& table,
                                                  const Session& session);

// True when an entry that has not exited has a record of `kind` and parameters whose cwd is `dir`
// (byte for byte).
bool same_agent_in_dir(const std::vector<RelaunchEntry>& entries, Resume::Kind kind,
                       const std::string& dir);

// The opencode conversation ids that the entries' records hold, whatever their status.
std::set<std::string> opencode_ids_in_use(const std::vector<RelaunchEntry>& entries);

// The launch parameters for restarting `old` (its relaunch spec `params`, `resume`). An opencode
// record without a conversation id gets the one that discovery finds, written into `resume`.
asio::awaitable<CreateSessionParams> prepare_relaunch(ServerState& state, const Session& old,
                                                      const CreateSessionParams& params,
                                                      std::optional<Resume>& resume);

}  // namespace pivrad
