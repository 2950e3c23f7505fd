/*
 * Finds programs on a PATH taken from an environment map, expands "~", reads the clock, makes and
 * checks session ids, and names threads. PATH lookup splits the PATH value at colons, joins each
 * non-empty entry with the program, anchors relative entries at a base folder, and returns the
 * first regular file with an execute bit. The home folder comes from HOME, then from the password
 * database. A session id is the leading 8 hexadecimal digits of a random UUID's text, the form
 * `is_session_id` accepts.
 */
#include "process_util.hpp"

#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace pivrad {
namespace {

std::string join_path(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // An empty dir gives just the name; "/usr/bin" and "/usr/bin/" both give "/usr/bin/ls".
    if (!out.empty() && out.back() != '/')
        out += '/';
    out += name;
    return out;
}

bool is_executable_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // stat follows symbolic links, and any one of the three execute bits is enough, whoever owns
    // the file.
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::optional<std::string> password_db_home() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when there is no fixed bound; 16384 bytes is then only a first size.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // ERANGE means the buffer was too small, so it doubles and retries; any other outcome ends the
    // loop.
    while (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == ERANGE) {
        buf.resize(buf.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::string> find_on_path_from(const EnvMap& env, std::string_view program,
                                             std::string_view base_dir) {
    if (program.find('/') != std::string_view::npos)
        return std::string(program);
    auto path = env.find("PATH");
    if (path == env.end())
        return std::nullopt;
    std::string_view rest = path->second;
    while (true) {
        // "a::b" yields "a", "", "b", and the empty middle entry is skipped below.
        size_t colon = rest.find(':');
        std::string_view part = rest.substr(0, colon);
        if (!part.empty()) {
            std::string candidate = join_path(part, program);
            // Example: entry "bin" with base_dir "/home/u" checks "/home/u/bin/prog".
            if (part.front() != '/' && !base_dir.empty())
                candidate = join_path(base_dir, candidate);
            if (is_executable_file(candidate))
                return candidate;
        }
        // No colon left means this was the last entry.
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

std::optional<std::string> find_on_path(const EnvMap& env, std::string_view program) {
    return find_on_path_from(env, program, "");
}

Error not_on_path_error(std::string_view program) {
    return Error("`" + std::string(program) +
                 "` isn't on the PATH of your login shell; check that a new Terminal window "
                 "finds it");
}

std::optional<std::string> home_dir() {
    // getenv is only read here; the daemon never changes its own environment after start-up.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home);
    return password_db_home();
}

std::string expand_tilde(std::string_view path, const std::optional<std::string>& home) {
    if (!home)
        return std::string(path);
    if (path == "~")
        return *home;
    // substr(1) keeps the slash: "~/x" with home "/h" gives "/h/x".
    if (path.starts_with("~/"))
        return *home + std::string(path.substr(1));
    return std::string(path);
}

std::string expand_tilde(std::string_view path) {
    // Paths that come back unchanged anyway never trigger the HOME or password database lookup.
    if (path != "~" && !path.starts_with("~/"))
        return std::string(path);
    return expand_tilde(path, home_dir());
}

uint64_t unix_now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // A clock set before the epoch gives a negative count, clamped to 0.
    return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}

std::string new_session_id() {
    uuid_t uuid;
    ::uuid_generate_random(uuid);
    char text[37];
    ::uuid_unparse_lower(uuid, text);
    // The 36-character text (plus NUL) begins with 8 hexadecimal digits before its first hyphen.
    return std::string(text, 8);
}

bool is_session_id(std::string_view id) {
    return id.size() == 8 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void set_thread_name(std::string_view name) {
    constexpr size_t kMaxBytes = 15;  // Linux's limit, without the terminating NUL
    size_t cut = std::min(name.size(), kMaxBytes);
    // Back off over UTF-8 continuation bytes when the cut would split a character.
    if (cut < name.size()) {
        // Example: 14 ASCII bytes then a 2-byte character: cut 15 lands on its continuation byte
        // and backs off to 14, dropping the whole character.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string shortened(name.substr(0, cut));
    (void)::pthread_setname_np(::pthread_self(), shortened.c_str());
}

}  // namespace pivrad
