/*
 * Only a session started with no command gets a resume record, and every relaunch reuses the
 * request's own arguments and parameters unchanged.
 */
#include "resume.hpp"

namespace pivrad {

std::optional<Resume> resume_for_command(const CreateSessionParams& params) {
    // An empty command gets a Shell record with no second value; any other command gets no record.
    if (params.command.empty()) return Resume{Resume::Kind::Shell, std::nullopt};
    return std::nullopt;
}

std::vector<std::string> add_session_id_arg(const Resume& /*resume*/, const CreateSessionParams& params) {
    return params.args;
}

CreateSessionParams resume_args(const Resume& /*resume*/, const CreateSessionParams& params,
                                bool /*latest_allowed*/) {
    return params;
}

}  // namespace pivrad
