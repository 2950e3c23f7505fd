#include "connection.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include <asio/buffer.hpp>
#include <asio/post.hpp>
#include <asio/experimental/as_tuple.hpp>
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
// What all connections together may hold of unfinished request lines: a few clients that each
// send most of a maximal line and stop would otherwise take the daemon's memory.
constexpr std::size_t kMaxBufferedInput = 256u << 20;
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

using Socket = asio::local::stream_protocol::socket;

// The request lines of one connection, split as they arrive. A line handed out stays valid
// until the next `append`.
class LineBuffer {
  public:
    void append(const char* data, std::size_t size) {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
        buffer_.append(data, size);
    }

    // The next complete line, without its "\n" and a "\r" before it.
    std::optional<std::string_view> next() {
        auto nl = buffer_.find('\n', scanned_);
        if (nl == std::string::npos) {
            scanned_ = buffer_.size();  // a long line is searched once, not once per read
            return std::nullopt;
        }
        std::string_view line(buffer_.data() + start_, nl - start_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start_ = scanned_ = nl + 1;
        return line;
    }

    // At the end of input: the unterminated remainder as a last line, when there is one.
    std::optional<std::string_view> rest() {
        if (start_ == buffer_.size())
            return std::nullopt;
        std::string_view line(buffer_.data() + start_, buffer_.size() - start_);
        start_ = scanned_ = buffer_.size();
        return line;
    }

    std::size_t partial_size() const { return buffer_.size() - start_; }

    // Gives back the memory of a long line once it has been handed out.
    void release_spare() {
        if (buffer_.capacity() > (1u << 20) && partial_size() < buffer_.capacity() / 4) {
            buffer_.erase(0, start_);
            scanned_ -= start_;
            start_ = 0;
            buffer_.shrink_to_fit();
        }
    }

  private:
    std::string buffer_;
    std::size_t start_ = 0;    // where the first line not yet handed out begins
    std::size_t scanned_ = 0;  // no "\n" lies between start_ and here
};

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
    StatePtr state;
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
        if (request->method == "session.wait") {
            spawn_detached(
                strand, "session.wait",
                wait_for_status(state, ctx.outgoing, request->id, std::move(request->params)));
            co_return true;
        }
        Reply reply = co_await handle_request(ctx, request->method, request->params);
        if (auto* value = std::get_if<nlohmann::json>(&reply))
            send_response(ctx.outgoing, request->id, *value);
        else
            send_error(ctx.outgoing, request->id, std::get<RpcError>(reply));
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
    LineBuffer lines;
    InputShare share(server.state->buffered_input);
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
        lines.append(chunk, n);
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

Outbox::Outbox(QueueSender<std::string> tx, int socket_fd, std::size_t limit)
    : tx_(std::move(tx)), shared_(std::make_shared<Shared>()) {
    shared_->fd = socket_fd;
    shared_->limit = limit;
}

bool Outbox::send(std::string line) const {
    line.push_back('\n');
    std::size_t size = line.size();
    // The limit is for a client that stops reading, not for one large line: a line goes out
    // whatever its size when nothing waits before it.
    std::size_t waiting = shared_->pending.fetch_add(size);
    if (waiting != 0 && waiting + size > shared_->limit) {
        shared_->pending -= size;
        bool first = false;
        {
            std::lock_guard lock(shared_->mutex);
            first = !shared_->cut;
        }
        if (first)
            log::warn("pivrad::server", "client stopped reading; closing its connection");
        disconnect();
        return false;
    }
    std::lock_guard lock(shared_->mutex);
    if (shared_->failed) {
        shared_->pending -= size;
        return false;
    }
    if (shared_->idle && shared_->fd >= 0) {
        ssize_t n = 0;
        do {
            n = ::send(shared_->fd, line.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n == static_cast<ssize_t>(size)) {
            shared_->pending -= size;
            return true;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The reader sees the same failure and ends the connection.
            shared_->failed = true;
            shared_->pending -= size;
            return false;
        }
        if (n > 0) {
            line.erase(0, static_cast<std::size_t>(n));
            shared_->pending -= static_cast<std::size_t>(n);
        }
    }
    std::size_t queued = line.size();
    if (!tx_.send(std::move(line))) {
        shared_->pending -= queued;
        return false;
    }
    shared_->idle = false;
    return true;
}

void Outbox::disconnect() const {
    std::lock_guard lock(shared_->mutex);
    if (shared_->fd < 0 || shared_->cut)
        return;
    shared_->cut = true;
    ::shutdown(shared_->fd, SHUT_RDWR);
}

void forget_socket(Outbox::Shared& shared) {
    std::lock_guard lock(shared.mutex);
    shared.fd = -1;
}

void send_response(const Outbox& out, uint64_t id, const nlohmann::json& result) {
    out.send(encode_response(id, result));
}

void send_error(const Outbox& out, uint64_t id, const RpcError& error) {
    out.send(encode_error_response(id, error));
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

OutputForwarder::OutputForwarder(std::string id, OutputReceiver receiver, Outbox out,
                                 asio::any_io_executor strand)
    : id_(std::move(id)),
      head_(R"({"event":"session.output","params":{"data":")"),
      tail_("\",\"id\":" +
            nlohmann::json(id_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
            "}}"),
      receiver_(std::move(receiver)),
      out_(std::move(out)),
      strand_(std::move(strand)) {}

void OutputForwarder::start() {
    std::lock_guard lock(mutex_);
    started_ = true;
    drain();
}

void OutputForwarder::stop() {
    std::optional<OutputReceiver> receiver;
    std::optional<Outbox> out;
    {
        std::lock_guard lock(mutex_);
        receiver = std::exchange(receiver_, std::nullopt);
        out = std::exchange(out_, std::nullopt);
    }
    // Both are let go of here, outside the lock.
}

bool OutputForwarder::pump(bool small) {
    std::lock_guard lock(mutex_);
    if (!receiver_)
        return false;
    if (!started_)
        return true;
    if (small) {
        drain();
    } else if (!scheduled_) {
        scheduled_ = true;
        asio::post(strand_, [self = shared_from_this()] {
            std::lock_guard held(self->mutex_);
            self->scheduled_ = false;
            self->drain();
        });
    }
    return receiver_.has_value();
}

void OutputForwarder::drain() {
    while (receiver_) {
        auto r = receiver_->try_recv();
        if (!r)
            return;
        if (r->status == RecvStatus::Item) {
            const std::string& chunk = ***r;
            std::string line;
            line.reserve(head_.size() + (chunk.size() + 2) / 3 * 4 + tail_.size() + 1);
            line += head_;
            line += base64::encode(chunk);
            line += tail_;
            out_->send(std::move(line));
        } else if (r->status == RecvStatus::Lagged) {
            log::warn("pivrad::server",
                      "subscriber lagged by " + std::to_string(r->lagged) + " chunks",
                      {{"session", id_}});
        } else {
            // The session is gone: nothing more will come.
            receiver_.reset();
            out_.reset();
        }
    }
}

void Subscription::end() const {
    forwarder->stop();
    if (auto live = session.lock())
        live->remove_sink(forwarder.get());
}

asio::awaitable<void> handle_connection(Socket socket, StatePtr state) {
    auto strand = co_await asio::this_coro::executor;
    auto [tx, rx] = make_queue<std::string>();
    Outbox out(std::move(tx), socket.native_handle());
    std::shared_ptr<Outbox::Shared> shared = out.shared();
    TaskHandle writer = spawn(strand, "connection writer",
                              [rx = std::move(rx), shared, &socket](std::stop_token) mutable {
                                  return write_messages(std::move(rx), shared, socket);
                              });
    TaskHandle events = spawn(strand, "event forwarder",
                              [rx = state->events.subscribe(), out](std::stop_token stop) mutable {
                                  return forward_events(std::move(rx), out, stop);
                              });
    ClientContext ctx{state, out, {}, strand};
    out.reset();

    LineServer server{state, ctx, strand, {}};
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
    if (!failure.empty())
        log::debug("pivrad::server", "connection closed: " + failure);
}

}  // namespace pivrad
