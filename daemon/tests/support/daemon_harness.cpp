/*
 * Runs the real daemon binary as a child in a private folder tree and talks to it over its Unix
 * socket, one JSON text per line for each request, reply or event. TestDaemon builds the folders
 * and a fixed environment, then launches the child with stdout and stderr appended to a log file;
 * start() keeps probing with "daemon.info" until a reply arrives. Client numbers its requests and
 * reads lines through FdReader. A line read while waiting for something else is kept in pending_,
 * so reply, event, output_until and take_events search those kept lines first and only then read
 * new ones up to their deadline.
 */
#include "support/daemon_harness.hpp"
#include "support/run_pivrad.hpp"

#include "wire/base64.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pivrad::testing {

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened yields an empty string, so log_text
// works before the daemon has written anything.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// An empty root makes the object own a TempDir and use its path as the root, so the folder's
// lifetime follows the object's.
TestDaemon::TestDaemon(std::string root) {
    if (root.empty()) {
        owned_.emplace();
        root = owned_->path().string();
    }
    root_ = root;
    for (const char* sub : {"home", "run", "state", "config", "tmp"})
        fs::create_directories(root_ + "/" + sub);
    // XDG_RUNTIME_DIR must be owner-only under the XDG base directory rules, and
    // create_directories leaves the mode to the umask.
    chmod((root_ + "/run").c_str(), 0700);
    socket_ = root_ + "/sock/pivrad.sock";
    stderr_path_ = root_ + "/daemon.stderr";
}

TestDaemon::~TestDaemon() {
    // A daemon still running when the object goes is killed and waited for, so a failing test
    // leaves no process behind.
    if (daemon_.running())
        stop(SIGKILL);
}

// The environment is built from scratch rather than inherited; only the sanitizer options pass
// through from the test run.
std::map<std::string, std::string> TestDaemon::env() const {
    std::map<std::string, std::string> env = {
        {"HOME", root_ + "/home"},
        {"XDG_RUNTIME_DIR", root_ + "/run"},
        {"XDG_STATE_HOME", root_ + "/state"},
        {"XDG_CONFIG_HOME", root_ + "/config"},
        {"TMPDIR", root_ + "/tmp"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"SHELL", "/bin/sh"},
        {"PIVRA_LOG", "debug"},
        {"LANG", "C.UTF-8"},
    };
    // A sanitizer build's daemon reports where the test run wants its reports.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            env[name] = value;
    return env;
}

void TestDaemon::start(std::vector<std::string> extra_env) {
    launch(std::move(extra_env));
    // The socket accepts connections before the daemon serves them (it captures the login
    // environment and restores its sessions first): up is when a request gets its reply.
    auto deadline = std::chrono::steady_clock::now() + 2 * kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        // A daemon that has already exited fails at once with its log, instead of waiting out the
        // deadline.
        if (!daemon_.running() || daemon_.try_reap())
            throw std::runtime_error("daemon ended while starting; log:\n" + log_text());
        try {
            Client probe(socket_);
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The remaining time is clamped to zero, so a passed deadline still allows one
            // non-blocking attempt to read the reply.
            probe.reply(probe.send("daemon.info"), std::max(left, 0ms));
            return;
        } catch (const std::runtime_error&) {
            // Both a refused connect and a missing reply throw runtime_error, so both lead to
            // another try.
            std::this_thread::sleep_for(10ms);  // not bound yet, or no reply in time
        }
    }
    throw std::runtime_error("daemon did not come up; log:\n" + log_text());
}

void TestDaemon::launch(std::vector<std::string> extra_env) {
    auto env_map = env();
    for (const auto& kv : extra_env) {
        auto eq = kv.find('=');
        // "NAME=value" overrides a default; an entry without '=' maps the whole string to an empty
        // value, e.g. "FOO" gives FOO="".
        env_map[kv.substr(0, eq)] = eq == std::string::npos ? "" : kv.substr(eq + 1);
    }
    // O_APPEND keeps the log of an earlier run on the same root, so log_text shows every run.
    UniqueFd log(open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    ChildSpec spec;
    spec.program = PIVRAD_BIN;
    spec.argv = {PIVRAD_BIN, "--socket", socket_, "serve"};
    if (stack_kib_ != 0) {
        // The shell sets the limit and becomes the daemon (one process, one pid).
        spec.program = "/bin/sh";
        // After the -c script, "$0" is the daemon path and "$@" is "--socket <socket> serve", so
        // the exec runs the original argv under the new limit.
        spec.argv.insert(spec.argv.begin(),
                         {"/bin/sh", "-c",
                          "ulimit -s " + std::to_string(stack_kib_) + " && exec \"$0\" \"$@\""});
    }
    spec.env = env_entries(env_map);
    spec.stdio[1] = spec.stdio[2] = log.get();
    Result<pid_t> pid = start_child(spec);
    if (!pid)
        throw std::runtime_error("starting pivrad failed: " + pid.error().full_text());
    daemon_ = ChildProcess(*pid, ChildGroup::Same);
}

// With no running daemon it returns -1 without sending any signal, so a second stop is a no-op.
int TestDaemon::stop(int sig) {
    if (!daemon_.running())
        return -1;
    daemon_.signal(sig);
    daemon_.wait();
    return shell_status(daemon_.wait_status());
}

int TestDaemon::wait_exit(std::chrono::milliseconds limit) {
    if (!daemon_.running())
        return -1;
    // On time-out the process is left running, and the result is the same -1 as when it was not
    // running.
    if (!daemon_.wait_until(std::chrono::steady_clock::now() + limit))
        return -1;
    return shell_status(daemon_.wait_status());
}

std::string TestDaemon::log_text() const {
    // The daemon's stderr is followed by its own log file under XDG_STATE_HOME; either part may be
    // empty.
    return slurp(stderr_path_) + slurp(root_ + "/state/pivra/pivrad.log");
}

Client::Client(const std::string& socket_path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zero-initialised and at most sizeof sun_path - 1 bytes are copied, so sun_path
    // always ends in a zero byte.
    std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("connect failed: " + std::string(strerror(errno)));
}

Client::~Client() {
    if (fd_ >= 0)
        close(fd_);
}

void Client::send_line(const std::string& line) {
    send_raw(line + "\n");
}

void Client::send_raw(const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE exception instead of a SIGPIPE that would
        // end the test process; partial sends resume at off.
        ssize_t n = ::send(fd_, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("send failed: " + std::string(strerror(errno)));
        }
        off += static_cast<size_t>(n);
    }
}

uint64_t Client::send(const std::string& method, const Json& params) {
    // Ids start at 1 and grow with each request, which lets reply() tell replies apart.
    uint64_t id = next_id_++;
    Json req = {{"id", id}, {"method", method}};
    // Null params are left out, e.g. {"id":1,"method":"daemon.info"}.
    if (!params.is_null())
        req["params"] = params;
    send_line(req.dump());
    return id;
}

Json Client::result(const std::string& method, const Json& params,
                    std::chrono::milliseconds limit) {
    Json r = call(method, params, limit);
    // A reply without "result", such as one carrying an error, throws with the whole reply in the
    // message.
    if (!r.contains("result"))
        throw std::runtime_error(method + " failed: " + r.dump());
    return r["result"];
}

Json Client::call(const std::string& method, const Json& params, std::chrono::milliseconds limit) {
    return reply(send(method, params), limit);
}

std::optional<std::string> Client::next_line(std::chrono::milliseconds limit) {
    return reader_.next_line(fd_, limit);
}

Json Client::take_first(const std::function<bool(const Json&)>& match,
                        std::chrono::milliseconds limit, const std::string& missing) {
    // Kept lines are searched oldest first, so a match read earlier is returned before anything
    // new is read.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (match(*it)) {
            Json r = *it;
            pending_.erase(it);
            return r;
        }
    }
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto line = next_line(std::max(left, 0ms));
        if (!line)
            throw std::runtime_error(missing);
        // A line that is not JSON makes parse throw.
        Json j = Json::parse(*line);
        if (match(j))
            return j;
        // Lines that do not match are kept in arrival order for later calls.
        pending_.push_back(std::move(j));
    }
}

Json Client::reply(uint64_t id, std::chrono::milliseconds limit) {
    // Events carry no "id", so they never match here and stay kept.
    return take_first([id](const Json& j) { return j.contains("id") && j["id"] == id; }, limit,
                      "no reply for id " + std::to_string(id));
}

Json Client::event(const std::function<bool(const Json&)>& match, std::chrono::milliseconds limit) {
    // `match` only sees lines with an "event" key, so it never has to reject replies.
    return take_first([&match](const Json& j) { return j.contains("event") && match(j); }, limit,
                      "expected event did not arrive");
}

std::string Client::output_until(const std::string& id,
                                 const std::function<bool(const std::string&)>& done,
                                 std::chrono::milliseconds limit) {
    auto is_output = [&id](const Json& j) {
        return j.contains("event") && j["event"] == "session.output" && j["params"]["id"] == id;
    };
    auto take = [](const Json& j, std::string& into) {
        auto bytes = base64::decode(j["params"]["data"].get<std::string>());
        if (!bytes.ok())
            throw std::runtime_error("session.output that is not base64: " + j.dump());
        into += *bytes;
    };
    std::string collected;
    // Kept output of this id is drained first, in order, so `done` may already hold without any
    // read.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (is_output(*it)) {
            take(*it, collected);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done(collected)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto line = next_line(std::max(left, 0ms));
        if (!line) {
            // Only the last 2000 bytes are reported; the replace handler turns bytes that are not
            // UTF-8 into replacement characters instead of letting dump throw.
            std::string tail =
                collected.size() > 2000 ? collected.substr(collected.size() - 2000) : collected;
            throw std::runtime_error(
                "expected output did not arrive; got: " +
                Json(tail).dump(-1, ' ', false, Json::error_handler_t::replace));
        }
        Json j = Json::parse(*line);
        if (is_output(j))
            take(j, collected);
        else
            pending_.push_back(std::move(j));
    }
    return collected;
}

// Only kept events are returned; nothing new is read and kept replies stay.
std::vector<Json> Client::take_events() {
    std::vector<Json> out;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->contains("event")) {
            out.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

void Client::shutdown_write() {
    ::shutdown(fd_, SHUT_WR);
}

bool Client::closed_by_peer(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // fill returns false both on time-out and at end of input; only end of input counts as closed.
    while (!reader_.ended()) {
        if (!reader_.fill(fd_, deadline) && !reader_.ended())
            return false;
    }
    return true;
}

// cond is checked at least once even with a zero limit, then again every 10 ms.
bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace pivrad::testing
