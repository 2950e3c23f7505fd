/*
 * Finds or starts this user's daemon on a control socket path. connect_or_start first calls
 * connect_own_daemon, which checks the socket file's owner, connects, and then checks the peer's
 * credentials; start_daemon runs only when nobody answers. Starting tries a transient systemd user
 * unit first, when a linger marker exists for the user and systemd-run is on PATH. It then falls
 * back to a direct detached spawn, and after each attempt it polls until the socket answers. The
 * rest are helpers: password lookups, the unit name, the setenv arguments taken from this
 * process's environment, and the executable path.
 */
#include "daemon_start.hpp"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "env.hpp"
#include "launch.hpp"
#include "log.hpp"
#include "process_util.hpp"
#include "unicode.hpp"

extern char** environ;

namespace pivrad {
namespace {

constexpr const char* kTarget = "pivrad::bridge";

// Copies every NAME=value string of this process's environment in its order; a null environ gives
// an empty list.
std::vector<std::string> own_environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

// The lookup sees only PATH, taken from this process, so systemd-run is searched for on our own
// PATH and nothing else of the environment is consulted.
std::optional<std::string> find_systemd_run() {
    EnvMap path_only;
    if (const char* path = std::getenv("PATH"))
        path_only["PATH"] = path;
    return find_on_path(path_only, "systemd-run");
}

}  // namespace

Result<UniqueFd> connect_control_socket(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero that the zeroed address supplies, so a path
    // exactly as long as sun_path is refused rather than cut short.
    if (path.size() >= sizeof addr.sun_path)
        return Error::from_errno(ENAMETOOLONG);
    std::memcpy(addr.sun_path, path.data(), path.size());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return Error::from_errno(errno);
    int rc = 0;
    // A connect interrupted by a signal is retried; every other failure, such as no listener or no
    // such file, is returned as the system's error.
    do {
        rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return Error::from_errno(errno);
    return fd;
}

std::string other_user(uid_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r reports ERANGE when the buffer is too small for the entry's strings; the buffer
    // then doubles, e.g. 16384 to 32768 bytes, and the lookup runs again.
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    const std::string id = "uid " + std::to_string(uid);
    // Without an entry, or without a name in it, the message still names the uid.
    if (found == nullptr || found->pw_name == nullptr)
        return "another user (" + id + ")";
    return "another user (" + utf8_lossy(found->pw_name) + ", " + id + ")";
}

Status check_socket_file(const std::string& path) {
    struct stat st {};
    // lstat judges a symbolic link by the link's own owner; any lstat failure, not only a missing
    // file, counts as nothing there.
    if (::lstat(path.c_str(), &st) != 0)
        return {};  // nothing there: whatever connects then is judged by its peer
    if (st.st_uid != ::geteuid())
        return Error("the socket " + path + " belongs to " + other_user(st.st_uid));
    return {};
}

Status check_socket_peer(int fd, const std::string& path) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // SO_PEERCRED gives the credentials of the process serving the socket; only its uid is
    // compared with our effective uid.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return Error::from_errno(errno).context("cannot tell who serves " + path);
    if (cred.uid != ::geteuid())
        return Error("the daemon on " + path + " runs as " + other_user(cred.uid));
    return {};
}

Result<std::optional<UniqueFd>> connect_own_daemon(const std::string& path) {
    if (Status own = check_socket_file(path); !own)
        return std::move(own).error();
    auto fd = connect_control_socket(path);
    // Any connect failure, whatever its errno, is reported as nobody answering, which lets the
    // caller go on to start a daemon.
    if (!fd)
        return std::optional<UniqueFd>();
    // The peer is checked right after connecting and before the descriptor is handed back, so no
    // request is written to a socket served by another user.
    if (Status own = check_socket_peer(fd->get(), path); !own)
        return std::move(own).error();
    return std::optional<UniqueFd>(std::move(*fd));
}

void sleep_pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

Result<UniqueFd> wait_for_socket(const std::string& path, std::chrono::milliseconds limit,
                                 const Pause& pause) {
    // Integer division: a limit of 5000 ms with 100 ms polls gives 50 attempts; a limit below 100
    // ms gives none and fails at once.
    const long attempts = static_cast<long>(limit / socket_poll_interval);
    for (long attempt = 0; attempt < attempts; ++attempt) {
        auto connected = connect_own_daemon(path);
        // An ownership error ends the wait at once; only "nobody answers" leads to another
        // attempt.
        if (!connected)
            return std::move(connected).error();
        if (*connected)
            return std::move(**connected);
        // A pause follows every failed attempt, including the last one before giving up.
        pause(socket_poll_interval);
    }
    return Error("daemon did not come up on " + path);
}

std::string unit_name(std::string_view socket_path) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : socket_path) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    char digits[8];
    // %06x pads to six digits, so low bits 0x0a1b2 become "00a1b2" and the name "pivrad-00a1b2";
    // the eight-byte buffer holds the six digits and the terminating zero.
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(hash & 0xffffff));
    return std::string("pivrad-") + digits;
}

std::string user_name() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getuid gives the real user, whereas the socket checks compare against the effective uid.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found == nullptr || found->pw_name == nullptr)
        return "";
    return utf8_lossy(found->pw_name);
}

bool has_linger(const std::string& folder, const std::string& user) {
    if (user.empty())
        return false;
    struct stat st {};
    // stat follows symbolic links; any failure, not only a missing marker, counts as no lingering.
    return ::stat((folder + "/" + user).c_str(), &st) == 0;
}

std::string linger_folder() {
    const char* override_folder = std::getenv(linger_folder_override);
    // An empty override is ignored and the system folder is used.
    if (override_folder != nullptr && *override_folder != '\0')
        return override_folder;
    return std::string(linger_folder_path);
}

std::vector<std::string> setenv_arguments(const std::vector<std::string>& entries) {
    // The map keeps one value per name, the last one given, and yields names in ascending byte
    // order: {"PIVRA_LOG=debug", "PIVRA_LOG=info"} gives only "--setenv=PIVRA_LOG=info".
    std::map<std::string, std::string> passed;
    for (const std::string& entry : entries) {
        // The name ends at the first '=', so "A=b=c" has the name A and the value "b=c"; entries
        // without '=' are skipped.
        size_t eq = entry.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = entry.substr(0, eq);
        std::string value = entry.substr(eq + 1);
        if (!is_valid_utf8(name) || !is_valid_utf8(value))
            continue;
        if (is_inherited_var(name) || name == "PIVRA_LOG")
            passed[name] = value;
    }
    std::vector<std::string> arguments;
    for (const auto& [name, value] : passed)
        arguments.push_back("--setenv=" + name + "=" + value);
    return arguments;
}

std::vector<std::string> systemd_run_command(const std::string& systemd_run,
                                             const std::string& daemon_exe,
                                             const std::string& socket_path,
                                             const std::vector<std::string>& entries) {
    std::vector<std::string> command{systemd_run,
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--description=Pivra background service",
                                     "--unit=" + unit_name(socket_path)};
    // systemd-run reads its own options up to the program path, so the setenv arguments go between
    // the unit options and the daemon command.
    for (std::string& argument : setenv_arguments(entries))
        command.push_back(std::move(argument));
    command.insert(command.end(), {daemon_exe, "--socket", socket_path, "serve"});
    return command;
}

Result<std::string> own_executable() {
    std::string target(256, '\0');
    for (;;) {
        // readlink neither adds a terminating zero nor reports truncation; a result that fills the
        // whole buffer may have been cut, so the buffer doubles (256, 512, ...) and the call
        // repeats.
        ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
        if (n < 0)
            return Error::from_errno(errno);
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

bool start_systemd_unit(const std::string& socket_path, const ExecutableLookup& daemon_exe) {
    // Without a linger marker systemd is not tried at all, and the executable is not even looked
    // up.
    if (!has_linger(linger_folder(), user_name()))
        return false;
    Result<std::string> exe = daemon_exe();
    if (!exe)
        return false;
    std::optional<std::string> systemd_run = find_systemd_run();
    LimitedRun run;
    if (systemd_run) {
        run =
            run_with_limit(systemd_run_command(*systemd_run, *exe, socket_path, own_environment()),
                           systemd_run_limit);
    }
    // When systemd-run is not on PATH, run keeps its default value; only an exit with status 0
    // counts as started, and every other case reaches the warning and returns false.
    if (run.outcome == RunOutcome::exited && run.exit_status == 0)
        return true;
    log::warn(kTarget, "systemd-run --user failed; spawning the daemon directly");
    return false;
}

Status spawn_daemon_directly(const std::string& socket_path, const ExecutableLookup& daemon_exe) {
    log::info(kTarget, "spawning daemon directly");
    Result<std::string> exe = daemon_exe();
    if (!exe)
        return std::move(exe).error();
    return spawn_released({*exe, "--socket", socket_path, "serve"}, "pivrad");
}

Result<UniqueFd> start_daemon(const std::string& socket_path, const ExecutableLookup& daemon_exe) {
    if (start_systemd_unit(socket_path, daemon_exe)) {
        // A unit that started but whose socket did not answer within the wait limit falls through
        // to a direct spawn, as a failed systemd-run does.
        if (auto fd = wait_for_socket(socket_path, socket_wait_limit)) {
            log::info(kTarget, "started daemon as a systemd user unit");
            return fd;
        }
        log::warn(kTarget, "systemd user unit did not come up; spawning the daemon directly");
    }
    // The direct spawn does not wait for the daemon; the socket wait afterwards decides whether it
    // came up.
    if (Status spawned = spawn_daemon_directly(socket_path, daemon_exe); !spawned)
        return std::move(spawned).error();
    return wait_for_socket(socket_path, socket_wait_limit);
}

Result<UniqueFd> connect_or_start(const std::string& socket_path,
                                  const ExecutableLookup& daemon_exe) {
    auto connected = connect_own_daemon(socket_path);
    // An error here (another user's socket or daemon) is returned without trying to start
    // anything.
    if (!connected)
        return std::move(connected).error();
    if (*connected)
        return std::move(**connected);
    return start_daemon(socket_path, daemon_exe);
}

}  // namespace pivrad
