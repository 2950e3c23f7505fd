// A crowded daemon, run for real: beyond the lanes' cap connections share lanes, and one
// connection's large request, large upload or blocking descriptors must not hold up the others of
// its lane; and a request line of many megabytes is held once while it is decoded.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "async/lanes.hpp"
#include "base/fd_io.hpp"
#include "base/fd_passing.hpp"
#include "base/unique_fd.hpp"
#include "host/daemon_start.hpp"
#include "state/uploads.hpp"
#include "support/daemon_harness.hpp"
#include "support/started_daemon.hpp"
#include "wire/base64.hpp"

namespace pivrad::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

UniqueFd connect_to(const std::string& socket_path) {
    Result<UniqueFd> connected = connect_control_socket(socket_path);
    if (!connected.ok())
        throw std::runtime_error("cannot connect: " + connected.error().full_text());
    return std::move(*connected);
}

// Connections that each ask "daemon.info" again `interval` after its last reply and note how long
// every reply took. A thread of their own serves them all.
class Probers {
  public:
    Probers(const std::string& socket_path, std::size_t count, milliseconds interval)
        : interval_(interval) {
        for (std::size_t i = 0; i < count; ++i) {
            Prober p;
            p.fd = connect_to(socket_path);
            if (!set_non_blocking(p.fd.get()).ok())
                throw std::runtime_error("cannot make a prober non-blocking");
            probers_.push_back(std::move(p));
        }
        thread_ = std::thread([this] { run(); });
    }
    ~Probers() {
        stop_ = true;
        thread_.join();
    }
    Probers(const Probers&) = delete;
    Probers& operator=(const Probers&) = delete;

    // Waits until every prober has had `rounds` more replies than now; false at the deadline.
    bool wait_rounds(std::size_t rounds, milliseconds limit = kPatience) {
        std::vector<std::size_t> goal;
        {
            std::lock_guard lock(mutex_);
            for (const Prober& p : probers_)
                goal.push_back(p.answered + rounds);
        }
        return eventually(
            [&] {
                std::lock_guard lock(mutex_);
                for (std::size_t i = 0; i < probers_.size(); ++i)
                    if (probers_[i].answered < goal[i])
                        return false;
                return true;
            },
            limit);
    }

    // Waits until all probers together have had `replies` more replies than now (a prober that
    // is held up counts none, the others go on); false at the deadline.
    bool wait_replies(std::size_t replies, milliseconds limit = kPatience) {
        const std::size_t goal = total_answered() + replies;
        return eventually([&] { return total_answered() >= goal; }, limit);
    }

    // The longest wait for a reply since the last `reset`, a reply still awaited included.
    milliseconds longest_wait() {
        std::lock_guard lock(mutex_);
        Clock::duration longest = longest_;
        for (const Prober& p : probers_)
            if (p.sent_at)
                longest = std::max(longest, Clock::now() - *p.sent_at);
        return std::chrono::duration_cast<milliseconds>(longest);
    }
    void reset() {
        std::lock_guard lock(mutex_);
        longest_ = {};
    }

  private:
    struct Prober {
        UniqueFd fd;
        std::string input;
        std::optional<Clock::time_point> sent_at;
        Clock::time_point due;
        std::size_t answered = 0;
    };

    std::size_t total_answered() {
        std::lock_guard lock(mutex_);
        std::size_t total = 0;
        for (const Prober& p : probers_)
            total += p.answered;
        return total;
    }

    void run() {
        const std::string probe = R"({"id":1,"method":"daemon.info"})"
                                  "\n";
        std::vector<pollfd> polled(probers_.size());
        while (!stop_) {
            {
                std::lock_guard lock(mutex_);
                const Clock::time_point now = Clock::now();
                for (std::size_t i = 0; i < probers_.size(); ++i) {
                    Prober& p = probers_[i];
                    if (!p.sent_at && now >= p.due &&
                        ::send(p.fd.get(), probe.data(), probe.size(), MSG_NOSIGNAL) ==
                            static_cast<ssize_t>(probe.size()))
                        p.sent_at = now;
                    polled[i] = {p.fd.get(), POLLIN, 0};
                }
            }
            if (::poll(polled.data(), polled.size(), 10) <= 0)
                continue;
            std::lock_guard lock(mutex_);
            const Clock::time_point now = Clock::now();
            for (std::size_t i = 0; i < probers_.size(); ++i) {
                if ((polled[i].revents & POLLIN) == 0)
                    continue;
                Prober& p = probers_[i];
                char chunk[4096];
                const ssize_t n = ::recv(p.fd.get(), chunk, sizeof chunk, 0);
                if (n <= 0)
                    continue;
                p.input.append(chunk, static_cast<std::size_t>(n));
                for (std::size_t end; (end = p.input.find('\n')) != std::string::npos;) {
                    const bool reply = p.input.starts_with(R"({"id":1,)");
                    p.input.erase(0, end + 1);
                    if (!reply || !p.sent_at)
                        continue;
                    longest_ = std::max(longest_, now - *p.sent_at);
                    p.sent_at.reset();
                    p.due = now + interval_;
                    ++p.answered;
                }
            }
        }
    }

    const milliseconds interval_;
    std::mutex mutex_;
    std::vector<Prober> probers_;  // guarded by mutex_
    Clock::duration longest_{};    // guarded by mutex_
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::size_t lanes_of(pid_t pid) {
    const std::vector<std::string> names = thread_names(pid);
    return static_cast<std::size_t>(std::count_if(
        names.begin(), names.end(), [](const std::string& n) { return n.starts_with("lane-"); }));
}

std::string upload_line(uint64_t id, std::string_view bytes) {
    return R"({"id":)" + std::to_string(id) +
           R"(,"method":"file.upload","params":{"name":"big.bin","data":")" +
           base64::encode(bytes) + "\"}}\n";
}

// Writes all of `bytes` to the non-blocking `fd`, waiting for room until the deadline.
bool write_all_until(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(fd, bytes.data(), bytes.size());
            if (w > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(w));
                continue;
            }
        } else if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        pollfd room{fd, POLLOUT, 0};
        if (::poll(&room, 1, remaining_ms(deadline)) <= 0)
            return false;
    }
    return true;
}

void make_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ASSERT_GE(flags, 0);
    ASSERT_EQ(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK), 0);
}

// A client whose bridge handed its input and output over to the daemon (the daemon got `input`
// and `output`, and the client keeps its own copies of them, the same open file descriptions),
// and which then makes them blocking, as a program that shares them may. It asks twice, then
// sends requests without reading their replies until its output is full, and stays.
void adopted_client_turns_blocking(const TestDaemon& daemon, Probers& probers, int input,
                                   int output, int client_in, int client_out) {
    UniqueFd control = connect_to(daemon.socket_path());
    const int pair[] = {input, output};
    ASSERT_TRUE(send_with_descriptors(control.get(),
                                      R"({"id":1,"method":"bridge.adopt"})"
                                      "\n",
                                      pair)
                    .ok());
    ASSERT_TRUE(set_non_blocking(client_in).ok());
    const std::string ask = R"({"id":2,"method":"session.list"})"
                            "\n";
    FdReader replies;
    for (int round = 0; round < 2; ++round) {
        // The first answer shows the daemon serves the pair; the daemon's read after the second
        // meets descriptions that have been made blocking.
        ASSERT_TRUE(write_all_until(client_in, ask, Clock::now() + kPatience));
        ASSERT_EQ(replies.next_line(client_out, kPatience), R"({"id":2,"result":[]})");
        if (round == 0) {
            make_blocking(input);
            make_blocking(output);
        }
    }
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += R"({"id":3,"method":"daemon.info"})"
                "\n";
    ASSERT_TRUE(write_all_until(client_in, many, Clock::now() + kPatience));
    // Long enough that a lane held up by this client shows: the other probers answer meanwhile.
    EXPECT_TRUE(probers.wait_replies(40 * 2 * kMaxLanes));
}

// 128 connections (two on every lane) ask for "daemon.info" every 50 ms while one more connection,
// on a lane with two of them, does something heavy. No prober waits much longer than it did before
// the hog came: once a 70 MB request or a 37 MB upload held three of them for seconds, so did the
// error naming a 70 MB method (encoded whole on the lane), and a bridge's client that made its
// pipes blocking held them for as long as it stayed.
TEST(ConnectionLoad, OneConnectionsHeavyWorkHoldsUpNoOtherConnectionOfItsLane) {
    TestDaemon daemon;
    daemon.start();
    Probers probers(daemon.socket_path(), 2 * kMaxLanes, milliseconds(50));
    ASSERT_TRUE(probers.wait_rounds(1));
    ASSERT_EQ(lanes_of(daemon.pid()), kMaxLanes) << "the probers share every lane";

    struct Row {
        const char* name;
        std::function<void()> hog;
    };
    const std::vector<Row> rows = {
        {"a request of 70 MB (an upload over the limit)",
         [&] {
             Client hog(daemon.socket_path());
             hog.send_raw(upload_line(1, std::string(kMaxUploadBytes + 1, 'z')));
             Json reply = hog.reply(1, 120s);
             EXPECT_EQ(reply["error"]["message"], "file too large (50 MB, limit 50 MB)");
         }},
        {"a request of 70 MB naming a method the daemon does not know",
         [&] {
             Client hog(daemon.socket_path());
             const std::string name(70u << 20, 'm');
             hog.send_raw(R"({"id":1,"method":")" + name + "\"}\n");
             const std::string message = hog.reply(1, 120s)["error"]["message"];
             EXPECT_TRUE(message == "unknown method " + name.substr(0, 256) + "\u2026")
                 << message.substr(0, 300) << " (" << message.size() << " bytes)";
         }},
        {"an upload of 37 MB",
         [&] {
             Client hog(daemon.socket_path());
             hog.send_raw(upload_line(1, std::string(28u << 20, 'u')));
             Json reply = hog.reply(1, 120s);
             EXPECT_TRUE(reply.contains("result")) << reply.dump().substr(0, 200);
         }},
        {"a bridge's pipes that its client makes blocking",
         [&] {
             int in[2], out[2];
             ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
             ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
             UniqueFd input(in[0]), client_in(in[1]), client_out(out[0]), output(out[1]);
             adopted_client_turns_blocking(daemon, probers, input.get(), output.get(),
                                           client_in.get(), client_out.get());
         }},
        {"a bridge's socket that its client makes blocking",
         [&] {
             int ends[2];
             ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
             UniqueFd client(ends[0]), bridge(ends[1]);
             adopted_client_turns_blocking(daemon, probers, bridge.get(), bridge.get(),
                                           client.get(), client.get());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        probers.reset();
        ASSERT_TRUE(probers.wait_rounds(5));
        const milliseconds before = probers.longest_wait();
        probers.reset();
        row.hog();
        const milliseconds during = probers.longest_wait();
        // Generous for a busy machine, where the hog's own work takes processor time from the
        // probers; a lane held up by the hog shows as a second or more.
        EXPECT_LE(during, before + milliseconds(500)) << "before the hog: " << before.count();
        ASSERT_TRUE(probers.wait_rounds(1)) << "every prober is served again";
    }
}

// The most memory the process `pid` has held, in bytes.
std::size_t peak_memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            std::istringstream fields(line.substr(6));
            std::size_t kib = 0;
            fields >> kib;
            return kib << 10;
        }
    }
    return 0;
}

// Two uploads of the largest size the daemon takes, at once: each request line is about 70 MB.
// Both are stored whole, and the daemon holds each line about once while it decodes it: once it
// reached 852 MB for the two, a copy of each line at every step.
TEST(ConnectionLoad, TwoUploadsOfTheLargestSizeAtOnceAreStoredAndHeldAboutOnceEach) {
    TestDaemon daemon;
    daemon.start();
    std::string bytes(kMaxUploadBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
    const std::string line = upload_line(1, bytes);
    const std::size_t before = peak_memory(daemon.pid());

    Client first(daemon.socket_path());
    Client second(daemon.socket_path());
    std::thread sending([&] { first.send_raw(line); });
    second.send_raw(line);
    sending.join();
    for (Client* c : {&first, &second}) {
        Json reply = c->reply(1, 120s);
        ASSERT_TRUE(reply.contains("result")) << reply.dump();
        EXPECT_EQ(read_file(reply["result"]["path"].get<std::string>()), bytes);
    }
    const std::size_t peak = peak_memory(daemon.pid());
    // About 140 MB for each line at its peak (the line and the decoded payload text), and the
    // daemon's own; far below a copy at every step.
    EXPECT_LT(peak, before + (400u << 20)) << "peak " << (peak >> 20) << " MiB";
}

}  // namespace
}  // namespace pivrad::testing
