// One client connection: line framing, invalid lines, pipelining with a half-close, unknown
// methods and the limits that protect the daemon from a client (with the real binary), plus the
// outgoing queue's limit and the event forwarder's lag rule on their own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <asio/co_spawn.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>

#include "async/broadcast.hpp"
#include "base/fd_io.hpp"
#include "base/fd_passing.hpp"
#include "base/unique_fd.hpp"
#include "server/connection.hpp"
#include "support/daemon_harness.hpp"
#include "support/runtime_fixture.hpp"

namespace pivrad::testing {
namespace {

class Connection : public ::testing::Test {
  protected:
    void SetUp() override {
        daemon.start();
        client.emplace(daemon.socket_path());
    }

    bool log_has(const std::string& text) {
        return eventually([&] { return daemon.log_text().find(text) != std::string::npos; });
    }

    // The ids of every reply until the daemon closes the connection.
    static std::vector<uint64_t> reply_ids_until_closed(Client& c) {
        std::vector<uint64_t> ids;
        while (auto line = c.next_line())
            ids.push_back(Json::parse(*line)["id"].get<uint64_t>());
        return ids;
    }

    TestDaemon daemon;
    std::optional<Client> client;
};

TEST_F(Connection, UnknownMethodsAreAnsweredWithTheirNameAsReceived) {
    for (const char* method :
         {"session.List", "SESSION.LIST", "nope", "session.list ", "session.waitx"}) {
        SCOPED_TRACE(method);
        Json r = client->call(method, Json::object());
        EXPECT_EQ(r["error"],
                  (Json{{"code", -32601}, {"message", std::string("unknown method ") + method}}));
    }
}

TEST_F(Connection, InvalidAndBlankLinesGetNoReplyAndTheNextRequestIsServed) {
    const std::string lines[] = {
        R"({"method":"daemon.info"})",
        "not json",
        R"({"id":1,"method":"daemon.info"} x)",
        "",
        "  \t ",
        "\r",
    };
    for (const std::string& line : lines)
        client->send_line(line);
    client->send_line(R"({"id":7,"method":"session.list"})");
    auto next = client->next_line();
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, R"({"id":7,"result":[]})");
    EXPECT_TRUE(log_has("invalid request: missing field `id` at line 1 column 24"));
    EXPECT_TRUE(log_has("invalid request: expected ident at line 1 column 2"));
    EXPECT_TRUE(log_has("invalid request: trailing characters at line 1 column 33"));
}

// A million junk lines once took 128 MB of log. One connection's warnings are logged for the
// first few lines only, and then counted.
TEST_F(Connection, RepeatedWarningsOfOneConnectionAreCountedNotEachLogged) {
    std::string junk;
    for (int i = 0; i < 1000; ++i)
        junk += "junk " + std::to_string(i) + "\n";
    client->send_raw(junk);
    EXPECT_EQ(client->result("session.list"), Json::array()) << "the connection still serves";
    client->shutdown_write();
    ASSERT_TRUE(client->closed_by_peer());
    ASSERT_TRUE(log_has("left out 995 more invalid requests of this connection in all"));
    const std::string log = daemon.log_text();
    std::size_t logged = 0;
    for (std::size_t at = log.find("invalid request: "); at != std::string::npos;
         at = log.find("invalid request: ", at + 1))
        ++logged;
    EXPECT_EQ(logged, 5u) << log;
    for (const char* count : {"10", "100"})
        EXPECT_NE(log.find(std::string("left out ") + count +
                           " more invalid requests of this "
                           "connection so far"),
                  std::string::npos)
            << log;
    Client other(daemon.socket_path());
    other.send_line("more junk");
    EXPECT_TRUE(log_has("invalid request: expected value at line 1 column 1"))
        << "another connection has warnings of its own";
}

TEST_F(Connection, PipelinedRequestsAreAllAnsweredInOrderBeforeTheDaemonCloses) {
    // A CRLF line, a blank line, a request that fails, and a last line without a terminator
    // followed by the end of the client's input.
    client->send_raw(R"({"id":1,"method":"daemon.info"})"
                     "\r\n"
                     R"({"id":2,"method":"session.list"})"
                     "\n\n"
                     R"({"id":3,"method":"nope"})"
                     "\n"
                     R"({"id":4,"method":"session.kill","params":{}})"
                     "\n"
                     R"({"id":5,"method":"session.list"})");
    client->shutdown_write();
    EXPECT_EQ(reply_ids_until_closed(*client), (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(client->closed_by_peer());
}

TEST_F(Connection, ALineThatIsNotUtf8EndsTheConnectionAfterTheEarlierReplies) {
    client->send_raw(R"({"id":1,"method":"session.list"})"
                     "\n"
                     "{\"id\":2,\"method\":\"\xff\"}\n"
                     R"({"id":3,"method":"session.list"})"
                     "\n");
    EXPECT_EQ(reply_ids_until_closed(*client), (std::vector<uint64_t>{1}));
    EXPECT_TRUE(client->closed_by_peer());
    EXPECT_TRUE(log_has("connection closed: stream did not contain valid UTF-8"));
}

TEST_F(Connection, ARequestLineLongerThan128MiBClosesTheConnection) {
    const std::size_t limit = 128u << 20;
    client->send_line(R"({"id":1,"method":"session.list"})");
    std::string block(1 << 20, 'a');
    for (std::size_t sent = 0; sent < limit; sent += block.size())
        client->send_raw(block);
    client->send_raw("a");
    EXPECT_EQ(reply_ids_until_closed(*client), (std::vector<uint64_t>{1}));
    EXPECT_TRUE(client->closed_by_peer());
    EXPECT_TRUE(log_has("connection closed: request line too long"));
}

// Sends `bytes` bytes of one unfinished line; false when the daemon closed the connection first.
bool send_unfinished(Client& c, std::size_t bytes) {
    const std::string block(1 << 20, 'a');
    try {
        for (std::size_t sent = 0; sent < bytes; sent += block.size())
            c.send_raw(block);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

// Four half-sent lines of 127 MiB each once took the daemon to 670 MB: what all connections hold
// together is capped too. The connection that asks for more is closed; the others go on.
TEST_F(Connection, UnfinishedRequestsOfAllConnectionsAreCappedTogether) {
    const std::size_t each = 100u << 20;
    Client first(daemon.socket_path());
    Client second(daemon.socket_path());
    Client third(daemon.socket_path());
    ASSERT_TRUE(send_unfinished(first, each));
    ASSERT_TRUE(send_unfinished(second, each));
    // The daemon has read all but what the socket holds: the third goes past 256 MiB.
    (void)send_unfinished(third, each);
    EXPECT_TRUE(third.closed_by_peer(30s));
    EXPECT_TRUE(log_has("unfinished requests of all connections take too much memory"));
    for (Client* c : {&first, &second}) {
        c->send_raw("\n");
        EXPECT_EQ(c->result("session.list", nullptr, 30s), Json::array());
    }
    EXPECT_EQ(client->result("daemon.info")["pid"], daemon.pid());
}

// A connection that subscribed to `id` and never reads anything; its socket takes little.
UniqueFd subscribe_without_reading(const std::string& socket_path, const std::string& id) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int small = 4096;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("connect failed");
    const std::string line =
        R"({"id":1,"method":"session.subscribe","params":{"id":")" + id + "\"}}\n";
    if (::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(line.size()))
        throw std::runtime_error("send failed");
    return fd;
}

// Whether the daemon has shut the connection down, seen without reading what it holds.
bool cut_off(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP)) != 0;
}

// Ten subscribers that never read once took the daemon to 665 MB, each up to its own limit, and a
// subscriber that read more slowly than its session printed was cut off by the cap on what all
// connections hold. A subscription now takes no more output while its connection holds a few MiB:
// the session's bus drops the oldest output, the daemon says so, and the connection stays.
TEST_F(Connection, SubscribersThatFallBehindLoseTheOldestOutputAndKeepTheirConnection) {
    constexpr std::size_t kPrinted = 80'000'000;
    Json created = client->result(
        "session.create", {{"cwd", daemon.root()},
                           {"command", "/bin/sh"},
                           {"args",
                            {"-c", "yes 0123456789abcdefghijklmnopqrstuvwxyz | head -c " +
                                       std::to_string(kPrinted) + "; echo done-$((6*7))"}}});
    const std::string id = created["id"];
    std::vector<std::unique_ptr<Client>> behind;
    for (int i = 0; i < 3; ++i) {
        behind.push_back(std::make_unique<Client>(daemon.socket_path()));
        behind.back()->result("session.subscribe", {{"id", id}});
    }
    UniqueFd never_reads = subscribe_without_reading(daemon.socket_path(), id);
    // Nobody reads until the session has printed everything.
    ASSERT_TRUE(eventually(
        [&] {
            for (const Json& s : client->result("session.list"))
                if (s["id"] == id)
                    return s["status"] == "exited";
            return false;
        },
        4 * kPatience));

    for (auto& c : behind) {
        std::string got = c->output_until(
            id, [](const std::string& out) { return out.find("done-42") != std::string::npos; });
        EXPECT_LT(got.size(), kPrinted / 2);
        EXPECT_EQ(c->result("daemon.info")["pid"], daemon.pid());
    }
    EXPECT_FALSE(cut_off(never_reads.get()));
    EXPECT_TRUE(log_has("subscriber lagged by "));
    EXPECT_EQ(daemon.log_text().find("takes too much memory"), std::string::npos);
}

// ---- The outgoing queue and the event forwarder on their own ---------------------------------

struct SocketPair {
    SocketPair() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            throw std::runtime_error("socketpair");
    }
    ~SocketPair() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // What the peer reads without waiting: 0 at end of input, -1 when nothing is there yet.
    ssize_t peer_reads() const {
        char b;
        return ::recv(fds[1], &b, 1, MSG_DONTWAIT);
    }
    // Everything the peer can read now.
    std::string peer_drain() const {
        std::string all;
        char b[65536];
        ssize_t n = 0;
        while ((n = ::recv(fds[1], b, sizeof b, MSG_DONTWAIT)) > 0)
            all.append(b, static_cast<std::size_t>(n));
        return all;
    }
    // Fills our sending direction until the socket takes nothing more, as a client that stopped
    // reading leaves it.
    void fill() const {
        std::string block(65536, 'f');
        while (::send(fds[0], block.data(), block.size(), MSG_DONTWAIT) > 0) {
        }
    }
    int fds[2];
};

TEST(Outbox, LinesGoStraightToTheSocketWhileNothingIsQueued) {
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0]);
    EXPECT_TRUE(out.send("one"));
    EXPECT_TRUE(out.send("two"));
    EXPECT_EQ(sockets.peer_drain(), "one\ntwo\n");
    EXPECT_EQ(rx.try_recv(), std::nullopt);
}

// Once a line had to wait, every later line waits behind it, even when the socket has room again:
// the writer sends them in order.
TEST(Outbox, ALineNeverOvertakesOneThatIsQueued) {
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0]);
    sockets.fill();
    EXPECT_TRUE(out.send("first"));
    (void)sockets.peer_drain();
    EXPECT_TRUE(out.send("second"));
    EXPECT_EQ(sockets.peer_reads(), -1);
    EXPECT_EQ(rx.try_recv(), "first\n");
    EXPECT_EQ(rx.try_recv(), "second\n");
}

// Limits for a test: `per_connection` bytes for a client that has taken nothing for `stall`, and
// `daemon` bytes for all connections together, where a client that has taken or been given
// nothing for `reading` may be cut.
std::shared_ptr<OutputBudget> budget(std::size_t per_connection, std::chrono::milliseconds stall,
                                     std::size_t daemon = SIZE_MAX,
                                     std::chrono::milliseconds reading = 0ms) {
    OutputLimits limits;
    limits.per_connection = per_connection;
    limits.stall = stall;
    limits.daemon = daemon;
    limits.reading = reading;
    return std::make_shared<OutputBudget>(limits);
}

TEST(Outbox, AClientThatStopsReadingIsCutOffOnceTheQueueHoldsMoreThanTheLimit) {
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0], budget(100, 0ms));
    sockets.fill();
    EXPECT_TRUE(out.send(std::string(59, 'a')));
    EXPECT_TRUE(out.send(std::string(39, 'b')));
    EXPECT_FALSE(out.send("c"));
    EXPECT_EQ(sockets.peer_drain().find_first_not_of('f'), std::string::npos);
    EXPECT_EQ(sockets.peer_reads(), 0);
    EXPECT_EQ(rx.try_recv(), std::string(59, 'a') + "\n");
}

// The limit is for a client that stops reading: a reply or event larger than it reaches a
// client that reads, and so does a line behind it while the client is still taking it.
TEST(Outbox, ALineLongerThanTheLimitGoesOutWhenNothingWaitsBeforeIt) {
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0], budget(100, 1h));
    EXPECT_TRUE(out.send(std::string(1000, 'a')));
    EXPECT_EQ(sockets.peer_drain(), std::string(1000, 'a') + "\n");
    const std::string big(4 << 20, 'b');
    EXPECT_TRUE(out.send(big));
    std::string sent = sockets.peer_drain();
    EXPECT_TRUE(out.send("c")) << "the client took part of the line a moment ago";
    auto rest = rx.try_recv();
    ASSERT_TRUE(rest);
    EXPECT_EQ(sent + *rest, big + "\n");
    EXPECT_EQ(rx.try_recv(), "c\n");
}

TEST(Outbox, ACutAfterTheConnectionLetGoOfItsSocketTouchesNoDescriptor) {
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0], budget(10, 0ms));
    forget_socket(*out.shared());
    EXPECT_TRUE(out.send("queued"));
    EXPECT_FALSE(out.send(std::string(11, 'x')));
    EXPECT_EQ(sockets.peer_reads(), -1);
}

// A 100 MB reply followed by a small one once cut off a client that read as fast as it could,
// after about 250 KB: the small line found most of the large one still waiting.
TEST(Outbox, AClientThatReadsGetsALargeReplyAndTheLineBehindIt) {
    test_support::TestRuntime rt;
    SocketPair sockets;
    asio::local::stream_protocol::socket socket(rt.context(), asio::local::stream_protocol(),
                                                ::dup(sockets.fds[0]));
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), socket.native_handle());
    std::size_t received = 0;
    std::string tail;
    std::thread reader([&] {
        char chunk[1 << 16];
        ssize_t n = 0;
        while ((n = ::recv(sockets.fds[1], chunk, sizeof chunk, 0)) > 0) {
            received += static_cast<std::size_t>(n);
            tail += std::string(chunk, static_cast<std::size_t>(n));
            tail.erase(0, tail.size() > 17 ? tail.size() - 17 : 0);
        }
    });
    const std::string big(100u << 20, 'a');
    EXPECT_TRUE(out.send(big));
    EXPECT_TRUE(out.send("small"));
    std::shared_ptr<PendingOutput> pending = out.shared();
    out.reset();
    EXPECT_TRUE(rt.run(write_messages(std::move(rx), pending, socket), 300s));
    reader.join();
    EXPECT_EQ(received, big.size() + 7);
    EXPECT_EQ(tail, std::string(10, 'a') + "\nsmall\n");
}

// What all connections hold together is capped: past the cap, the connection whose client has
// gone longest without taking anything is cut, whichever connection asked for more.
TEST(Outbox, PastTheDaemonsCapTheClientThatWaitedLongestIsCutOff) {
    SocketPair first_sockets, second_sockets;
    auto shared_budget = budget(SIZE_MAX, 1h, 1000);
    auto [first_tx, first_rx] = make_queue<std::string>();
    auto [second_tx, second_rx] = make_queue<std::string>();
    Outbox first(std::move(first_tx), first_sockets.fds[0], shared_budget);
    Outbox second(std::move(second_tx), second_sockets.fds[0], shared_budget);
    first_sockets.fill();
    second_sockets.fill();
    EXPECT_TRUE(first.send(std::string(599, 'a')));
    EXPECT_TRUE(second.send(std::string(299, 'b')));
    EXPECT_EQ(shared_budget->total(), 900u);
    EXPECT_TRUE(second.send(std::string(199, 'c')));
    EXPECT_EQ(shared_budget->total(), 500u) << "the first connection's bytes are given back";
    EXPECT_FALSE(first.send("d"));
    (void)first_sockets.peer_drain();
    EXPECT_EQ(first_sockets.peer_reads(), 0) << "the first client is cut off";
    (void)second_sockets.peer_drain();
    EXPECT_EQ(second_sockets.peer_reads(), -1) << "the second client is still served";
    EXPECT_TRUE(second.send("e"));
}

// Two replies of 70 MB at once took the daemon past its cap and cut one of the clients reading
// them. A client that was given its bytes or took some a moment ago is reading: past the cap, it
// is not cut.
TEST(Outbox, PastTheDaemonsCapClientsThatAreReadingAreNotCutOff) {
    SocketPair first_sockets, second_sockets;
    auto shared_budget = budget(SIZE_MAX, 1h, 1000, 1h);
    auto [first_tx, first_rx] = make_queue<std::string>();
    auto [second_tx, second_rx] = make_queue<std::string>();
    Outbox first(std::move(first_tx), first_sockets.fds[0], shared_budget);
    Outbox second(std::move(second_tx), second_sockets.fds[0], shared_budget);
    first_sockets.fill();
    second_sockets.fill();
    EXPECT_TRUE(first.send(std::string(599, 'a')));
    EXPECT_TRUE(second.send(std::string(599, 'b')));
    EXPECT_TRUE(first.send("c"));
    EXPECT_EQ(shared_budget->total(), 1202u);
    (void)first_sockets.peer_drain();
    (void)second_sockets.peer_drain();
    EXPECT_EQ(first_sockets.peer_reads(), -1);
    EXPECT_EQ(second_sockets.peer_reads(), -1);
}

TEST(Outbox, NothingIsSentAfterTheSocketFailed) {
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0]);
    ::shutdown(sockets.fds[1], SHUT_RD);
    ::shutdown(sockets.fds[0], SHUT_WR);
    EXPECT_FALSE(out.send("lost"));
    EXPECT_FALSE(out.send("also lost"));
    EXPECT_EQ(rx.try_recv(), std::nullopt);
}

// A connection served on a bridge's pipes: lines go straight into the pipe, and what ends a
// socket's connection (a cut, a failed write) ends it through the hook that closes its pair, as a
// pipe cannot be shut down.
TEST(Outbox, OnAnAdoptedPipeLinesAreWrittenAndACutOrAFailureEndsTheConnection) {
    for (bool reader_gone : {false, true}) {
        SCOPED_TRACE(reader_gone ? "the client closed its end" : "the client stopped reading");
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        UniqueFd read_end(ends[0]), write_end(ends[1]);
        auto [tx, rx] = make_queue<std::string>();
        Outbox out(std::move(tx), write_end.get(), budget(100, 0ms));
        int ended = 0;
        out.adopted(false, [&ended] { ++ended; });
        EXPECT_TRUE(out.send("direct"));
        char got[16] = {};
        EXPECT_EQ(::read(read_end.get(), got, sizeof got), 7);
        EXPECT_STREQ(got, "direct\n");
        EXPECT_EQ(rx.try_recv(), std::nullopt);

        if (reader_gone) {
            read_end.reset();
            // As in the daemon, the write fails with EPIPE rather than end the process.
            struct sigaction ignore {
            }, before{};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGPIPE, &ignore, &before);
            EXPECT_FALSE(out.send("lost"));
            ::sigaction(SIGPIPE, &before, nullptr);
            EXPECT_EQ(out.shared()->error, EPIPE);
        } else {
            while (::write(write_end.get(), "f", 1) == 1) {
            }
            EXPECT_TRUE(out.send(std::string(99, 'a')));
            EXPECT_FALSE(out.send("b"));
            EXPECT_EQ(out.shared()->error, 0) << "a cut is no failure to write";
        }
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(out.send("c"));
        EXPECT_EQ(ended, 1);
    }
}

// A client served on the pipes a bridge handed over stops reading while it goes on sending
// requests: its connection is cut like a socket's, which ends the pair's reader and writer (a
// pipe cannot be shut down), and the bridge is told the connection ended without a failed write.
TEST(AdoptedConnection, AClientThatStopsReadingIsCutAndTheBridgeIsToldOfTheEnd) {
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    test_support::TestRuntime rt;
    auto state = std::make_shared<ServerState>();
    state->executor = rt.executor();
    state->output = budget(1000, 0ms);
    SocketPair control;
    int input[2], output[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    UniqueFd client_in(input[1]), client_out(output[0]);
    {
        UniqueFd bridge_in(input[0]), bridge_out(output[1]);
        const int pair[] = {bridge_in.get(), bridge_out.get()};
        ASSERT_TRUE(send_with_descriptors(control.fds[1],
                                          R"({"id":1,"method":"bridge.adopt"})"
                                          "\n",
                                          pair));
    }
    // Requests until the daemon lets go of the input (each reply is about 20 bytes), or the test
    // gives up.
    std::atomic<bool> give_up{false};
    ASSERT_TRUE(set_non_blocking(client_in.get()));
    std::thread requests([fd = client_in.get(), &give_up] {
        const std::string request = R"({"id":2,"method":"session.list"})"
                                    "\n";
        std::string batch;
        for (int i = 0; i < 1000; ++i)
            batch += request;
        for (std::size_t at = 0; !give_up;) {
            ssize_t n = ::write(fd, batch.data() + at, batch.size() - at);
            if (n > 0) {
                at = (at + static_cast<std::size_t>(n)) % batch.size();
            } else if (errno == EAGAIN) {
                pollfd room{fd, POLLOUT, 0};
                (void)::poll(&room, 1, 100);
            } else {
                break;
            }
        }
    });
    asio::local::stream_protocol::socket socket(rt.context(), asio::local::stream_protocol(),
                                                ::dup(control.fds[0]));
    auto served = [&]() -> asio::awaitable<void> {
        co_await asio::co_spawn(asio::make_strand(rt.context()),
                                handle_connection(std::move(socket), state), asio::use_awaitable);
    };
    EXPECT_TRUE(rt.run(served(), 120s));
    give_up = true;
    requests.join();
    ::sigaction(SIGPIPE, &before, nullptr);

    FdReader bridge;
    EXPECT_EQ(bridge.next_line(control.fds[1], kPatience),
              R"({"id":1,"result":{"output_failed":false}})");
    FdReader client;
    while (client.fill(client_out.get(), std::chrono::steady_clock::now() + kPatience)) {
    }
    EXPECT_TRUE(client.ended()) << "the daemon closed its end of the client's output";
    EXPECT_EQ(client.text().substr(0, 21), R"({"id":2,"result":[]})"
                                           "\n");
}

TEST(EventForwarder, ForwardsEveryEventInOrderUntilTheBusCloses) {
    test_support::TestRuntime rt;
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0]);
    BroadcastSender<std::string> bus(4);
    auto receiver = bus.subscribe();
    for (const char* e : {"e1", "e2", "e3"})
        bus.send(std::string(e));
    bus.reset();
    ASSERT_TRUE(rt.run(forward_events(std::move(receiver), out, {})));
    EXPECT_EQ(sockets.peer_drain(), "e1\ne2\ne3\n");
}

// A client that missed events has a stale session list; it must reconnect and list again.
TEST(EventForwarder, AClientThatFellBehindTheBusIsCutOff) {
    test_support::TestRuntime rt;
    SocketPair sockets;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), sockets.fds[0]);
    BroadcastSender<std::string> bus(4);
    auto receiver = bus.subscribe();
    for (int i = 0; i < 6; ++i)
        bus.send("e" + std::to_string(i));
    ASSERT_TRUE(rt.run(forward_events(std::move(receiver), out, {})));
    EXPECT_EQ(rx.try_recv(), std::nullopt);
    EXPECT_EQ(sockets.peer_drain(), "");
    EXPECT_EQ(sockets.peer_reads(), 0);
}

}  // namespace
}  // namespace pivrad::testing
