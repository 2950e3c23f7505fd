// Both starts go through the daemon's one way of starting programs (child_run.hpp), with the
// daemon's own environment and folder and every standard stream on /dev/null.
#include "host/launch.hpp"

#include <cerrno>

#include "proc/child_run.hpp"

namespace pivrad {

LimitedRun run_with_limit(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (argv.empty())
        return {};
    ChildSpec spec;
    spec.program = argv.at(0);
    spec.argv = argv;
    Result<pid_t> pid = start_child(spec);
    if (!pid)
        return {};
    ChildProcess child(*pid, ChildGroup::same);
    if (!child.wait_until(deadline)) {
        child.kill();
        return {RunOutcome::timed_out, -1};
    }
    std::optional<int> status = child.wait_status();
    return {RunOutcome::exited, status ? exit_code_of(*status) : -1};
}

Status spawn_released(const std::vector<std::string>& argv, const std::string& what) {
    if (argv.empty())
        return Error::from_errno(ENOENT).context("failed to spawn " + what);
    ChildSpec spec;
    spec.program = argv.at(0);
    spec.argv = argv;
    return start_released(spec, "failed to spawn " + what);
}

}  // namespace pivrad
