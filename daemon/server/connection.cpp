#include "server/connection.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <asio/buffer.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <nlohmann/json.hpp>

#include "async/blocking_pool.hpp"
#include "async/spawn.hpp"
#include "base/fd_passing.hpp"
#include "base/unicode.hpp"
#include "log/log.hpp"
#include "server/dispatch.hpp"
#include "server/outbox.hpp"
#include "wire/line_framer.hpp"

namespace pivrad {

namespace {

constexpr std::size_t kReadBuffer = 8192;
constexpr std::size_t kMaxLine = 128u << 20;  // a longer request line closes the connection
// Request lines and replies from this size on are decoded and encoded off the connection's lane.
constexpr std::size_t kLargeLine = 4u << 20;
// What all connections together may hold of unfinished request lines: a few clients that each
// send most of a maximal line and stop would otherwise take the daemon's memory.
constexpr std::size_t kMaxBufferedInput = 256u << 20;
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);
// How long a connection serves the lines it has in a row before the other connections of its lane
// get their turn: a client that sends thousands of requests at once holds its lane-mates up for
// no longer than this at a time.
constexpr auto kTurn = std::chrono::milliseconds(2);

using Socket = asio::local::stream_protocol::socket;

// A bridge hands its standard input and output over with this, the first request of its
// connection, so that the daemon serves its client on them directly (see handle_connection).
constexpr std::string_view kAdopt = "bridge.adopt";
constexpr int kAdoptedPipeSize = 256 << 10;
// A bridge's "bridge.adopt" carries two descriptors; before its first line ends, a connection
// keeps no more than those.
constexpr std::size_t kAdoptedDescriptors = 2;

bool was_cut(PendingOutput& out) {
    std::lock_guard lock(out.mutex);
    return out.cut;
}

// A client cut off for not reading leaves behind up to the daemon's cap of freed lines, which the
// allocator would otherwise keep for good.
void give_back_memory() {
    ::malloc_trim(0);
}

// Waits while the client has much of this connection's replies still to take (or until the
// connection is cut or fails).
asio::awaitable<void> wait_for_room(const Outbox& out, const asio::any_io_executor& strand) {
    for (;;) {
        auto woken =
            std::make_shared<asio::steady_timer>(strand, asio::steady_timer::time_point::max());
        auto wake = [woken, strand] { asio::post(strand, [woken] { woken->cancel(); }); };
        if (out.room_for_replies(wake))
            co_return;
        (void)co_await woken->async_wait(kTuple);
    }
}

// Sends the reply of a method that answers later, once it has one.
asio::awaitable<void> send_reply_later(asio::awaitable<Reply> reply, Outbox out, uint64_t id) {
    Reply value = co_await std::move(reply);
    send_reply(out, id, value);
}

// Warnings about one connection's bad lines: the first few are logged, the rest only counted
// (the count is logged when it reaches a power of ten and when the connection ends), so that a
// client that sends junk cannot fill the disk through the log.
class WarningLimit {
  public:
    static constexpr uint64_t kLogged = 5;

    // Whether this warning is logged itself.
    bool take() {
        ++seen_;
        const uint64_t left_out = suppressed();
        if (left_out >= next_count_) {
            next_count_ *= 10;
            log_count("so far");
        }
        return seen_ <= kLogged;
    }
    uint64_t suppressed() const { return seen_ > kLogged ? seen_ - kLogged : 0; }
    void log_count(const char* when) const {
        const std::string count = std::to_string(suppressed());
        log::warn("pivrad::server",
                  "left out " + count + " more invalid requests of this connection " + when);
    }

  private:
    uint64_t seen_ = 0;
    uint64_t next_count_ = 10;
};

// What a line holds, as far as it can be read on any thread: whether it ends the connection (it
// is not UTF-8), asks for nothing (blank), cannot be read as a request (the decoder's message),
// or is a request, with its params decoded and checked for the method it names (the error for an
// unknown method; nothing for "bridge.adopt", which the connection answers itself).
struct ReadLine {
    enum class Kind { NotUtf8, Blank, Invalid, Request };
    Kind kind = Kind::Blank;
    std::string invalid;
    Request request;  // its params are moved into `call`
    const Method* method = nullptr;
    std::optional<Call> call;
};

ReadLine read_envelope(std::string_view line) {
    ReadLine read;
    if (!is_valid_utf8(line)) {
        read.kind = ReadLine::Kind::NotUtf8;
    } else if (!is_blank(line)) {
        auto request = decode_request(line);
        if (request.ok()) {
            read.kind = ReadLine::Kind::Request;
            read.request = std::move(*request);
        } else {
            read.kind = ReadLine::Kind::Invalid;
            read.invalid = request.error().message();
        }
    }
    return read;
}

void prepare_call(ReadLine& read) {
    if (read.kind != ReadLine::Kind::Request || read.request.method == kAdopt)
        return;
    read.method = find_method(read.request.method);
    if (read.method != nullptr) {
        read.call = read.method->prepare(std::move(read.request.params));
        return;
    }
    // The error names the method shortened; the request goes where it is read (a large one off
    // the lane).
    read.call = unknown_method(read.request.method);
    read.request.method = std::string();
    read.request.params = json::Value();
}

// Whether a reply is encoded off the lane.
bool is_large(const Reply& reply) {
    if (const auto* value = std::get_if<nlohmann::json>(&reply))
        return encodes_larger_than(*value, kLargeLine);
    return std::get<RpcError>(reply).message.size() >= kLargeLine;
}

// How one connection serves its lines: one request at a time, in arrival order.
//
// A line of megabytes (an upload, say) is decoded on the blocking pool and a reply of megabytes
// encoded there: the connection waits for them without holding its lane, whose other connections
// go on being served meanwhile. Shorter lines, keystrokes among them, are served right on the
// lane.
struct LineServer {
    ClientContext& ctx;
    asio::any_io_executor strand;
    WarningLimit invalid_requests;
    // Why the connection's first request, a "bridge.adopt", was refused; every later one is.
    std::optional<std::string> refused_adoption;

    // False when the line ends the connection (it is not valid UTF-8).
    asio::awaitable<bool> serve(std::string_view line) {
        ReadLine read = read_envelope(line);
        prepare_call(read);
        return answer(std::move(read));
    }

    asio::awaitable<bool> serve_large(TakenLine line) {
        auto work = [line = std::move(line)]() mutable {
            ReadLine read = read_envelope(line.view());
            line = TakenLine();  // what the request needs of it is decoded: it is held once
            prepare_call(read);
            return read;
        };
        auto read = co_await run_blocking(std::move(work));
        if (!read.ok()) {
            ReadLine failed;
            failed.kind = ReadLine::Kind::Invalid;
            failed.invalid = read.error().full_text();
            co_return co_await answer(std::move(failed));
        }
        co_return co_await answer(std::move(*read));
    }

    asio::awaitable<bool> answer(ReadLine read) {
        if (read.kind == ReadLine::Kind::NotUtf8)
            co_return false;
        if (read.kind == ReadLine::Kind::Blank)
            co_return true;
        if (read.kind == ReadLine::Kind::Invalid) {
            if (invalid_requests.take())
                log::warn("pivrad::server", "invalid request: " + read.invalid);
            co_return true;
        }
        Request& request = read.request;
        if (request.method == kAdopt) {
            std::string why = std::exchange(refused_adoption, std::nullopt)
                                  .value_or(
                                      "bridge.adopt is taken only as the first request of "
                                      "a connection");
            send_error(ctx.outgoing, request.id, invalid_params(std::move(why)));
            co_return true;
        }
        if (read.method == nullptr) {
            co_await send_reply_now(request.id, std::get<RpcError>(std::move(*read.call)));
            co_return true;
        }
        asio::awaitable<Reply> reply = run_call(std::move(*read.call), ctx);
        if (read.method->answers_later) {
            spawn_detached(strand, request.method,
                           send_reply_later(std::move(reply), ctx.outgoing, request.id));
            co_return true;
        }
        Reply now = co_await std::move(reply);
        co_await send_reply_now(request.id, std::move(now));
        co_await wait_for_room(ctx.outgoing, strand);
        co_return true;
    }

    asio::awaitable<void> send_reply_now(uint64_t id, Reply reply) {
        if (!is_large(reply)) {
            send_reply(ctx.outgoing, id, reply);
            co_return;
        }
        auto work = [id, reply = std::move(reply)] { return encode_reply(id, reply); };
        auto line = co_await run_blocking(std::move(work));
        if (line.ok())
            ctx.outgoing.send(std::move(*line));
    }
};

constexpr const char* kNotUtf8 = "stream did not contain valid UTF-8";

// This connection's share of the daemon-wide count of unfinished request bytes.
class InputShare {
  public:
    explicit InputShare(std::atomic<std::size_t>& total) : total_(total) {}
    ~InputShare() { total_ -= held_; }
    InputShare(const InputShare&) = delete;
    InputShare& operator=(const InputShare&) = delete;

    // Holds `bytes` from now on; answers the daemon-wide count.
    std::size_t hold(std::size_t bytes) {
        std::size_t total = bytes >= held_ ? total_ += bytes - held_ : total_ -= held_ - bytes;
        held_ = bytes;
        return total;
    }

  private:
    std::atomic<std::size_t>& total_;
    std::size_t held_ = 0;
};

// Serves `line`, the line `lines` handed out last; a long one is taken out of the framer, so that
// it is freed as soon as it is decoded.
asio::awaitable<bool> serve_line(LineFramer& lines, std::string_view line, LineServer& server) {
    if (line.size() >= kLargeLine)
        return server.serve_large(lines.take(line));
    return server.serve(line);
}

// Reads and serves lines, `head` (what was read before) first, until the input ends; answers the
// failure that ended it, or "" at a plain end of input.
template <class Stream>
asio::awaitable<std::string> serve_lines(Stream& input, LineServer& server, std::string head) {
    LineFramer lines;
    InputShare share(server.ctx.state->buffered_input);
    char chunk[kReadBuffer];
    for (bool first = true;; first = false) {
        std::string_view got = head;
        if (!first || head.empty()) {
            auto [ec, n] = co_await input.async_read_some(asio::buffer(chunk), kTuple);
            if (ec == asio::error::eof) {
                if (auto last = lines.rest(); last && !co_await serve_line(lines, *last, server))
                    co_return kNotUtf8;
                co_return "";
            }
            if (ec)
                co_return Error::from_errno(ec.value()).full_text();
            got = std::string_view(chunk, n);
        }
        lines.append(got);
        auto turn_ends = std::chrono::steady_clock::now() + kTurn;
        while (auto line = lines.next()) {
            if (!co_await serve_line(lines, *line, server))
                co_return kNotUtf8;
            if (std::chrono::steady_clock::now() >= turn_ends) {
                co_await asio::post(server.strand, asio::use_awaitable);
                turn_ends = std::chrono::steady_clock::now() + kTurn;
            }
        }
        lines.release_spare();
        if (lines.partial_size() > kMaxLine)
            co_return "request line too long";
        if (share.hold(lines.partial_size()) > kMaxBufferedInput) {
            log::warn("pivrad::server",
                      "unfinished requests of all connections take too much memory; closing "
                      "the connection that asked for more");
            co_return "too much unfinished input";
        }
    }
}

}  // namespace

// Writes what the outbox queued, in order, telling the outbox of every byte the client takes (so
// a client that reads a large reply is seen to read). Once it has written everything it marks the
// outbox idle again, under the outbox's lock, so the next line may go out directly.
template <class Stream>
asio::awaitable<void> write_messages(QueueReceiver<std::string> rx,
                                     std::shared_ptr<PendingOutput> out, Stream& output) {
    for (bool open = true; open;) {
        auto r = co_await rx.recv();
        if (!r.has_item())
            break;
        std::string line = std::move(*r);
        for (;;) {
            for (std::size_t written = 0; open && written < line.size();) {
                auto [ec, n] = co_await output.async_write_some(
                    asio::buffer(line.data() + written, line.size() - written), kTuple);
                std::vector<std::function<void()>> woken;
                {
                    std::lock_guard lock(out->mutex);
                    if (ec || n == 0) {
                        out->fail(ec ? ec.value() : EPIPE);
                        open = false;
                    } else {
                        out->took(n);
                        written += n;
                    }
                    woken = out->take_woken();
                }
                for (auto& wake : woken)
                    wake();
            }
            if (!open)
                break;
            std::lock_guard lock(out->mutex);
            auto next = rx.try_recv();
            if (!next) {
                out->idle = true;
                break;
            }
            line = std::move(*next);
        }
    }
    rx.close();
    if constexpr (std::is_same_v<Stream, Socket>) {
        std::error_code ignored;
        output.shutdown(asio::socket_base::shutdown_send, ignored);
    }
}

template asio::awaitable<void> write_messages(QueueReceiver<std::string>,
                                              std::shared_ptr<PendingOutput>, Socket&);
template asio::awaitable<void> write_messages(QueueReceiver<std::string>,
                                              std::shared_ptr<PendingOutput>, AdoptedStream&);

namespace {

using BusEvent = BroadcastReceiver<std::string>::R;

// Forwards one event of the bus to the client; false when forwarding ends (the bus is gone, or
// the client fell behind it and is cut).
bool forward_event(const BusEvent& r, const Outbox& out) {
    if (r.status == RecvStatus::Item) {
        out.send(**r.item);
        return true;
    }
    if (r.status == RecvStatus::Lagged) {
        log::warn("pivrad::server", "client lagged behind the event bus; closing its connection",
                  {{"lagged", r.lagged}});
        out.disconnect();
    }
    return false;
}

}  // namespace

asio::awaitable<void> forward_events(BroadcastReceiver<std::string> rx, Outbox out,
                                     std::stop_token stop) {
    for (;;) {
        BusEvent r = co_await rx.recv(stop);
        if (!forward_event(r, out))
            co_return;
    }
}

namespace {

// The connection's receiver of the event bus, subscribed when it was accepted, and the event
// that came before the connection knew where to send it (whether a bridge hands over its pair).
struct EarlyEvents {
    BroadcastReceiver<std::string> rx;
    std::optional<BusEvent> first;
};

// Takes the first event that comes while the connection's first line is awaited. A client that
// sends nothing but listens gets its events at once: the event settles that this connection is
// served as it is (`socket` stops waiting for the first line).
asio::awaitable<void> wait_first_event(EarlyEvents& early, Socket& socket, const bool& settled,
                                       std::stop_token stop) {
    BusEvent r = co_await early.rx.recv(stop);
    if (r.status == RecvStatus::Stopped)
        co_return;
    early.first = std::move(r);
    if (!settled) {
        std::error_code ignored;
        socket.cancel(ignored);
    }
}

// Serves requests read from `input` (`head` first) and sends through `out` to `output` (the same
// socket as `input`, or the write end of an adopted pair) until the input ends or fails.
template <class In, class Out>
asio::awaitable<void> serve_connection(In& input, Out& output, Outbox out,
                                       QueueReceiver<std::string> rx, EarlyEvents early,
                                       StatePtr state, std::string head,
                                       std::optional<std::string> refused_adoption) {
    auto strand = co_await asio::this_coro::executor;
    std::shared_ptr<PendingOutput> shared = out.shared();
    SpawnedCoroutine writer = spawn(strand, "connection writer",
                                    [rx = std::move(rx), shared, &output](std::stop_token) mutable {
                                        return write_messages(std::move(rx), shared, output);
                                    });
    SpawnedCoroutine events;
    if (!early.first || forward_event(*early.first, out))
        events = spawn(strand, "event forwarder",
                       [rx = std::move(early.rx), out](std::stop_token stop) mutable {
                           return forward_events(std::move(rx), out, stop);
                       });
    ClientContext ctx{state, out, {}, strand};
    out.reset();

    LineServer server{ctx, strand, {}, std::move(refused_adoption)};
    std::string failure = co_await serve_lines(input, server, std::move(head));
    if (server.invalid_requests.suppressed() != 0)
        server.invalid_requests.log_count("in all");

    for (auto& [id, subscription] : ctx.subscriptions)
        subscription.end();
    ctx.subscriptions.clear();
    events.stop();
    ctx.outgoing.reset();
    co_await writer.join();
    forget_socket(*shared);
    if (was_cut(*shared))
        give_back_memory();
    if (!failure.empty())
        log::debug("pivrad::server", "connection closed: " + failure);
}

// The first bytes of a connection, up to its first line feed (or a buffer's worth), and the
// descriptors that came with them: the first two, which a "bridge.adopt" would carry. More are
// closed as they come, so that a client cannot make the daemon hold descriptors until it runs out
// of them; one that sends descriptors a second time is `flooding`, and its connection is ended.
struct Head {
    std::string bytes;
    std::vector<UniqueFd> fds;
    std::size_t received = 0;  // the descriptors that came, kept or not
    bool flooding = false;
};

asio::awaitable<Head> read_head(Socket& socket) {
    Head head;
    bool had_descriptors = false;
    char chunk[kReadBuffer];
    for (;;) {
        auto [ec] = co_await socket.async_wait(asio::socket_base::wait_read, kTuple);
        if (ec)
            break;
        std::vector<UniqueFd> came;
        ssize_t n = receive_with_descriptors(socket.native_handle(), chunk, sizeof chunk, came);
        if (!came.empty()) {
            if (had_descriptors) {
                head.flooding = true;
                break;
            }
            had_descriptors = true;
            head.received += came.size();
            for (UniqueFd& fd : came) {
                if (head.fds.size() < kAdoptedDescriptors)
                    head.fds.push_back(std::move(fd));
            }
            came.clear();
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            break;  // the end or a failure, which the reader then meets itself
        head.bytes.append(chunk, static_cast<std::size_t>(n));
        if (head.bytes.find('\n') != std::string::npos || head.bytes.size() >= kReadBuffer)
            break;
    }
    co_return head;
}

// The client's input and output, handed over by a bridge; its descriptors are closed on the
// connection's strand.
struct AdoptedPair {
    explicit AdoptedPair(const asio::any_io_executor& strand) : input(strand), output(strand) {}
    void close() {
        input.close();
        output.close();
    }
    AdoptedStream input;
    AdoptedStream output;
};

// The pair to serve, or nothing with the reason in `refused`.
std::shared_ptr<AdoptedPair> adopt(Head& head, const asio::any_io_executor& strand,
                                   std::string& refused) {
    std::vector<UniqueFd>& fds = head.fds;
    if (head.received != kAdoptedDescriptors) {
        refused = "bridge.adopt carries two descriptors: standard input, then standard output";
        return nullptr;
    }
    for (const UniqueFd& fd : fds) {
        if (!is_pipe_or_socket(fd.get())) {
            refused = "bridge.adopt takes pipes and sockets only";
            return nullptr;
        }
    }
    auto pair = std::make_shared<AdoptedPair>(strand);
    for (auto [stream, fd] : {std::pair{&pair->input, &fds[0]}, {&pair->output, &fds[1]}}) {
        if (Status adopted = stream->adopt(std::move(*fd)); !adopted) {
            refused = "cannot serve the descriptors: " + adopted.error().full_text();
            return nullptr;
        }
    }
    // The client's output was a socket's buffer and a pipe behind it: the pipe alone holds less
    // (64 KiB), so the daemon's writer would take over more often for a client that reads in
    // bursts. About what both held; not more, as every user's pipes share a limit. Best effort:
    // a pipe that cannot grow stays as it is.
    if (!pair->output.is_socket())
        (void)::fcntl(pair->output.native_handle(), F_SETPIPE_SZ, kAdoptedPipeSize);
    return pair;
}

// Waits for the end of the bridge's control connection while its pair is served; the bridge
// gone (killed, say) ends the adopted connection too.
asio::awaitable<void> watch_bridge(Socket& control, std::shared_ptr<PendingOutput> shared) {
    char ignored[256];
    for (;;) {
        auto [ec] = co_await control.async_wait(asio::socket_base::wait_read, kTuple);
        if (ec == asio::error::operation_aborted)
            co_return;
        if (!ec) {
            ssize_t n = ::recv(control.native_handle(), ignored, sizeof ignored, MSG_DONTWAIT);
            if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)))
                continue;
        }
        cut_connection(*shared);
        co_return;
    }
}

// Serves the client on the pair a bridge handed over, as on a connection of its own, while the
// bridge's connection is watched for its end; then tells the bridge how its client's connection
// ended, in the reply to its request `id`, and closes.
asio::awaitable<void> serve_adopted(Socket control, std::shared_ptr<AdoptedPair> pair,
                                    EarlyEvents early, StatePtr state, uint64_t id) {
    auto strand = co_await asio::this_coro::executor;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), pair->output.native_handle(), state->output);
    std::shared_ptr<PendingOutput> shared = out.shared();
    // A cut ends the pair's reader and writer by closing it, on the strand: pipes cannot be shut
    // down. The connection may be gone by then.
    out.adopted(pair->output.is_socket(), [weak = std::weak_ptr<AdoptedPair>(pair), strand] {
        asio::post(strand, [weak] {
            if (auto live = weak.lock())
                live->close();
        });
    });
    SpawnedCoroutine watcher = spawn(strand, "bridge watcher", [&control, shared](std::stop_token) {
        return watch_bridge(control, shared);
    });
    co_await serve_connection(pair->input, pair->output, std::move(out), std::move(rx),
                              std::move(early), state, "", std::nullopt);
    pair->close();
    std::error_code ignored;
    control.cancel(ignored);
    co_await watcher.join();

    int error = 0;
    {
        std::lock_guard lock(shared->mutex);
        error = shared->error;
    }
    nlohmann::json result = {{"output_failed", error != 0}};
    if (error != 0)
        result["os_error"] = error;
    std::string line = encode_response(id, result) + "\n";
    // A few bytes on a socket nothing else was written to: they fit. A bridge that is gone
    // takes none, which is fine.
    (void)::send(control.native_handle(), line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

}  // namespace

// A connection whose first request is "bridge.adopt", sent with two descriptors (the bridge's
// standard input and output), is served on those: the client's bytes no longer pass through the
// bridge. Descriptors sent with anything else are closed once the first line is in (those beyond
// two at once, see read_head); later ones the kernel drops with the plain reads that follow. A
// refused adoption is answered with an error, and the connection goes on as any other (the
// bridge then relays).
asio::awaitable<void> handle_connection(Socket socket, StatePtr state) {
    auto strand = co_await asio::this_coro::executor;
    // Nothing is sent before the connection knows where to (the first line may hand over a pair),
    // but every event from its start on reaches the client.
    EarlyEvents early{state->events.subscribe(), std::nullopt};
    bool settled = false;
    SpawnedCoroutine first_event =
        spawn(strand, "first event", [&early, &socket, &settled](std::stop_token stop) {
            return wait_first_event(early, socket, settled, stop);
        });
    Head head = co_await read_head(socket);
    settled = true;
    first_event.stop();
    co_await first_event.join();
    if (head.flooding) {
        log::warn("pivrad::server",
                  "a client sent descriptors again before its first request; closing its "
                  "connection");
        co_return;
    }
    std::optional<std::string> refused;
    const std::size_t end_of_line = head.bytes.find('\n');
    if (end_of_line != std::string::npos) {
        auto request = decode_request(std::string_view(head.bytes).substr(0, end_of_line));
        if (request.ok() && request->method == kAdopt) {
            std::string why;
            if (auto pair = adopt(head, strand, why)) {
                co_await serve_adopted(std::move(socket), std::move(pair), std::move(early),
                                       std::move(state), request->id);
                co_return;
            }
            refused = std::move(why);
        }
    }
    head.fds.clear();

    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), socket.native_handle(), state->output);
    co_await serve_connection(socket, socket, std::move(out), std::move(rx), std::move(early),
                              std::move(state), std::move(head.bytes), std::move(refused));
}

}  // namespace pivrad
