/*
 * Runs the host diagnostics and prints them. doctor_report builds three checks in a fixed order:
 * the agent's program on the session PATH, its credentials file under the home folder, and whether
 * logind would end the daemon at logout. The logout check reads /proc/self/cgroup first and
 * consults the logind configuration only when the process sits in a login's session scope. The
 * configuration files are gathered in reading order and parsed so that the last KillUserProcesses
 * setting wins. run_doctor captures the login environment through run_blocking, then encodes the
 * report and writes it to standard output.
 */
#include "host/doctor.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "async/blocking_pool.hpp"
#include "base/fd_io.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"

namespace pivrad {

namespace {

constexpr const char* kLogoutTitle = "Sessions keep running after you disconnect";

// Lowers only A to Z and leaves every other byte as it is, which is enough for the ASCII words
// compared in parse_kill_user_processes.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Calls `f(line)` for each line of `text`, a carriage return before the line feed removed.
template <class F>
void for_each_line(std::string_view text, F&& f) {
    // A trailing newline adds no empty last line, because the loop stops once start passes the
    // end; empty lines in the middle are still passed to f, and an empty text calls f never.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        f(line);
        start = end + 1;
    }
}

// read_existing_files already drops missing, unreadable and non-UTF-8 files, so each of those
// cases gives an empty string here.
std::string read_or_empty(const std::string& path) {
    auto texts = read_existing_files({path});
    return texts.empty() ? std::string() : std::move(texts.front());
}

// The .conf files of `folder`, by name in byte order; none when it cannot be read.
std::vector<std::string> conf_files(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder, or a failure partway through
    // the listing, from throwing; the loop simply stops.
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().native();
        std::error_code sec;
        // An entry whose type cannot be read counts as not regular and is skipped.
        if (name.ends_with(".conf") && std::filesystem::is_regular_file(it->path(), sec))
            names.push_back(std::move(name));
    }
    // The directory listing comes in no set order, so sorting gives a stable order; comparing
    // std::string values gives byte order.
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const auto& name : names)
        paths.push_back(folder + "/" + name);
    return paths;
}

}  // namespace

std::vector<std::string> logind_config_paths(const std::string& root) {
    // The main file comes first and the drop-in folders follow, so the last-wins parse lets
    // drop-ins override it.
    std::vector<std::string> paths{root + "/etc/systemd/logind.conf"};
    for (const char* folder :
         {"/usr/lib/systemd/logind.conf.d", "/usr/local/lib/systemd/logind.conf.d",
          "/etc/systemd/logind.conf.d"}) {
        auto files = conf_files(root + folder);
        paths.insert(paths.end(), files.begin(), files.end());
    }
    return paths;
}

std::vector<std::string> read_existing_files(const std::vector<std::string>& paths) {
    std::vector<std::string> texts;
    for (const auto& path : paths) {
        auto bytes = read_file(path);
        if (bytes && is_valid_utf8(*bytes))
            texts.push_back(std::move(*bytes));
    }
    return texts;
}

DoctorCheck check_claude_path(const Env& env) {
    DoctorCheck check{"claude-path", "Claude Code on PATH", CheckStatus::Ok, "", std::nullopt};
    if (auto found = find_on_path(env, "claude")) {
        check.detail = *found;
        return check;
    }
    check.status = CheckStatus::Warn;
    check.detail = "`claude` not found in the session PATH";
    check.fix = "Install Claude Code or add its directory to PATH in your shell profile.";
    return check;
}

DoctorCheck check_claude_credentials() {
    // Without a home folder the path becomes the relative ".claude/.credentials.json", which is
    // looked up from the working folder.
    std::filesystem::path home = home_dir().value_or("");
    std::string path = (home / ".claude/.credentials.json").string();
    DoctorCheck check{"claude-credentials", "Claude Code credentials file", CheckStatus::Ok, path,
                      std::nullopt};
    struct stat st {};
    // Only existence is tested: a successful stat on any kind of file counts as Ok, and any stat
    // error counts as missing.
    if (::stat(path.c_str(), &st) == 0)
        return check;
    check.status = CheckStatus::Warn;
    check.detail = path + " missing";
    check.fix = "Run `claude` on this host and complete /login once.";
    return check;
}

bool in_login_scope(std::string_view cgroup) {
    bool found = false;
    for_each_line(cgroup, [&](std::string_view line) {
        // Each cgroup line reads hierarchy-id:controllers:path, so the text after the last colon
        // is the path; a line without a colon is taken whole.
        std::size_t colon = line.rfind(':');
        std::string_view path = colon == std::string_view::npos ? line : line.substr(colon + 1);
        std::size_t start = 0;
        // Walks the path's pieces between slashes; e.g. "/user.slice/session-3.scope" gives "",
        // "user.slice" and "session-3.scope", and the last one matches.
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            std::size_t end = slash == std::string_view::npos ? path.size() : slash;
            std::string_view piece = path.substr(start, end - start);
            if (piece.starts_with("session-") && piece.ends_with(".scope"))
                found = true;
            if (slash == std::string_view::npos)
                break;
            start = slash + 1;
        }
    });
    return found;
}

bool parse_kill_user_processes(const std::vector<std::string>& texts) {
    bool kill = false;
    for (const std::string& text : texts) {
        // The section state resets for each file, so a [Login] header in one file does not carry
        // into the next.
        bool in_login = false;
        for_each_line(text, [&](std::string_view raw) {
            std::string_view line = trim_white_space(raw);
            if (line.starts_with('[')) {
                // Any other section header turns matching off until the next [Login].
                in_login = line == "[Login]";
                return;
            }
            std::size_t eq = line.find('=');
            if (!in_login || eq == std::string_view::npos)
                return;
            if (trim_white_space(line.substr(0, eq)) != "KillUserProcesses")
                return;
            std::string value = ascii_lower(trim_white_space(line.substr(eq + 1)));
            // Each matching line overwrites `kill`, so the last one over all texts decides; any
            // other value, e.g. "no" or "0", sets it back to false.
            kill = value == "1" || value == "on" || value == "yes" || value == "true";
        });
    }
    return kill;
}

DoctorCheck survives_logout_check(std::string_view cgroup, const std::vector<std::string>& texts) {
    DoctorCheck check{"survives-logout", kLogoutTitle, CheckStatus::Ok,
                      "The background service runs outside your login.", std::nullopt};
    // Outside a login's scope the logind setting cannot end the service, so the configuration
    // texts are not consulted.
    if (!in_login_scope(cgroup))
        return check;
    if (!parse_kill_user_processes(texts)) {
        check.detail =
            "The background service runs in your login, and logind keeps its processes at "
            "logout.";
        return check;
    }
    check.status = CheckStatus::Fail;
    check.detail =
        "logind ends every process of a login when it ends (KillUserProcesses=yes), and the "
        "background service runs in your SSH login. Sessions stop when you disconnect.";
    check.fix =
        "Run `loginctl enable-linger` on this server (with sudo if it asks), then restart "
        "Pivra's background service. It then runs outside your login.";
    return check;
}

DoctorCheck check_survives_logout() {
    std::string cgroup = read_or_empty("/proc/self/cgroup");
    // The configuration files are read only when the cgroup test makes them matter; an unreadable
    // cgroup file reads as empty and counts as outside a login.
    if (!in_login_scope(cgroup))
        return survives_logout_check(cgroup, {});
    return survives_logout_check(cgroup, read_existing_files(logind_config_paths()));
}

DoctorReport doctor_report(const Env& env) {
    return DoctorReport{
        {check_claude_path(env), check_claude_credentials(), check_survives_logout()}};
}

asio::awaitable<Status> run_doctor(const std::string& socket_path) {
    // The capture starts the user's login shell, so it goes through run_blocking instead of
    // holding this coroutine's thread; the lambda keeps its own copy of the path.
    auto capture = [socket = socket_path] { return capture_login_env(socket); };
    auto env = co_await run_blocking(std::move(capture));
    if (!env)
        co_return std::move(env).error();
    std::string text = encode_doctor_report(doctor_report(*env)) + "\n";
    // A short write or a failed flush both fail the run, with errno as the cause.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        co_return Error::from_errno(errno).context("failed to write the report");
    co_return Status{};
}

}  // namespace pivrad
