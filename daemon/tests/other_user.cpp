/*
 * Forks a child that drops to kOtherUid yet keeps CAP_DAC_OVERRIDE, then serves a Unix socket or
 * holds an exclusive flock until the owning object's destructor kills and reaps it. Parent and
 * child talk only through O_CLOEXEC pipes. The child writes one byte on a ready pipe once its
 * socket or lock is in place, and wait_ready waits up to 30 seconds for it. The server child also
 * writes one uint64_t per finished connection on a report pipe, and received() sums these up to
 * its own sentinel connection.
 */
#include "other_user.hpp"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace pivrad::testing {
namespace {

// A sentinel connection sends this byte first: its count marks the end of the earlier ones.
constexpr char kSentinel = '\xff';
// All bits set, so an ordinary connection, whose count is its byte total, would need 2^64 - 1
// bytes to report it.
constexpr uint64_t kSentinelCount = ~uint64_t{0};

// In the child: becomes the other user, keeping the right to open any file.
void become_other_user() {
    // Capability version 3 spreads each set over two 32-bit words, hence two data structs;
    // CAP_DAC_OVERRIDE is below 32, so it sits in caps[0].
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    // Groups and gids are changed while still root, since after setresuid they can no longer be
    // changed. PR_SET_KEEPCAPS keeps the permitted set through the uid change, which still clears
    // the effective set, so that set is raised again below. Exit codes 10, 11 and 12 tell the
    // steps apart in wait_ready's error text.
    if (::prctl(PR_SET_KEEPCAPS, 1) != 0 || ::setgroups(0, nullptr) != 0 ||
        ::setresgid(kOtherUid, kOtherUid, kOtherUid) != 0 ||
        ::setresuid(kOtherUid, kOtherUid, kOtherUid) != 0)
        ::_exit(10);
    if (::syscall(SYS_capget, &header, caps) != 0)
        ::_exit(11);
    caps[0].effective |= (1u << CAP_DAC_OVERRIDE);
    if (::syscall(SYS_capset, &header, caps) != 0)
        ::_exit(12);
}

sockaddr_un address_of(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address is zeroed first and at most size - 1 bytes are copied, so sun_path stays
    // NUL-terminated; a longer path is cut to fit.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    return addr;
}

// In the child: serves connections one at a time until killed.
[[noreturn]] void serve(const sockaddr_un& addr, const char* reply, size_t reply_size, int ready,
                        int report) {
    become_other_user();
    ::umask(0);
    // With the umask cleared, bind creates the socket file with every permission bit, owned by the
    // other user.
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 16) != 0)
        ::_exit(13);
    (void)::write(ready, "r", 1);
    for (;;) {
        // Connections are handled one at a time in accept order, so each report on the pipe
        // follows the reports of all earlier connections.
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        (void)::send(fd, reply, reply_size, MSG_NOSIGNAL);
        uint64_t count = 0;
        char buf[4096];
        pollfd p{fd, POLLIN, 0};
        // A connection ends at end of file, at a receive error, or after 30 seconds without data;
        // its count is reported only then.
        while (::poll(&p, 1, 30000) > 0) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            // Only the first chunk is checked. A connection whose first byte is kSentinel reports
            // kSentinelCount; any other sums its chunk sizes, e.g. chunks of 3 and 4 bytes report
            // 7.
            count = count == 0 && buf[0] == kSentinel ? kSentinelCount : count + n;
        }
        ::close(fd);
        (void)::write(report, &count, sizeof count);
    }
}

[[noreturn]] void hold_lock(const char* path, int ready) {
    become_other_user();
    int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // fchmod sets 0666 whatever the umask did when open created the file. The lock stays held
    // because the descriptor stays open while the child pauses.
    if (fd < 0 || ::fchmod(fd, 0666) != 0 || ::flock(fd, LOCK_EX) != 0)
        ::_exit(13);
    (void)::write(ready, "r", 1);
    for (;;)
        ::pause();
}

// Waits for the child's byte on `ready`; throws when the child ended instead.
void wait_ready(int ready, pid_t pid) {
    pollfd p{ready, POLLIN, 0};
    char byte = 0;
    // Fails on timeout, or on end of file once the child has exited and closed its write end. The
    // status then carries the child's exit code, such as 13 when its bind, listen or lock failed.
    if (::poll(&p, 1, 30000) <= 0 || ::read(ready, &byte, 1) != 1) {
        ::kill(pid, SIGKILL);
        int ws = 0;
        ::waitpid(pid, &ws, 0);
        throw std::runtime_error("the other user's child did not come up (status " +
                                 std::to_string(WEXITSTATUS(ws)) + ")");
    }
}

void end_child(pid_t pid) {
    // fork returns -1 on failure, which leaves no child to end.
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int ws = 0;
    ::waitpid(pid, &ws, 0);
}

}  // namespace

bool can_act_as_other_user() {
    return ::geteuid() == 0;
}

std::string make_shared_sticky_folder(const std::string& parent) {
    std::string folder = parent + "/shared";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 01777);
    return folder;
}

ForeignServer::ForeignServer(const std::string& path, const std::string& reply) : path_(path) {
    int ready[2], report[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    // The address is built before fork, so the child only makes system calls.
    const sockaddr_un addr = address_of(path);
    pid_ = ::fork();
    if (pid_ == 0)
        serve(addr, reply.data(), reply.size(), ready[1], report[1]);
    ::close(ready[1]);
    ::close(report[1]);
    report_ = report[0];
    wait_ready(ready[0], pid_);
    ::close(ready[0]);
}

ForeignServer::~ForeignServer() {
    end_child(pid_);
    ::close(report_);
}

uint64_t ForeignServer::received() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = address_of(path_);
    // The sentinel connection is queued after every connection already made, so its report comes
    // after theirs. With earlier clients that sent 3 and 4 bytes, the reports read 3, 4 and
    // kSentinelCount, and 7 is returned. A client still connected holds the server until it closes
    // or 30 seconds pass.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("cannot reach the other user's socket");
    (void)::send(fd, &kSentinel, 1, MSG_NOSIGNAL);
    ::close(fd);
    uint64_t total = 0;
    for (;;) {
        uint64_t count = 0;
        pollfd p{report_, POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0 || ::read(report_, &count, sizeof count) != sizeof count)
            throw std::runtime_error("the other user's server did not report");
        if (count == kSentinelCount)
            return total;
        total += count;
    }
}

ForeignLock::ForeignLock(const std::string& path) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    const std::string copy = path;
    pid_ = ::fork();
    if (pid_ == 0)
        hold_lock(copy.c_str(), ready[1]);
    ::close(ready[1]);
    wait_ready(ready[0], pid_);
    ::close(ready[0]);
}

ForeignLock::~ForeignLock() {
    end_child(pid_);
}

}  // namespace pivrad::testing
