#include "server/outbox.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "log/log.hpp"

namespace pivrad {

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

void send_reply(const Outbox& out, uint64_t id, const Reply& reply) {
    if (auto* value = std::get_if<nlohmann::json>(&reply))
        send_response(out, id, *value);
    else
        send_error(out, id, std::get<RpcError>(reply));
}

OutputForwarder::OutputForwarder(std::string id, OutputReceiver receiver, Outbox out,
                                 asio::any_io_executor strand)
    : id_(std::move(id)),
      lines_(id_),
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
            out_->send(lines_.line(***r));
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

}  // namespace pivrad
