/*
 * Works out the daemon's per-user folders from a PathSources, so each rule can run against a
 * made-up environment. The overloads without arguments use the process's own getenv and password
 * home. state_base picks the first usable base, and state_dir and runtime_dir append "pivra" to
 * it. state_folder_of compares a socket path with the default socket path for the same sources.
 */
#include "base/paths.hpp"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/process_util.hpp"

namespace pivrad {
namespace {

// Copies the value at once. Unset gives nullopt, while set but empty gives an empty string.
std::optional<std::string> getenv_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

// An XDG base counts only when it is an absolute path; a relative one would make the location
// depend on the current folder.
std::optional<std::string> absolute_env(const PathSources& sources, const char* name) {
    auto value = sources.env(name);
    if (!value || !value->starts_with('/'))
        return std::nullopt;
    return value;
}

std::optional<std::string> home_dir(const PathSources& sources) {
    auto home = sources.env("HOME");
    // An empty HOME counts as unset and falls through to the password database.
    if (home && !home->empty())
        return home;
    return sources.password_home();
}

std::filesystem::path state_base(const PathSources& sources) {
    if (auto state = absolute_env(sources, "XDG_STATE_HOME"))
        return *state;
    if (auto home = home_dir(sources))
        return std::filesystem::path(*home) / ".local/state";
    // TMPDIR is used as given. An empty value gives an empty path, so the state directory becomes
    // the relative "pivra".
    auto tmp = sources.env("TMPDIR");
    return tmp ? std::filesystem::path(*tmp) : std::filesystem::path("/tmp");
}

}  // namespace

PathSources process_path_sources() {
    return {getenv_value, passwd_home};
}

std::filesystem::path state_dir(const PathSources& sources) {
    return state_base(sources) / "pivra";
}

std::filesystem::path state_dir() {
    return state_dir(process_path_sources());
}

std::filesystem::path runtime_dir(const PathSources& sources) {
    if (auto runtime = absolute_env(sources, "XDG_RUNTIME_DIR"))
        return std::filesystem::path(*runtime) / "pivra";
    return state_dir(sources);
}

std::filesystem::path runtime_dir() {
    return runtime_dir(process_path_sources());
}

std::string default_socket_path() {
    if (const char* socket = std::getenv("PIVRA_SOCKET"))
        return socket;
    return (runtime_dir() / "pivrad.sock").string();
}

std::filesystem::path state_folder_of(const std::string& socket_path, const PathSources& sources) {
    const std::filesystem::path socket(socket_path);
    // filesystem::path equality compares element by element, so "/r//pivra/pivrad.sock" equals
    // "/r/pivra/pivrad.sock" and counts as the default socket. Any other socket keeps its state
    // files in its own folder.
    if (socket == runtime_dir(sources) / "pivrad.sock")
        return state_dir(sources);
    return socket.parent_path();
}

}  // namespace pivrad
