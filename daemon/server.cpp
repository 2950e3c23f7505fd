#include "server.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <asio/experimental/as_tuple.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>
#include <cstring>
#include <filesystem>

#include "blocking_pool.hpp"
#include "connection.hpp"
#include "daemon_start.hpp"
#include "log.hpp"
#include "persistence.hpp"
#include "poller.hpp"
#include "server_state.hpp"
#include "task.hpp"
#include "unique_fd.hpp"
#include "uploads.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

using Socket = asio::local::stream_protocol::socket;
using Acceptor = asio::local::stream_protocol::acceptor;

constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

Error os_error() {
    return Error::from_errno(errno);
}

// The socket's folder is private to the user, unless it is a shared sticky folder such as /tmp,
// whose mode is not ours to change (the socket itself is still 0600).
Status prepare_folder(const std::string& parent) {
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec)
            return Error::from_errno(ec.value());
    }
    struct stat st {};
    if (::stat(parent.c_str(), &st) != 0)
        return os_error();
    bool shared_sticky = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    if (!shared_sticky && ::chmod(parent.c_str(), 0700) != 0)
        return os_error();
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

// The lock beside the socket, taken. It must be a file of ours: another user who holds one
// would keep every start of this user's daemon waiting. A wait for our own (another pivrad of
// ours starting at the same time) is logged, so a long one shows why.
Result<UniqueFd> take_start_lock(const std::string& path) {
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
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
        return lock;
    log::info("pivrad::server", "waiting for the start-up lock, which another pivrad holds",
              {{"path", path}});
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return Error::from_errno(errno).context("cannot lock " + path);
    }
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
// socket with a message naming the owner.
Result<Claim> claim_socket(const std::string& path, Acceptor& acceptor) {
    auto lock = take_start_lock(path + ".lock");
    if (!lock)
        return std::move(lock).error();
    if (Status own = check_socket_file(path); !own)
        return std::move(own).error();

    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        auto answers = someone_answers(path);
        if (!answers)
            return std::move(answers).error();
        if (*answers)
            return Claim::AlreadyRunning;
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

}  // namespace

asio::awaitable<Status> run_serve(const std::string& socket_path) {
    fs::path sock(socket_path);
    if (socket_path.empty() || sock == sock.root_path())
        co_return Error("socket path has no parent");
    std::string parent = sock.parent_path().string();
    if (Status st = prepare_folder(parent); !st.ok())
        co_return st;

    auto ex = co_await asio::this_coro::executor;
    Acceptor acceptor(ex);
    auto claimed = claim_socket(socket_path, acceptor);
    if (!claimed.ok())
        co_return std::move(claimed).error();
    if (*claimed == Claim::AlreadyRunning) {
        log::info("pivrad::server", "another pivrad is already running; exiting",
                  {{"socket", socket_path}});
        co_return Status{};
    }

    auto state = std::make_shared<ServerState>();
    state->executor = ex;
    // A named callable: g++ 12 destroys some temporaries of a co_await expression twice.
    auto capture = [path = socket_path] { return capture_login_env(path); };
    auto env = co_await run_blocking(std::move(capture));
    if (env.ok())
        state->login_env = std::move(*env);
    state->sessions_file = sibling_with_extension(socket_path, "sessions.json");
    state->history_dir = sibling_with_extension(socket_path, "history");
    log::info("pivrad::server", "pivrad listening", {{"socket", socket_path}});

    // A statement of its own: g++ 12 and temporaries in co_await expressions.
    auto restoring = restore_sessions(state);
    co_await std::move(restoring);
    start_savers(state);
    spawn(ex, "status poller", [state](std::stop_token) { return poll_statuses(state); });
    spawn(ex, "upload pruning", [](std::stop_token) -> asio::awaitable<void> {
        (void)co_await run_blocking([] { prune_uploads(); });
    });

    asio::steady_timer backoff(ex);
    for (;;) {
        auto [ec, socket] = co_await acceptor.async_accept(kTuple);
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
        auto strand = asio::make_strand(ex);
        spawn(strand, "connection", [socket = std::move(socket), state](std::stop_token) mutable {
            return handle_connection(std::move(socket), state);
        });
    }
}

}  // namespace pivrad
