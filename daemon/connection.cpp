#include "connection.hpp"

#include <sys/socket.h>

#include <asio/experimental/as_tuple.hpp>
#include <asio/buffer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <nlohmann/json.hpp>

#include "base64.hpp"
#include "dispatch.hpp"
#include "log.hpp"
#include "unicode.hpp"

namespace pivrad {

namespace {

constexpr std::size_t kReadBuffer = 8192;
constexpr std::size_t kMaxLine = 128u << 20;  // a longer request line closes the connection
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

asio::awaitable<void> write_messages(QueueReceiver<std::string> rx, std::shared_ptr<Outbox::Shared> counter,
                                     asio::local::stream_protocol::socket& socket) {
    for (;;) {
        auto r = co_await rx.recv();
        if (!r.has_item()) break;
        std::string& line = *r;
        line.push_back('\n');
        auto [ec, n] = co_await asio::async_write(socket, asio::buffer(line), kTuple);
        counter->pending -= line.size() - 1;
        if (ec || n != line.size()) break;
    }
    rx.close();
    std::error_code ignored;
    socket.shutdown(asio::socket_base::shutdown_send, ignored);
}

asio::awaitable<void> forward_events(BroadcastReceiver<std::string> rx, Outbox out, std::stop_token stop) {
    for (;;) {
        auto r = co_await rx.recv(stop);
        if (r.status == RecvStatus::Item) {
            out.send(**r);
        } else if (r.status == RecvStatus::Lagged) {
            // A client that missed events has a stale session list; it reconnects and lists again.
            log::warn("pivrad::server", "client lagged behind the event bus; closing its connection",
                      {{"lagged", r.lagged}});
            out.disconnect();
            co_return;
        } else {
            co_return;
        }
    }
}

}  // namespace

Outbox::Outbox(QueueSender<std::string> tx, int socket_fd) : tx_(std::move(tx)), shared_(std::make_shared<Shared>()) {
    shared_->fd = socket_fd;
}

bool Outbox::send(std::string line) const {
    std::size_t size = line.size();
    if (shared_->pending.fetch_add(size) + size > kOutboxLimit) {
        shared_->pending -= size;
        log::warn("pivrad::server", "client stopped reading; closing its connection");
        disconnect();
        return false;
    }
    if (!tx_.send(std::move(line))) {
        shared_->pending -= size;
        return false;
    }
    return true;
}

void Outbox::disconnect() const { ::shutdown(shared_->fd, SHUT_RDWR); }

void send_response(const Outbox& out, uint64_t id, const nlohmann::json& result) {
    out.send(encode_response(id, result));
}

void send_error(const Outbox& out, uint64_t id, const RpcError& error) {
    out.send(encode_error_response(id, error));
}

asio::awaitable<void> forward_output(std::string id, OutputReceiver receiver, Outbox out, std::stop_token stop) {
    // Everything but the data is the same for every chunk of this session.
    const std::string head = R"({"event":"session.output","params":{"data":")";
    const std::string tail = "\",\"id\":" + nlohmann::json(id).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}}";
    for (;;) {
        auto r = co_await receiver.recv(stop);
        if (r.status == RecvStatus::Item) {
            const std::string& chunk = **r;
            std::string line;
            line.reserve(head.size() + (chunk.size() + 2) / 3 * 4 + tail.size());
            line += head;
            line += base64::encode(chunk);
            line += tail;
            out.send(std::move(line));
        } else if (r.status == RecvStatus::Lagged) {
            log::warn("pivrad::server", "subscriber lagged by " + std::to_string(r.lagged) + " chunks",
                      {{"session", id}});
        } else {
            co_return;
        }
    }
}

asio::awaitable<void> handle_connection(asio::local::stream_protocol::socket socket, StatePtr state) {
    auto strand = co_await asio::this_coro::executor;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), socket.native_handle());
    TaskHandle writer = spawn(strand, "connection writer",
                              [rx = std::move(rx), counter = out.counter(), &socket](std::stop_token) mutable {
                                  return write_messages(std::move(rx), counter, socket);
                              });
    TaskHandle events = spawn(strand, "event forwarder",
                              [rx = state->events.subscribe(), out](std::stop_token stop) mutable {
                                  return forward_events(std::move(rx), out, stop);
                              });
    ClientContext ctx{state, out, {}, strand};
    out.reset();

    std::string buffer;
    std::size_t scanned = 0;
    std::string failure;
    bool ended = false;
    char chunk[kReadBuffer];
    while (!ended) {
        auto [ec, n] = co_await socket.async_read_some(asio::buffer(chunk), kTuple);
        if (ec) {
            if (ec != asio::error::eof) failure = ec.message();
            ended = true;
            if (!failure.empty() || buffer.empty()) break;
            scanned = buffer.size();  // the unterminated remainder is the last line
            buffer.push_back('\n');
        } else {
            buffer.append(chunk, n);
        }
        std::size_t start = 0;
        for (;;) {
            auto nl = buffer.find('\n', scanned);
            if (nl == std::string::npos) {
                scanned = buffer.size();  // a long line is searched once, not once per read
                break;
            }
            std::string_view line(buffer.data() + start, nl - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            start = nl + 1;
            scanned = start;
            if (!is_valid_utf8(line)) {
                failure = "stream did not contain valid UTF-8";
                ended = true;
                break;
            }
            if (is_blank(line)) continue;
            auto request = decode_request(line);
            if (!request.ok()) {
                log::warn("pivrad::server", "invalid request: " + request.error().message());
                continue;
            }
            if (request->method == "session.wait") {
                spawn_detached(strand, "session.wait",
                               wait_for_status(state, ctx.outgoing, request->id, std::move(request->params)));
                continue;
            }
            Reply reply = co_await handle_request(ctx, request->method, request->params);
            if (auto* value = std::get_if<nlohmann::json>(&reply))
                send_response(ctx.outgoing, request->id, *value);
            else
                send_error(ctx.outgoing, request->id, std::get<RpcError>(reply));
        }
        if (ended) break;
        buffer.erase(0, start);
        scanned -= start;
        if (buffer.size() > kMaxLine) {
            failure = "request line too long";
            break;
        }
    }

    for (auto& [id, task] : ctx.subscriptions) task.stop();
    ctx.subscriptions.clear();
    events.stop();
    ctx.outgoing.reset();
    co_await writer.join();
    if (!failure.empty()) log::debug("pivrad::server", "connection closed: " + failure);
}

}  // namespace pivrad
