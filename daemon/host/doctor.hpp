// The host diagnostics: is the main agent on the session PATH and logged in, and do sessions
// keep running after the user's SSH login ends. `doctor.run` answers the report; `pivrad doctor`
// prints it as JSON.
//
// The checks read a few files and look programs up; they never fail (problems become a status
// with its sentences) and run on the caller's thread. `run_doctor` is the root operation of the
// process's runtime (see runtime.hpp), started by `main` with the settled control-socket path.
#pragma once

#include <asio/awaitable.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

// `claude` on the PATH of the login environment `env`.
DoctorCheck check_claude_path(const Env& env);

// ".claude/.credentials.json" in the daemon's home folder.
DoctorCheck check_claude_credentials();

// Whether logind ends the daemon's processes when the user's login ends.
DoctorCheck check_survives_logout();
// The same from the text of "/proc/self/cgroup" and the logind configuration texts in reading
// order (tests).
DoctorCheck survives_logout_check(std::string_view cgroup, const std::vector<std::string>& texts);

// True when a line of the cgroup file places the process in a login's "session-*.scope".
bool in_login_scope(std::string_view cgroup);

// The last KillUserProcesses= of a [Login] section over `texts`; false without one.
bool parse_kill_user_processes(const std::vector<std::string>& texts);

// The logind configuration files in reading order: "/etc/systemd/logind.conf", then the .conf
// files of "/usr/lib/systemd/logind.conf.d", "/usr/local/lib/systemd/logind.conf.d" and
// "/etc/systemd/logind.conf.d", each folder's files by name in byte order, every path under `root`
// ("" is the real root). A folder that cannot be read adds nothing; the main file is listed
// whether or not it exists.
std::vector<std::string> logind_config_paths(const std::string& root = "");

// The texts of the files at `paths`, in order, leaving out files that are missing, unreadable or
// not valid UTF-8.
std::vector<std::string> read_existing_files(const std::vector<std::string>& paths);

// The three checks in report order.
DoctorReport doctor_report(const Env& env);

// Captures the login environment for `socket_path`, runs the checks and prints the report with
// a final newline on standard output. `socket_path` is borrowed from `main` and outlives the
// call; a failure's chain is reported by `main` on standard error.
asio::awaitable<Status> run_doctor(const std::string& socket_path);

}  // namespace pivrad
