// Git for the daemon: the one runner through which every git process starts, and the lookups
// that read repository files only (no process).
//
// `git_command` and `run_git` block until git ends: call them from the blocking pool, with the
// login environment, which becomes git's whole environment. `current_branch` and `worktree_info`
// read a few small files and run wherever they are called (the status poller calls
// `current_branch` for every session every few seconds).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "host/env.hpp"
#include "proc/child_run.hpp"
#include "wire/records.hpp"

namespace pivrad {

// The branch checked out at `path` (searching parent folders for ".git"), a detached head as the
// first 7 characters of its hash, or nothing outside a repository.
std::optional<std::string> current_branch(const std::string& path);

// The folder that holds the ".git" entry found from `path` upward (as `current_branch` finds it),
// as the system resolves it (symbolic links followed); nothing outside a repository. The top
// folder git itself reports, unless the environment or the configuration moves the work tree.
std::optional<std::string> repository_holder(const std::string& path);

// The linked worktree that holds `path`: its root and the main checkout; nothing in a main
// checkout, a submodule or outside a repository.
std::optional<WorktreeInfo> worktree_info(const std::string& path);

// Runs `git -c core.quotePath=false --no-optional-locks <args>` in `dir` with exactly `env` plus
// GIT_TERMINAL_PROMPT=0 (git found on that environment's PATH), standard input on /dev/null.
// The exit status is not looked at. Fails with "<dir> doesn't exist." when `dir` is not a folder,
// and with "git isn't installed on this host" (the system's error as the cause) when git cannot
// be started. `started`, when given, receives a signaller of git as soon as it runs.
Result<ChildOutput> git_command(const Env& env, const std::string& dir,
                                const std::vector<std::string>& args,
                                const std::function<void(const ChildSignaller&)>& started = {});

// `git_command`, answering standard output as text (invalid UTF-8 replaced, untrimmed) on exit
// status 0. Otherwise fails with git's standard error, trimmed and without a leading "fatal: ",
// or "git <args[0]> failed" when nothing is left. `args` must not be empty.
Result<std::string> run_git(const Env& env, const std::string& dir,
                            const std::vector<std::string>& args);

// `run_git` with its output trimmed at both ends (Unicode white space).
Result<std::string> run_git_trimmed(const Env& env, const std::string& dir,
                                    const std::vector<std::string>& args);

// The failure message `run_git` builds from a failed run's standard error.
std::string git_failure_message(std::string_view stderr_bytes, const std::string& subcommand);

}  // namespace pivrad
