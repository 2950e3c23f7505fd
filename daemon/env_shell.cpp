// One try of the login-shell capture: finding the shell and running it under a time limit and an
// output cap (child_run.hpp). Part of the env module (env.hpp).
#include <cerrno>
#include <optional>
#include <string>

#include "child_run.hpp"
#include "env.hpp"
#include "process_util.hpp"

namespace pivrad {
namespace {

// A profile that floods its output must not exhaust the daemon's memory.
constexpr size_t max_output = 64u << 20;

}  // namespace

Result<Env> run_login_shell(const std::string& shell, const std::vector<std::string>& flags,
                            const Env& base, std::chrono::milliseconds time_limit) {
    // Named without a slash, the shell is looked up on the base map's PATH.
    std::optional<std::string> path = find_on_path(base, shell);
    if (!path)
        return Error::from_errno(ENOENT).context("failed to run " + shell);

    ChildOptions options;
    options.program = *path;
    options.argv = {shell};
    options.argv.insert(options.argv.end(), flags.begin(), flags.end());
    options.argv.emplace_back("-c");
    options.argv.emplace_back(env_capture_command);
    options.env = base;
    // Its own session, so that the time limit also ends whatever the profile started.
    options.group = ChildGroup::own_session;
    options.err = OutputTo::drop;
    // The capture ends when the shell has printed the environment and exited: a job that the
    // profile left in the background may hold the output for good (the time limit ends the
    // whole session only when the shell itself does not finish).
    options.until = CollectUntil::exit;
    options.time_limit = time_limit;
    options.output_cap = max_output;
    options.name = "login shell";
    options.start_context = "failed to run " + shell;
    Result<ChildOutput> ran = run_child(options);
    if (!ran)
        return std::move(ran).error();
    return parse_login_shell_output(ran->out);
}

}  // namespace pivrad
