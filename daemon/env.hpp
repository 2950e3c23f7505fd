// The login environment: the variables a user gets in a new terminal window.
//
// The daemon is often started with a minimal environment (by a service manager, or by a bridge
// that came in over ssh), yet agents must run with the PATH and settings that the user's
// profile scripts build. `capture_login_env` runs the user's login shell once per daemon
// process with a small, controlled environment, reads back the environment it prints and
// merges it over that small one. The resulting map is built once, then only read (by every
// session, git run and diagnostic), so it needs no lock.
//
// Threads: `run_login_shell` and `capture_login_env` block their caller until the shell ends or
// its time limit (10 seconds per try, two tries) runs out. Call them from a blocking pool or the
// start-up thread, never from an executor thread that serves clients. They start the shell with
// `run_child` (child_run.hpp), which reaps it by its pid, so they neither need nor disturb a
// SIGCHLD handler.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.hpp"

namespace pivrad {

// Variable name to value, ordered by name in byte order; one value per name.
using Env = std::map<std::string, std::string>;

// The shell prints a NUL, this marker and a NUL, then its environment as NUL-ended entries.
inline constexpr std::string_view env_capture_marker = "__PIVRA_ENV__";
inline constexpr std::string_view env_capture_command =
    "printf '\\0__PIVRA_ENV__\\0'; /usr/bin/env -0";
// The daemon's own PATH is never inherited; the shell starts with this one.
inline constexpr std::string_view base_path = "/usr/bin:/bin:/usr/sbin:/sbin";
inline constexpr std::string_view fallback_shell = "/bin/zsh";
inline constexpr std::chrono::milliseconds login_shell_time_limit{10'000};

// True for the daemon's own variables that the login shell (and a daemon that a bridge starts)
// inherits: HOME, USER, LANG, SHELL, TMPDIR, LOGNAME, SSH_AUTH_SOCK, __CF_USER_TEXT_ENCODING and
// every name that starts with "LC_". Case-sensitive.
bool is_inherited_var(std::string_view name);

// One captured entry split at its first "=" (the name may be empty, the value may hold "=" and
// line breaks); nothing when there is no "=". Invalid UTF-8 becomes U+FFFD.
std::optional<std::pair<std::string, std::string>> split_env_pair(std::string_view entry);

// The login shell of the real user from the password database; nothing when there is no entry,
// the field is empty, or it is not valid UTF-8.
std::optional<std::string> passwd_shell();

// What one try captured from the shell's standard output: the entries after the first piece
// that is exactly the marker (the profile's own chatter before it is ignored); the last of a
// repeated name wins. Empty when the marker is missing.
Env parse_login_shell_output(std::string_view output);

// One try: runs `shell` (looked up on the base map's PATH when it has no slash) with `flags`,
// "-c" and the capture command, with exactly `base` as its environment and standard input on
// /dev/null. The try ends when the shell exits, also while a job it left running still holds its
// output. The shell runs in a session of its own; at the time limit the whole session is killed
// and the try fails with "login shell timed out". A shell that cannot be started fails
// with "failed to run <shell>" and the system's error as the cause; more than 64 MiB of output
// fails with "login shell printed too much output". The exit status is ignored. A killed shell
// that the kernel does not let go of within a second is reaped later by a detached thread.
Result<Env> run_login_shell(const std::string& shell, const std::vector<std::string>& flags,
                            const Env& base,
                            std::chrono::milliseconds time_limit = login_shell_time_limit);

// Where a capture takes the daemon's side of things from; tests replace each of them.
struct LoginEnvSources {
    // The daemon's own environment as "NAME=value" entries.
    std::vector<std::string> own_env;
    // Asked only when `own_env` has no SHELL.
    std::function<std::optional<std::string>()> passwd_shell;
    std::chrono::milliseconds time_limit = login_shell_time_limit;
    // Receives each warning line.
    std::function<void(const std::string&)> warn;
};

// The process's own environment, the password database, the 10-second limit, and warnings to
// the daemon's log.
LoginEnvSources process_env_sources();

// The small environment the shell starts with: the inherited variables (entries that are not
// valid UTF-8 are left out), the base PATH, and SHELL (from the password database, else
// "/bin/zsh", when not inherited).
Env base_login_env(const LoginEnvSources& sources);

// `base` with the captured entries merged over it (less "_", PWD, OLDPWD, SHLVL and
// TERM_SESSION_ID), then TERM, COLORTERM, TERM_PROGRAM, TERM_PROGRAM_VERSION, PIVRA and
// PIVRA_SOCKET set over everything.
Env merge_login_env(Env base, const Env& captured, std::string_view socket_path);

// The login environment for sessions of the daemon listening on `socket_path` (bytes; invalid
// UTF-8 becomes U+FFFD in PIVRA_SOCKET). Never fails: each failure is one warning and a smaller
// result, at worst the base environment with the variables set last. Blocks for at most two
// tries plus process start-up.
Env capture_login_env(std::string_view socket_path, const LoginEnvSources& sources);
Env capture_login_env(std::string_view socket_path);

}  // namespace pivrad
