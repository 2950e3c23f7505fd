#include "cli/bridge.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "async/blocking_pool.hpp"
#include "base/fd_io.hpp"
#include "base/fd_passing.hpp"
#include "host/daemon_start.hpp"
#include "state/state_files.hpp"

namespace pivrad {
namespace {

// One read, retried when interrupted; 0 at the end, -1 after a failure (with errno set).
ssize_t read_some(int fd, char* buffer, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Sends what the socket takes now; false when the socket failed.
bool send_some(int socket_fd, std::string& pending) {
    ssize_t n = 0;
    do {
        n = ::send(socket_fd, pending.data(), pending.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK;
    pending.erase(0, static_cast<std::size_t>(n));
    return true;
}

// The flock of `path` held by another process: its pid, from the kernel's list of locks (looking
// does not take the lock, which a daemon starting meanwhile would then be refused).
std::optional<std::string> lock_holder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->" after the
        // number.
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, file;
        fields >> number >> kind >> mode >> access >> pid >> file;
        if (kind == "FLOCK" && file == id && pid != std::to_string(::getpid()))
            return pid;
    }
    return std::nullopt;
}

// Why a daemon for `socket_path` cannot come up, where the bridge can see it: the daemon tells
// these only in its log.
std::optional<std::string> start_obstacle(const std::string& socket_path) {
    struct stat st {};
    if (::lstat(socket_path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode))
        return "a file that is not a socket stands at " + socket_path;
    const StateFiles files = state_files_of(socket_path);
    if (auto pid = lock_holder(files.lock_file))
        return "another pivrad (pid " + *pid + ") serves the sessions saved in " +
               std::filesystem::path(files.lock_file).parent_path().string() + ", but not on " +
               socket_path;
    return std::nullopt;
}

// The next line the daemon sends, read a byte at a time so that nothing after it is taken from
// the socket (a relay may follow). Nothing at the end of the stream.
Result<std::optional<std::string>> read_reply_line(int socket_fd) {
    std::string line;
    for (;;) {
        char c = 0;
        ssize_t n = read_some(socket_fd, &c, 1);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{socket_fd, POLLIN, 0};
            (void)::poll(&ready, 1, -1);
            continue;
        }
        if (n < 0)
            return Error::from_errno(errno).context("failed to read from the control socket");
        if (n == 0)
            return std::optional<std::string>();
        if (c == '\n')
            return std::optional<std::string>(std::move(line));
        line.push_back(c);
    }
}

// Standard input's and output's file status flags, put back as they were (the daemon makes them
// non-blocking, and a relay expects them blocking).
class StreamFlags {
  public:
    StreamFlags()
        : input_(::fcntl(STDIN_FILENO, F_GETFL)), output_(::fcntl(STDOUT_FILENO, F_GETFL)) {}
    void restore() const {
        put_back(STDIN_FILENO, input_);
        put_back(STDOUT_FILENO, output_);
    }

  private:
    static void put_back(int fd, int flags) {
        if (flags >= 0 && ::fcntl(fd, F_GETFL) != flags)
            (void)::fcntl(fd, F_SETFL, flags);
    }
    int input_;
    int output_;
};

constexpr std::string_view kAdoptRequest = R"({"id":1,"method":"bridge.adopt"})"
                                           "\n";

// Hands standard input and output to the daemon, which then serves the client on them itself,
// and waits until it has done so: the end as the relay would have ended. Nothing when they are
// not pipes or sockets, or the daemon does not take them: the relay serves the client then.
std::optional<Status> hand_over(int socket_fd) {
    if (!is_pipe_or_socket(STDIN_FILENO) || !is_pipe_or_socket(STDOUT_FILENO))
        return std::nullopt;
    const StreamFlags flags;
    const int streams[] = {STDIN_FILENO, STDOUT_FILENO};
    if (!send_with_descriptors(socket_fd, kAdoptRequest, streams))
        return std::nullopt;  // the relay meets the broken connection itself
    for (;;) {
        Result<std::optional<std::string>> line = read_reply_line(socket_fd);
        flags.restore();
        if (!line)
            return std::move(line).error();
        if (!*line)
            return Status{};  // the daemon stopped
        auto reply = nlohmann::json::parse(**line, nullptr, false);
        if (reply.is_object() && reply.value("id", nlohmann::json()) == 1) {
            if (!reply.contains("result"))
                return std::nullopt;  // refused, or a daemon that does not know the request
            const nlohmann::json& result = reply["result"];
            if (!result.is_object() || result.value("output_failed", nlohmann::json()) != true)
                return Status{};
            const nlohmann::json error = result.value("os_error", nlohmann::json());
            return Error::from_errno(error.is_number_integer() ? error.get<int>() : EIO)
                .context("failed to write to standard output");
        }
        // A line the daemon sent before refusing (an event): the client's, as in the relay.
        (*line)->push_back('\n');
        if (Status written = write_all(STDOUT_FILENO, **line); !written)
            return std::move(written).error().context("failed to write to standard output");
    }
}

}  // namespace

Status relay(int socket_fd) {
    // Towards the daemon the relay never blocks: while the daemon does not take our input (it
    // serves one request of a connection at a time, and one may wait), its output must still
    // reach us.
    if (Status st = set_non_blocking(socket_fd); !st)
        return std::move(st).error().context("failed to use the control socket");
    char buffer[relay_buffer_size];
    std::string pending;  // input the socket has not taken yet
    bool input_open = true;
    bool half_closed = false;
    for (;;) {
        // Standard input is read only once the socket took everything read before.
        const bool want_input = input_open && pending.empty();
        pollfd ready[2] = {
            {socket_fd, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0},
            {want_input ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Error::from_errno(errno).context("failed to wait for the control socket");
        }
        if (ready[1].revents != 0) {
            ssize_t n = read_some(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0)
                pending.assign(buffer, static_cast<std::size_t>(n));
            else
                input_open = false;
        }
        if (!pending.empty() && !send_some(socket_fd, pending)) {
            // A socket that takes no more input ends this direction only.
            pending.clear();
            input_open = false;
        }
        if (!input_open && pending.empty() && !half_closed) {
            // The end of input: the daemon sees it and still answers what it has.
            ::shutdown(socket_fd, SHUT_WR);
            half_closed = true;
        }
        if (ready[0].revents != 0) {
            ssize_t n = read_some(socket_fd, buffer, sizeof buffer);
            if (n == 0)
                return {};
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return Error::from_errno(errno).context("failed to read from the control socket");
            if (n > 0) {
                Status written =
                    write_all(STDOUT_FILENO, std::string_view(buffer, static_cast<std::size_t>(n)));
                if (!written)
                    return std::move(written).error().context("failed to write to standard output");
            }
        }
    }
}

asio::awaitable<Status> run_bridge(const std::string& socket_path) {
    auto connect = [path = socket_path]() -> Result<UniqueFd> {
        auto connected = connect_or_start(path, &own_executable);
        if (!connected)
            if (auto obstacle = start_obstacle(path))
                return Error(*obstacle).context(connected.error().full_text());
        return connected;
    };
    Result<Result<UniqueFd>> connected = co_await run_blocking(std::move(connect));
    if (!connected)
        co_return std::move(connected).error();
    if (!*connected)
        co_return std::move(*connected).error();
    // The descriptor moves into the job: a relay still blocked in a write when the process ends
    // keeps a valid descriptor to the end.
    auto copy = [socket = std::move(**connected)] {
        if (std::optional<Status> handed = hand_over(socket.get()))
            return std::move(*handed);
        return relay(socket.get());
    };
    Result<Status> copied = co_await run_blocking(std::move(copy));
    if (!copied)
        co_return std::move(copied).error();
    co_return std::move(*copied);
}

}  // namespace pivrad
