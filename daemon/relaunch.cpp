/*
 * Builds the restart parameters: the relaunch spec unchanged when there is no resume, otherwise
 * what `resume_args` makes of the resume and that spec.
 */
#include "relaunch.hpp"

#include "resume.hpp"

namespace pivrad {

asio::awaitable<CreateSessionParams> prepare_relaunch(ServerState& /*state*/, const Session& /*old*/,
                                                      const CreateSessionParams& params,
                                                      std::optional<Resume>& resume) {
    if (!resume) co_return params;
    co_return resume_args(*resume, params, true);
}

}  // namespace pivrad
