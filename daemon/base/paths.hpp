// The two per-user path rules shared by the whole daemon: the state directory that holds the
// default control socket, the log file and the upload store, and the default control-socket path.
//
// Both are pure reads of the environment (and of the password database for the home directory);
// neither creates anything: each caller creates the folders it needs. Safe on any thread, but the
// environment must not be changed concurrently (the daemon never changes its own environment).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pivrad {

// The per-user state directory: "pivra" joined to the first usable base of XDG_RUNTIME_DIR,
// XDG_STATE_HOME (each only when absolute), the home directory's ".local/state", and finally
// TMPDIR (taken as it is, even empty) or "/tmp".
std::filesystem::path state_dir();

// Where `state_dir` reads from: environment variables (none when unset) and the home directory
// that the password database records for this user (none when missing or empty). Lets the rule be
// checked against a home-less user.
struct PathSources {
    std::function<std::optional<std::string>(const char* name)> env;
    std::function<std::optional<std::string>()> password_home;
};

// The process's own environment and password database.
PathSources process_path_sources();

std::filesystem::path state_dir(const PathSources& sources);

// The control-socket path used when no `--socket` is given: PIVRA_SOCKET taken as raw bytes when
// set (an empty value included), otherwise "pivrad.sock" in the state directory.
std::string default_socket_path();

}  // namespace pivrad
