#include "server/connection.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include <asio/buffer.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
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
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

using Socket = asio::local::stream_protocol::socket;

// Writes what the outbox queued, in order. Once it has written everything it marks the outbox
// idle again, under the outbox's lock, so the next line may go out directly.
asio::awaitable<void> write_messages(QueueReceiver<std::string> rx,
                                     std::shared_ptr<Outbox::Shared> shared, Socket& socket) {
    for (bool open = true; open;) {
        auto r = co_await rx.recv();
        if (!r.has_item())
            break;
        std::string line = std::move(*r);
        for (;;) {
            auto [ec, n] = co_await asio::async_write(socket, asio::buffer(line), kTuple);
            shared->pending -= line.size();
            if (ec || n != line.size()) {
                std::lock_guard lock(shared->mutex);
                shared->failed = true;
                open = false;
                break;
            }
            std::lock_guard lock(shared->mutex);
            auto next = rx.try_recv();
            if (!next) {
                shared->idle = true;
                break;
            }
            line = std::move(*next);
        }
    }
    rx.close();
    std::error_code ignored;
    socket.shutdown(asio::socket_base::shutdown_send, ignored);
}

// Sends the reply of a method that answers later, once it has one.
asio::awaitable<void> send_reply_later(asio::awaitable<Reply> reply, Outbox out, uint64_t id) {
    Reply value = co_await std::move(reply);
    send_reply(out, id, value);
}

// How one connection serves its lines: one request at a time, in arrival order.
struct LineServer {
    ClientContext& ctx;
    asio::any_io_executor strand;

    // False when the line ends the connection (it is not valid UTF-8).
    asio::awaitable<bool> serve(std::string_view line) {
        if (!is_valid_utf8(line))
            co_return false;
        if (is_blank(line))
            co_return true;
        auto request = decode_request(line);
        if (!request.ok()) {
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
        co_return true;
    }
};

constexpr const char* kNotUtf8 = "stream did not contain valid UTF-8";

// Reads and serves lines until the input ends; answers the failure that ended it, or "" at a
// plain end of input.
asio::awaitable<std::string> serve_lines(Socket& socket, LineServer& server) {
    LineFramer lines;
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
        if (lines.partial_size() > kMaxLine)
            co_return "request line too long";
    }
}

}  // namespace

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
    Outbox out(std::move(tx), socket.native_handle());
    std::shared_ptr<Outbox::Shared> shared = out.shared();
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

    LineServer server{ctx, strand};
    std::string failure = co_await serve_lines(socket, server);

    for (auto& [id, subscription] : ctx.subscriptions)
        subscription.end();
    ctx.subscriptions.clear();
    events.stop();
    ctx.outgoing.reset();
    co_await writer.join();
    forget_socket(*shared);
    if (!failure.empty())
        log::debug("pivrad::server", "connection closed: " + failure);
}

}  // namespace pivrad
