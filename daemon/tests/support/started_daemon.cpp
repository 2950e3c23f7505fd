/*
 * Finds, inspects and stops pivrad daemons started outside the test, using only a Unix socket
 * connection and the /proc file system. Most process questions go through stat_tail, which takes
 * the fields of a stat file after the command name, and thread_folders, which lists
 * /proc/<pid>/task; both turn a vanished process into an empty answer rather than an error.
 * stop_daemon_on waits for the socket to accept a connection, asks the daemon for its pid, then
 * signals it and polls process_ended. hold_socket_claim holds an exclusive flock on <socket>.lock
 * for as long as the returned HeldLock lives.
 */
#include "support/started_daemon.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/daemon_harness.hpp"

namespace pivrad::testing {

namespace fs = std::filesystem;

namespace {

bool answers(const std::string& socket_path) {
    // A fresh socket for each probe; success only means something accepts at the path, and the
    // descriptor closes on return.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A path longer than sun_path is cut short, leaving room for the terminating zero that addr{}
    // provides.
    std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
    return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

// The fields of a /proc stat file after the command name: state first.
std::optional<std::string> stat_tail(const fs::path& stat_file) {
    std::ifstream in(stat_file);
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    // The last ')' is used because the command name may itself contain ')' or spaces; e.g. "12 (a)
    // b) S 1 ..." gives "S 1 ...".
    size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 > line.size())
        return std::nullopt;
    return line.substr(close + 2);
}

std::optional<std::string> stat_tail(pid_t pid) {
    return stat_tail("/proc/" + std::to_string(pid) + "/stat");
}

// The /proc folders of the threads of `pid`; none once it is gone.
std::vector<fs::path> thread_folders(pid_t pid) {
    std::vector<fs::path> folders;
    std::error_code ec;
    // Errors go to ec, so a missing task folder yields an empty list.
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        folders.push_back(task.path());
    return folders;
}

}  // namespace

std::optional<HeldLock> hold_socket_claim(const std::string& socket_path) {
    fs::create_directories(fs::path(socket_path).parent_path());
    HeldLock lock{
        UniqueFd(::open((socket_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))};
    // LOCK_EX blocks until any other holder releases the lock; a failed open also answers nullopt.
    if (!lock.fd || ::flock(lock.fd.get(), LOCK_EX) != 0)
        return std::nullopt;
    return lock;
}

bool process_ended(pid_t pid) {
    // Signal 0 only probes; ESRCH means no such process, while other errors such as EPERM fall
    // through to /proc.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::optional<std::string> tail = stat_tail(pid);
    // A zombie (Z) or dead (X) state counts as ended, as does a stat file that can no longer be
    // read.
    return !tail || tail->starts_with("Z") || tail->starts_with("X");
}

pid_t parent_of(pid_t pid) {
    std::optional<std::string> tail = stat_tail(pid);
    if (!tail)
        return -1;
    std::istringstream fields(*tail);
    std::string state;
    pid_t parent = -1;
    // The field after the state is the parent pid; e.g. a tail of "S 1 ..." gives state S and
    // parent 1.
    fields >> state >> parent;
    return parent;
}

std::vector<pid_t> children_of(pid_t pid) {
    std::vector<pid_t> children;
    for (const fs::path& thread : thread_folders(pid)) {
        // Each thread lists the children it started, so the files of all threads are read and
        // joined into one list.
        std::ifstream in(thread / "children");
        pid_t child = 0;
        while (in >> child)
            children.push_back(child);
    }
    return children;
}

std::vector<std::string> thread_names(pid_t pid) {
    std::vector<std::string> names;
    for (const fs::path& thread : thread_folders(pid)) {
        std::ifstream in(thread / "comm");
        std::string comm;
        if (std::getline(in, comm))
            names.push_back(std::move(comm));
    }
    return names;
}

bool input_waits(pid_t pid, const std::string& id) {
    // Thread names are cut to 15 bytes, so the expected name is cut the same way; e.g. id "abcdef"
    // gives "pty-input-abcde".
    return std::ranges::count(thread_names(pid), ("pty-input-" + id).substr(0, 15)) > 0;
}

bool stop_process(pid_t pid) {
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    return eventually([pid] {
        const std::vector<fs::path> threads = thread_folders(pid);
        // An empty list means the process is gone, which counts as not stopped; every thread's
        // state must read T.
        return !threads.empty() && std::ranges::all_of(threads, [](const fs::path& thread) {
            const std::optional<std::string> tail = stat_tail(thread / "stat");
            return tail && tail->starts_with("T");
        });
    });
}

pid_t stop_daemon_on(const std::string& socket_path) {
    // Returns -1 before any signal is sent when no connection succeeds in time.
    if (!eventually([&] { return answers(socket_path); }, 30s))
        return -1;
    Client client(socket_path);
    Json info = client.call("daemon.info");
    pid_t pid = info["result"]["pid"].get<pid_t>();
    ::kill(pid, SIGTERM);
    if (!eventually([&] { return process_ended(pid); }, 30s)) {
        ::kill(pid, SIGKILL);
        eventually([&] { return process_ended(pid); }, 30s);
    }
    return pid;
}

}  // namespace pivrad::testing
