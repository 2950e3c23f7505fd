#include "server/connection.hpp"

#include <malloc.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <utility>

#include <asio/buffer.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <nlohmann/json.hpp>

#include "async/spawn.hpp"
#include "base/unicode.hpp"
#include "log/log.hpp"
#include "server/dispatch.hpp"
#include "server/outbox.hpp"
#include "wire/line_framer.hpp"

namespace pivrad {

namespace {

constexpr std::size_t kReadBuffer = 8192;
constexpr std::size_t kMaxLine = 128u << 20;  // a longer request line closes the connection
// What all connections together may hold of unfinished request lines: a few clients that each
// send most of a maximal line and stop would otherwise take the daemon's memory.
constexpr std::size_t kMaxBufferedInput = 256u << 20;
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

using Socket = asio::local::stream_protocol::socket;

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

// How one connection serves its lines: one request at a time, in arrival order.
struct LineServer {
    ClientContext& ctx;
    asio::any_io_executor strand;
    WarningLimit invalid_requests;

    // False when the line ends the connection (it is not valid UTF-8).
    asio::awaitable<bool> serve(std::string_view line) {
        if (!is_valid_utf8(line))
            co_return false;
        if (is_blank(line))
            co_return true;
        auto request = decode_request(line);
        if (!request.ok()) {
            if (invalid_requests.take())
                log::warn("pivrad::server", "invalid request: " + request.error().message());
            co_return true;
        }
        const Method* method = find_method(request->method);
        if (method == nullptr) {
            send_error(ctx.outgoing, request->id, unknown_method(request->method));
            co_return true;
        }
        asio::awaitable<Reply> reply = method->serve(ctx, std::move(request->params));
        if (method->answers_later) {
            spawn_detached(strand, request->method,
                           send_reply_later(std::move(reply), ctx.outgoing, request->id));
            co_return true;
        }
        Reply now = co_await std::move(reply);
        send_reply(ctx.outgoing, request->id, now);
        co_await wait_for_room(ctx.outgoing, strand);
        co_return true;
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

// Reads and serves lines until the input ends; answers the failure that ended it, or "" at a
// plain end of input.
asio::awaitable<std::string> serve_lines(Socket& socket, LineServer& server) {
    LineFramer lines;
    InputShare share(server.ctx.state->buffered_input);
    char chunk[kReadBuffer];
    for (;;) {
        auto [ec, n] = co_await socket.async_read_some(asio::buffer(chunk), kTuple);
        if (ec == asio::error::eof) {
            if (auto last = lines.rest(); last && !co_await server.serve(*last))
                co_return kNotUtf8;
            co_return "";
        }
        if (ec)
            co_return Error::from_errno(ec.value()).full_text();
        lines.append(std::string_view(chunk, n));
        while (auto line = lines.next()) {
            if (!co_await server.serve(*line))
                co_return kNotUtf8;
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
asio::awaitable<void> write_messages(QueueReceiver<std::string> rx,
                                     std::shared_ptr<PendingOutput> out, Socket& socket) {
    for (bool open = true; open;) {
        auto r = co_await rx.recv();
        if (!r.has_item())
            break;
        std::string line = std::move(*r);
        for (;;) {
            for (std::size_t written = 0; open && written < line.size();) {
                auto [ec, n] = co_await socket.async_write_some(
                    asio::buffer(line.data() + written, line.size() - written), kTuple);
                std::vector<std::function<void()>> woken;
                {
                    std::lock_guard lock(out->mutex);
                    if (ec || n == 0) {
                        out->failed = true;
                        out->release();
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
    std::error_code ignored;
    socket.shutdown(asio::socket_base::shutdown_send, ignored);
}

asio::awaitable<void> forward_events(BroadcastReceiver<std::string> rx, Outbox out,
                                     std::stop_token stop) {
    for (;;) {
        auto r = co_await rx.recv(stop);
        if (r.status == RecvStatus::Item) {
            out.send(**r);
        } else if (r.status == RecvStatus::Lagged) {
            log::warn("pivrad::server",
                      "client lagged behind the event bus; closing its connection",
                      {{"lagged", r.lagged}});
            out.disconnect();
            co_return;
        } else {
            co_return;
        }
    }
}

asio::awaitable<void> handle_connection(Socket socket, StatePtr state) {
    auto strand = co_await asio::this_coro::executor;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), socket.native_handle(), state->output);
    std::shared_ptr<PendingOutput> shared = out.shared();
    SpawnedCoroutine writer = spawn(strand, "connection writer",
                                    [rx = std::move(rx), shared, &socket](std::stop_token) mutable {
                                        return write_messages(std::move(rx), shared, socket);
                                    });
    SpawnedCoroutine events =
        spawn(strand, "event forwarder",
              [rx = state->events.subscribe(), out](std::stop_token stop) mutable {
                  return forward_events(std::move(rx), out, stop);
              });
    ClientContext ctx{state, out, {}, strand};
    out.reset();

    LineServer server{ctx, strand, {}};
    std::string failure = co_await serve_lines(socket, server);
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

}  // namespace pivrad
