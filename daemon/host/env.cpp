/*
 * Builds the environment that sessions run with. base_login_env keeps a fixed set of inherited
 * variables from the daemon's own environment, sets PATH to base_path and makes sure SHELL is set.
 * capture_login_env runs that shell as an interactive login shell and falls back to a
 * non-interactive one when the first try fails or captures no PATH. It then merges what was
 * captured over the base, dropping the names that describe the capturing shell, and sets the
 * terminal and session variables last. LoginEnvSources carries the inputs (environment entries,
 * passwd shell, warning sink and time limit), so tests can supply their own.
 */
#include "host/env.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <cstring>

#include "base/unicode.hpp"

extern char** environ;

namespace pivrad {
namespace {

// Besides these names, every variable starting with LC_ is inherited as well (is_inherited_var).
constexpr std::array<std::string_view, 8> inherited_names = {
    "HOME",   "USER",    "LANG",          "SHELL",
    "TMPDIR", "LOGNAME", "SSH_AUTH_SOCK", "__CF_USER_TEXT_ENCODING"};
// Names that describe the capturing shell itself, not the user's setup.
constexpr std::array<std::string_view, 5> dropped_names = {"_", "PWD", "OLDPWD", "SHLVL",
                                                           "TERM_SESSION_ID"};

template <size_t N>
bool is_one_of(std::string_view s, const std::array<std::string_view, N>& set) {
    for (std::string_view item : set) {
        if (item == s)
            return true;
    }
    return false;
}

// The NUL-separated pieces of `output` (the piece after the last NUL included, even when empty).
std::vector<std::string_view> split_at_nul(std::string_view output) {
    std::vector<std::string_view> pieces;
    while (true) {
        size_t nul = output.find('\0');
        // substr with npos takes the rest, so the last piece is pushed before the loop ends; e.g.
        // "a\0b\0" yields "a", "b" and "".
        pieces.push_back(output.substr(0, nul));
        if (nul == std::string_view::npos)
            return pieces;
        output.remove_prefix(nul + 1);
    }
}

void warn_to_log(const std::string& line) {
    spdlog::warn("{}", line);
}

}  // namespace

bool is_inherited_var(std::string_view name) {
    return name.starts_with("LC_") || is_one_of(name, inherited_names);
}

std::optional<std::pair<std::string, std::string>> split_env_pair(std::string_view entry) {
    // The split is at the first '=', so a value may itself hold '='; e.g. "A=b=c" gives "A" and
    // "b=c".
    std::string text = utf8_lossy(entry);
    size_t eq = text.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return std::pair(text.substr(0, eq), text.substr(eq + 1));
}

std::optional<std::string> passwd_shell() {
    auto entry = passwd_entry();
    // An empty field would only make both tries fail to start; the fallback shell is as good.
    if (!entry || entry->shell.empty() || !is_valid_utf8(entry->shell))
        return std::nullopt;
    return std::move(entry->shell);
}

Env parse_login_shell_output(std::string_view output) {
    std::vector<std::string_view> pieces = split_at_nul(output);
    Env env;
    bool after_marker = false;
    for (std::string_view piece : pieces) {
        if (!after_marker) {
            // Pieces up to and including the marker are skipped, which drops any output printed
            // before it; without a marker the result is empty.
            after_marker = piece == env_capture_marker;
            continue;
        }
        // Pieces without '=' are skipped, and a repeated name keeps its last value.
        if (auto pair = split_env_pair(piece))
            env.insert_or_assign(pair->first, pair->second);
    }
    return env;
}

LoginEnvSources process_env_sources() {
    LoginEnvSources sources;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        sources.own_env.emplace_back(*entry);
    }
    sources.passwd_shell = [] { return passwd_shell(); };
    sources.warn = warn_to_log;
    return sources;
}

Env base_login_env(const LoginEnvSources& sources) {
    Env base;
    for (std::string_view entry : sources.own_env) {
        size_t eq = entry.find('=');
        // Entries without '=', or that are not valid UTF-8, are skipped whole rather than
        // repaired.
        if (eq == std::string_view::npos || !is_valid_utf8(entry))
            continue;
        std::string_view name = entry.substr(0, eq);
        if (is_inherited_var(name))
            base.insert_or_assign(std::string(name), entry.substr(eq + 1));
    }
    // PATH is always replaced by base_path, whatever the daemon inherited, so the lookup of the
    // shell and the shell itself start from the same PATH.
    base.insert_or_assign("PATH", std::string(base_path));
    // An inherited SHELL wins; only without one do the passwd shell and then fallback_shell apply,
    // so base.at("SHELL") in capture_login_env always finds a value.
    if (!base.contains("SHELL")) {
        std::optional<std::string> shell;
        if (sources.passwd_shell)
            shell = sources.passwd_shell();
        base.emplace("SHELL", shell.value_or(std::string(fallback_shell)));
    }
    return base;
}

Env merge_login_env(Env base, const Env& captured, std::string_view socket_path) {
    for (const auto& [name, value] : captured) {
        if (!is_one_of(name, dropped_names))
            base.insert_or_assign(name, value);
    }
    // These are set after the merge, so values captured from the profile cannot override them.
    base.insert_or_assign("TERM", "xterm-256color");
    base.insert_or_assign("COLORTERM", "truecolor");
    base.insert_or_assign("TERM_PROGRAM", "Pivra");
    base.insert_or_assign("TERM_PROGRAM_VERSION", PIVRAD_VERSION);
    base.insert_or_assign("PIVRA", "1");
    base.insert_or_assign("PIVRA_SOCKET", utf8_lossy(socket_path));
    return base;
}

Env capture_login_env(std::string_view socket_path, const LoginEnvSources& sources) {
    auto warn = [&](const std::string& line) {
        if (sources.warn)
            sources.warn(line);
    };
    Env base = base_login_env(sources);
    const std::string shell = base.at("SHELL");
    Env captured;
    Result<Env> first = run_login_shell(shell, {"-i", "-l"}, base, sources.time_limit);
    // A successful run that captured no PATH counts as no capture and leads to the second try,
    // which drops -i.
    if (first.ok() && first->contains("PATH")) {
        captured = std::move(first).value();
    } else {
        if (first.ok()) {
            warn("interactive login shell printed no environment; retrying non-interactive");
        } else {
            warn("interactive login shell failed (" + first.error().full_text() +
                 "); retrying non-interactive");
        }
        Result<Env> second = run_login_shell(shell, {"-l"}, base, sources.time_limit);
        if (second.ok()) {
            captured = std::move(second).value();
        } else {
            warn("could not capture login shell environment: " + second.error().full_text());
        }
    }
    // When both tries fail, captured stays empty and the result is the base plus the fixed
    // variables.
    return merge_login_env(std::move(base), captured, socket_path);
}

Env capture_login_env(std::string_view socket_path) {
    return capture_login_env(socket_path, process_env_sources());
}

}  // namespace pivrad
