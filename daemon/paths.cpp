/*
 * Works out where the daemon keeps its state and its socket. state_dir takes the first usable base
 * from XDG_RUNTIME_DIR, then XDG_STATE_HOME (each only when absolute), then ~/.local/state, then
 * TMPDIR or /tmp, and appends "pivra". The home folder comes from HOME, or else from the password
 * database. default_socket_path returns PIVRA_SOCKET when it is set, and otherwise pivrad.sock in
 * the state folder.
 */
#include "paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace pivrad {
namespace {

// An XDG base counts only when it is an absolute path; relative values are ignored by the
// XDG rules because they would make the location depend on the current folder.
std::optional<std::string> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> password_db_home() {
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    // The buffer starts at the sysconf hint, or 16 KiB without one, and doubles on each ERANGE
    // while it is below 1 MiB. For example, 16384 grows through 32768 and so on up to 1048576,
    // where it stops.
    std::vector<char> buf(hint > 0 ? static_cast<size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == ERANGE &&
           buf.size() < (size_t{1} << 20)) {
        buf.resize(buf.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

std::optional<std::string> home_dir() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the password database is asked instead.
    if (home != nullptr && home[0] != '\0')
        return std::string(home);
    return password_db_home();
}

std::filesystem::path state_base() {
    if (auto runtime = absolute_env("XDG_RUNTIME_DIR"))
        return *runtime;
    if (auto state = absolute_env("XDG_STATE_HOME"))
        return *state;
    if (auto home = home_dir())
        return std::filesystem::path(*home) / ".local/state";
    const char* tmp = std::getenv("TMPDIR");
    // The last fallback, used when no home folder is known.
    return tmp != nullptr ? std::filesystem::path(tmp) : std::filesystem::path("/tmp");
}

}  // namespace

std::filesystem::path state_dir() {
    return state_base() / "pivra";
}

std::string default_socket_path() {
    if (const char* socket = std::getenv("PIVRA_SOCKET"))
        return socket;
    return (state_dir() / "pivrad.sock").string();
}

}  // namespace pivrad
