// How a session's agent is resumed after a relaunch. This build knows the login shell, whose
// relaunch is a plain start again; agent conversations are not resumed yet.
#pragma once

#include <optional>

#include "records.hpp"

namespace pivrad {

// The resume record of a new session, or nothing when its program cannot be resumed.
std::optional<Resume> resume_for_command(const CreateSessionParams& params);

// The arguments to launch with: the request's own, plus the agent's session-id option where the
// record carries one.
std::vector<std::string> add_session_id_arg(const Resume& resume, const CreateSessionParams& params);

// The parameters that start the agent so it resumes its conversation.
CreateSessionParams resume_args(const Resume& resume, const CreateSessionParams& params, bool latest_allowed);

}  // namespace pivrad
