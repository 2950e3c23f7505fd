// How an agent takes its conversation up again when its session starts anew, at the restore of
// the saved sessions and at "session.restart" alike. One set of rules for both: a session may
// continue "the folder's latest conversation" only when no other live session of the same agent
// works in the same folder, and an opencode conversation that another session holds is never
// handed out again.
//
// The rules are pure functions of what the other sessions hold. `prepare_restart` runs in the
// request's task and the opencode discovery on the blocking pool; `holders_of` takes the table's
// read lock for one walk and each session's own locks.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "host/env.hpp"
#include "session/session_table.hpp"
#include "wire/records.hpp"

namespace pivrad {

// What another session holds that the rules look at.
struct ResumeHolder {
    Resume resume;
    std::string cwd;   // the folder it was asked to start in, compared byte for byte
    bool live = true;  // not exited
};

// The holders among the sessions of `table` but `id` (those that can be resumed), in table order.
std::vector<ResumeHolder> holders_of(const SessionTable& table, const std::string& id);

// The holders among the saved sessions but the one at `index`; all count as live, since all are
// about to start.
std::vector<ResumeHolder> holders_of(const std::vector<SavedSession>& saved, std::size_t index);

// True when a session of `kind` in `cwd` may continue the folder's latest conversation: no live
// holder of that agent works in that folder.
bool may_take_latest(const std::vector<ResumeHolder>& others, Resume::Kind kind,
                     const std::string& cwd);

// The opencode conversation ids that `holders` hold, whatever their status.
std::set<std::string> opencode_ids_in_use(const std::vector<ResumeHolder>& holders);

// The parameters that restart `old` (its `restart_spec`: `params` and `resume`), with the
// arguments that continue its conversation. An opencode record without a conversation id gets
// the one that discovery finds, written into `resume`.
asio::awaitable<CreateSessionParams> prepare_restart(const SessionTable& table,
                                                     const Env& login_env, const Session& old,
                                                     const CreateSessionParams& params,
                                                     std::optional<Resume>& resume);

}  // namespace pivrad
