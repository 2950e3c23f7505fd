// The per-user path rules shared by the whole daemon: the state directory (the log file, the
// upload store and the state files of the default socket, all of which must outlive a reboot), the
// runtime directory that holds the default control socket, and the default control-socket path.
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

// The per-user state directory: "pivra" joined to the first usable base of XDG_STATE_HOME (only
// when absolute), the home directory's ".local/state", and finally TMPDIR (taken as it is, even
// empty) or "/tmp".
std::filesystem::path state_dir();

// The per-user folder of the default socket: "pivra" in XDG_RUNTIME_DIR (only when absolute),
// where sockets belong and which the system empties at logout; else the state directory.
std::filesystem::path runtime_dir();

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
std::filesystem::path runtime_dir(const PathSources& sources);

// The control-socket path used when no `--socket` is given: PIVRA_SOCKET taken as raw bytes when
// set (an empty value included), otherwise "pivrad.sock" in the runtime directory.
std::string default_socket_path();

// The folder of the state files of the daemon on `socket_path`: the state directory for the socket
// at the default place (PIVRA_SOCKET aside), else the socket's own folder.
std::filesystem::path state_folder_of(const std::string& socket_path,
                                      const PathSources& sources = process_path_sources());

}  // namespace pivrad
