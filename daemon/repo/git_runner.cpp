/*
 * Starts git through run_child with a fixed prefix of options and an environment copied from the
 * caller plus GIT_TERMINAL_PROMPT=0. A failed run's standard error is turned into a short message.
 * run_git and run_git_trimmed check success and trim output on top of git_command, which never
 * judges the exit status itself.
 */
#include <cerrno>

#include "base/path_compare.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "repo/folders.hpp"
#include "repo/git.hpp"

namespace pivrad {

Result<ChildOutput> git_command(const Env& env, const std::string& dir,
                                const std::vector<std::string>& args,
                                const std::function<void(const ChildSignaller&)>& started) {
    // Checked here rather than left to the start of git, which would blame git for the folder.
    if (!is_folder(dir))
        return missing_folder_error(dir);
    Env child_env = env;
    // Set on a copy, so the caller's environment is untouched, and it overrides any value already
    // there, so git never stops to ask a terminal for credentials.
    child_env.insert_or_assign("GIT_TERMINAL_PROMPT", std::string(1, '0'));
    std::vector<std::string> argv{"git", "-c", "core.quotePath=false", "--no-optional-locks"};
    argv.insert(argv.end(), args.begin(), args.end());
    // git is looked up on the PATH of the environment it will run with, not the daemon's own.
    auto program = find_on_path_from(child_env, "git", dir);
    if (!program)
        return Error::from_errno(ENOENT).context("git isn't installed on this host");
    ChildOptions options;
    options.program = std::move(*program);
    options.argv = std::move(argv);
    options.env = std::move(child_env);
    options.dir = dir;
    options.started = started;
    auto ran = run_child(options);
    if (!ran)
        return std::move(ran).error().context("could not start git");
    return ran;
}

std::string git_failure_message(std::string_view stderr_bytes, const std::string& subcommand) {
    std::string text = utf8_lossy(stderr_bytes);
    std::string_view message = trim_white_space(text);
    // "fatal: " alone has lost its blank to the trim.
    if (message.starts_with("fatal: ")) {
        message.remove_prefix(7);
    } else if (message == "fatal:") {
        message = {};
    }
    if (message.empty()) {
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the chained operator+.
        std::string failed = "git ";
        failed.append(subcommand).append(" failed");
        return failed;
    }
    return std::string(message);
}

Result<std::string> run_git(const Env& env, const std::string& dir,
                            const std::vector<std::string>& args) {
    auto ran = git_command(env, dir, args);
    if (!ran)
        return std::move(ran).error();
    // Success output is kept untrimmed so callers can parse layouts where white space matters; a
    // failure always becomes an Error, even when git printed nothing.
    if (ran->success())
        return utf8_lossy(ran->out);
    return Error(git_failure_message(ran->err, args.empty() ? std::string() : args.front()));
}

Result<std::string> run_git_trimmed(const Env& env, const std::string& dir,
                                    const std::vector<std::string>& args) {
    auto out = run_git(env, dir, args);
    // Failures pass through unchanged; only successful output is trimmed.
    if (!out)
        return out;
    return std::string(trim_white_space(*out));
}

}  // namespace pivrad
