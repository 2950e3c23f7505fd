// One try of the login-shell capture: finding the shell and running it under a time limit and an
// output cap (child_run.hpp). Part of the env module (env.hpp).
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "child_run.hpp"
#include "env.hpp"

namespace pivrad {
namespace {

// A profile that floods its output must not exhaust the daemon's memory.
constexpr size_t max_output = 64u << 20;

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

// The shell's path: as given when it has a slash, else the first match on the base map's PATH.
std::optional<std::string> resolve_shell(const std::string& shell, const Env& base) {
    if (shell.find('/') != std::string::npos)
        return shell;
    auto path = base.find("PATH");
    if (shell.empty() || path == base.end())
        return std::nullopt;
    std::string_view dirs = path->second;
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty())
            continue;
        std::string candidate = std::string(dir) + "/" + shell;
        if (is_executable_file(candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

Result<Env> run_login_shell(const std::string& shell, const std::vector<std::string>& flags,
                            const Env& base, std::chrono::milliseconds time_limit) {
    std::optional<std::string> path = resolve_shell(shell, base);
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
    // Read to the pipe's end, also after the shell has gone: something the profile started may
    // still hold the output, and the time limit then ends the whole session with it.
    options.until = CollectUntil::output_end;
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
