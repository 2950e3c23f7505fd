#include "server/server.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>
#include <cstring>
#include <filesystem>

#include "async/blocking_pool.hpp"
#include "async/lanes.hpp"
#include "async/spawn.hpp"
#include "base/fd_io.hpp"
#include "base/private_folder.hpp"
#include "base/unicode.hpp"
#include "base/unique_fd.hpp"
#include "host/daemon_start.hpp"
#include "log/log.hpp"
#include "server/connection.hpp"
#include "server/poller.hpp"
#include "server/server_state.hpp"
#include "state/persistence.hpp"
#include "state/state_files.hpp"
#include "state/uploads.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

using Socket = asio::local::stream_protocol::socket;
using Acceptor = asio::local::stream_protocol::acceptor;

constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

Error os_error() {
    return Error::from_errno(errno);
}

// The socket's folder is a private folder of ours, unless it is a shared sticky folder such as
// /tmp, whose mode is not ours to change (the socket itself is still 0600).
Status prepare_folder(const std::string& parent) {
    struct stat st {};
    if (::stat(parent.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH))
        return {};
    auto folder = open_private_folder(parent, "socket folder");
    if (!folder)
        return std::move(folder).error();
    return {};
}

// A daemon answers when a connection is accepted, or when its backlog is merely full: a busy
// daemon's socket must not be taken over. One that answers must be this user's: another user
// who bound the path first is not "another pivrad", and this one does not go quietly.
Result<bool> someone_answers(const std::string& path) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return errno == EAGAIN;
    if (Status own = check_socket_peer(fd.get(), path); !own)
        return std::move(own).error();
    return true;
}

// A lock file of ours, opened. It must be a file of ours: another user who holds one would keep
// every start of this user's daemon waiting.
Result<UniqueFd> open_lock_file(const std::string& path) {
    UniqueFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    struct stat st {};
    if (!lock.valid()) {
        int err = errno;
        if (err == ELOOP)
            return Error("the lock file " + path + " is a symbolic link");
        if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid())
            return Error("the lock file " + path + " belongs to " + other_user(st.st_uid));
        return Error::from_errno(err).context("cannot open the lock file " + path);
    }
    if (::fstat(lock.get(), &st) != 0)
        return Error::from_errno(errno).context("cannot open the lock file " + path);
    if (!S_ISREG(st.st_mode))
        return Error("the lock file " + path + " is not a regular file");
    if (st.st_uid != ::geteuid())
        return Error("the lock file " + path + " belongs to " + other_user(st.st_uid));
    return lock;
}

// The start-up lock beside the socket, taken. A wait for it (another pivrad of ours starting at
// the same time) is logged, so a long one shows why.
Result<UniqueFd> take_start_lock(const std::string& path) {
    auto lock = open_lock_file(path);
    if (!lock)
        return lock;
    if (::flock(lock->get(), LOCK_EX | LOCK_NB) == 0)
        return lock;
    log::info("pivrad::server", "waiting for the start-up lock, which another pivrad holds",
              {{"path", path}});
    while (::flock(lock->get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return Error::from_errno(errno).context("cannot lock " + path);
    }
    return lock;
}

// The lock on the state files, which a daemon holds for its whole life: a second daemon on the
// same state (started after the first one's socket file was deleted, or on another socket whose
// state lies in the same folder) would restore the same sessions and start their agents twice.
// The holder's pid is written into it, for the message of the one refused.
Result<UniqueFd> take_state_lock(const std::string& path, const std::string& socket_path) {
    auto lock = open_lock_file(path);
    if (!lock)
        return lock;
    if (::flock(lock->get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return Error::from_errno(errno).context("cannot lock " + path);
        auto read = read_all(lock->get());
        const std::string holder(read ? trim_white_space(*read) : std::string_view());
        return Error("another pivrad" + (holder.empty() ? "" : " (pid " + holder + ")") +
                     " already serves the sessions saved in " +
                     fs::path(path).parent_path().string() + ", but nobody answers on " +
                     socket_path);
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock->get(), 0) == 0)
        (void)::pwrite(lock->get(), pid.data(), pid.size(), 0);
    return lock;
}

Error bind_error(const std::string& path, Error cause) {
    return std::move(cause).context("failed to bind " + path);
}

// Binds and listens with a umask that lets nobody else near the socket even before its mode
// is set (it may live in a shared folder such as /tmp).
std::error_code bind_and_listen(const std::string& path, Acceptor& acceptor) {
    std::error_code ec;
    acceptor.open(asio::local::stream_protocol(), ec);
    if (ec)
        return ec;
    mode_t old_mask = ::umask(0177);
    acceptor.bind(asio::local::stream_protocol::endpoint(path), ec);
    ::umask(old_mask);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    return ec;
}

enum class Claim { Bound, AlreadyRunning };

// Probes, removes a stale socket and binds, under an exclusive lock on a file beside the socket,
// so two daemons starting at once over a stale socket cannot both serve. Only a socket of this
// user's is ever removed: any other file at the path fails as a bind would, another user's
// socket with a message naming the owner. With a `state_lock` path, the lock on the state files
// is taken into `held` after the probe, before anything is removed or bound.
Result<Claim> claim_socket(const std::string& path, Acceptor& acceptor,
                           const std::string& state_lock = "", UniqueFd* held = nullptr) {
    auto lock = take_start_lock(path + ".lock");
    if (!lock)
        return std::move(lock).error();
    if (Status own = check_socket_file(path); !own)
        return std::move(own).error();

    struct stat st {};
    const bool present = ::stat(path.c_str(), &st) == 0;
    if (present) {
        auto answers = someone_answers(path);
        if (!answers)
            return std::move(answers).error();
        if (*answers)
            return Claim::AlreadyRunning;
    }
    if (!state_lock.empty()) {
        auto taken = take_state_lock(state_lock, path);
        if (!taken)
            return std::move(taken).error();
        *held = std::move(*taken);
    }
    if (present) {
        struct stat lst {};
        if (::lstat(path.c_str(), &lst) == 0 && !S_ISSOCK(lst.st_mode))
            return bind_error(path, Error::from_errno(EADDRINUSE));
        if (::unlink(path.c_str()) != 0)
            return os_error();
    }
    if (std::error_code ec = bind_and_listen(path, acceptor)) {
        acceptor.close();
        return bind_error(path, Error::from_errno(ec.value()));
    }
    if (::chmod(path.c_str(), 0600) != 0) {
        Error e = os_error();
        acceptor.close();
        return e;
    }
    return Claim::Bound;
}

// The listening socket, with the file it made: when that file is removed (or replaced by a stale
// one), clients could no longer reach this daemon, and the next one started for them would serve
// the same sessions. The keeper binds the path again into `next`, which the accept loop takes
// over once the old acceptor stops. Both run on one strand.
struct Listener {
    std::unique_ptr<Acceptor> acceptor;
    std::unique_ptr<Acceptor> next;
    dev_t device = 0;
    ino_t inode = 0;

    bool names_ours(const std::string& path) const {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
    }
    void note_file(const std::string& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            device = st.st_dev;
            inode = st.st_ino;
        }
    }
};

constexpr auto kSocketCheckInterval = std::chrono::seconds(1);

// Looks at the socket's file every second and binds it again when it is no longer ours.
asio::awaitable<void> keep_socket(std::shared_ptr<Listener> listener, std::string path) {
    auto ex = co_await asio::this_coro::executor;
    asio::steady_timer timer(ex);
    std::string last_problem;
    for (;;) {
        timer.expires_after(kSocketCheckInterval);
        if (auto [ec] = co_await timer.async_wait(kTuple); ec)
            co_return;
        if (listener->names_ours(path) || listener->next)
            continue;
        auto fresh = std::make_unique<Acceptor>(ex);
        // g++ 12: a named callable (async/runtime.hpp).
        auto claim = [&path, acceptor = fresh.get()]() -> Result<Claim> {
            // The socket's folder may have gone with it.
            if (Status folder = prepare_folder(fs::path(path).parent_path().string()); !folder)
                return std::move(folder).error();
            return claim_socket(path, *acceptor);
        };
        auto claimed = co_await run_blocking(std::move(claim));
        std::string problem;
        if (!claimed.ok())
            problem = claimed.error().full_text();
        else if (!claimed->ok())
            problem = claimed->error().full_text();
        else if (**claimed == Claim::AlreadyRunning)
            problem = "another program answers on " + path;
        if (problem.empty()) {
            log::warn("pivrad::server", "the socket file was removed or replaced; listening again",
                      {{"socket", path}});
            listener->note_file(path);
            listener->next = std::move(fresh);
            listener->acceptor->close();
            last_problem.clear();
        } else if (problem != last_problem) {
            log::warn("pivrad::server", "cannot listen on the socket again: " + problem,
                      {{"socket", path}});
            last_problem = problem;
        }
    }
}

bool same_user(Socket& socket) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

// Accept failures that pass by themselves (descriptors or memory running short): the daemon
// waits a moment instead of ending, which would end every session with it.
bool transient_accept_error(const std::error_code& ec) {
    static const int kTransient[] = {EMFILE, ENFILE, ENOBUFS, ENOMEM};
    for (int e : kTransient)
        if (ec.value() == e && ec.category() == asio::error::get_system_category())
            return true;
    return false;
}

// Accepts connections until accepting fails for good; takes over the listener's next acceptor
// when the keeper has bound the path again.
asio::awaitable<Status> accept_connections(std::shared_ptr<Listener> listener, StatePtr state) {
    auto ex = co_await asio::this_coro::executor;
    asio::steady_timer backoff(ex);
    for (;;) {
        // Each connection is served on a lane of its own (async/lanes.hpp): its keystrokes go
        // to their terminals without a hand-over between the runtime's threads.
        LaneLease lane = take_lane(state->executor);
        auto [ec, socket] = co_await listener->acceptor->async_accept(lane.executor(), kTuple);
        if (ec == asio::error::operation_aborted && listener->next) {
            listener->acceptor = std::move(listener->next);
            continue;
        }
        if (ec == asio::error::would_block || ec == asio::error::try_again ||
            ec == asio::error::interrupted || ec == asio::error::connection_aborted)
            continue;
        if (transient_accept_error(ec)) {
            log::warn("pivrad::server",
                      "accept failed: " + Error::from_errno(ec.value()).message());
            backoff.expires_after(std::chrono::milliseconds(100));
            co_await backoff.async_wait(kTuple);
            continue;
        }
        if (ec)
            co_return Error::from_errno(ec.value());
        if (!same_user(socket)) {
            // Closed at once (the socket goes out of scope): another user may not drive our agents.
            log::warn("pivrad::server", "refused a connection from another user");
            continue;
        }
        auto strand = asio::make_strand(lane.executor());
        spawn(strand, "connection",
              [socket = std::move(socket), state, lane = std::move(lane)](std::stop_token) mutable {
                  return handle_connection(std::move(socket), state);
              });
    }
}

}  // namespace

asio::awaitable<Status> run_serve(const std::string& socket_path) {
    fs::path sock(socket_path);
    if (socket_path.empty() || sock == sock.root_path())
        co_return Error("socket path has no parent");
    std::string parent = sock.parent_path().string();
    if (Status st = prepare_folder(parent); !st.ok())
        co_return st;
    const StateFiles files = state_files_of(socket_path);
    const std::string state_folder = fs::path(files.lock_file).parent_path().string();
    if (state_folder != parent) {
        if (auto folder = open_private_folder(state_folder, "state folder"); !folder)
            co_return std::move(folder).error();
    }

    auto ex = co_await asio::this_coro::executor;
    auto listener = std::make_shared<Listener>();
    listener->acceptor = std::make_unique<Acceptor>(ex);
    UniqueFd state_lock;
    auto claimed = claim_socket(socket_path, *listener->acceptor, files.lock_file, &state_lock);
    if (!claimed.ok())
        co_return std::move(claimed).error();
    if (*claimed == Claim::AlreadyRunning) {
        log::info("pivrad::server", "another pivrad is already running; exiting",
                  {{"socket", socket_path}});
        co_return Status{};
    }
    listener->note_file(socket_path);

    auto state = std::make_shared<ServerState>();
    state->executor = ex;
    state->socket_path = socket_path;
    // g++ 12: a named callable (async/runtime.hpp).
    auto capture = [path = socket_path] { return capture_login_env(path); };
    auto env = co_await run_blocking(std::move(capture));
    if (env.ok())
        state->login_env.set(std::move(*env));
    // Daemons before this one kept the default socket's state beside it, in the runtime folder
    // that the system empties at logout and reboot.
    auto move = [from = state_files_beside(socket_path), files] { move_state_files(from, files); };
    (void)co_await run_blocking(std::move(move));
    state->sessions_file = files.sessions_file;
    state->history_dir = files.history_dir;
    log::info("pivrad::server", "pivrad listening", {{"socket", socket_path}});

    // g++ 12: a statement of its own (async/runtime.hpp).
    auto restoring = restore_sessions(state);
    co_await std::move(restoring);
    start_savers(ex, state);
    spawn(ex, "status poller", [state](std::stop_token) { return poll_statuses(state); });
    spawn(ex, "upload pruning", [](std::stop_token) -> asio::awaitable<void> {
        (void)co_await run_blocking([] { prune_uploads(); });
    });

    auto strand = asio::make_strand(ex);
    spawn(strand, "socket keeper",
          [listener, socket_path](std::stop_token) { return keep_socket(listener, socket_path); });
    co_return co_await asio::co_spawn(strand, accept_connections(listener, state),
                                      asio::use_awaitable);
}

}  // namespace pivrad
