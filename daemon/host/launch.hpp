// Starting the outside programs of a daemon start: a service-manager tool that is waited for
// within a time limit, and the daemon itself, released at once into a session of its own.
//
// Both functions block their caller (the bridge calls them on the blocking pool, `pivra` on its
// only thread). Every program gets all three standard streams on /dev/null, every signal at its
// default, an empty signal mask and no descriptor of ours, and inherits our environment and
// working folder. No child of ours outlives a call: the waited-for tool is reaped (killed first
// when its time runs out; one that the kernel holds on to for more than a second after the kill
// is left to a background reaper rather than holding the caller) and the released program is a
// grandchild whose parent is reaped at once, so it never lingers as our zombie.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/error.hpp"

namespace pivrad {

enum class RunOutcome { exited, timed_out, not_started };

struct LimitedRun {
    RunOutcome outcome = RunOutcome::not_started;
    int exit_status = -1;  // when `exited`: the status, or 128 + the signal that ended it
};

// Runs `argv` (argv[0] an absolute path) and waits for it for at most `limit`; at the limit it is
// killed with SIGKILL and reaped (`ChildProcess::kill`).
LimitedRun run_with_limit(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

// Starts `argv` (argv[0] an absolute path) in a new session without waiting for it. Fails with
// the system's error when the new session cannot be made, and with "failed to spawn " + `what`
// with the system's error as its cause when the program cannot be started.
Status spawn_released(const std::vector<std::string>& argv, const std::string& what);

}  // namespace pivrad
