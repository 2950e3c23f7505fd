/*
 * Sends newline-terminated lines to one client. `Outbox::send` writes straight to the descriptor
 * while the writer has nothing queued, and queues any remainder for the writer task, counting the
 * bytes against per-connection and daemon-wide limits. The `PendingOutput` it shares with the
 * writer and the `OutputBudget` is guarded by its mutex. `OutputForwarder` moves a session's
 * output chunks into the outbox on the strand: it pauses while the outbox has no room and resends
 * a snapshot when it has fallen behind. `Subscription::end` stops the forwarder and then detaches
 * it from the session.
 */
#include "server/outbox.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "log/log.hpp"
#include "wire/base64.hpp"

namespace pivrad {

// Enrolling shares the connection's pending output with the budget, which `send` later asks to
// relieve the daemon-wide total.
Outbox::Outbox(QueueSender<std::string> tx, int socket_fd, std::shared_ptr<OutputBudget> budget)
    : tx_(std::move(tx)), shared_(std::make_shared<PendingOutput>(budget, socket_fd)) {
    budget->enrol(shared_);
}

// Returns false when the line was dropped: the connection has failed, has been cut, or its queue
// is closed.
bool Outbox::send(std::string line) const {
    line.push_back('\n');
    PendingOutput& out = *shared_;
    const OutputLimits& limits = out.budget->limits();
    {
        std::unique_lock lock(out.mutex);
        if (out.failed || out.cut)
            return false;
        // The limit is for a client that stops reading, not for one that is still taking a
        // large reply: only bytes that wait for a client that took nothing for a while count.
        if (out.bytes + line.size() > limits.per_connection &&
            out.stalled(PendingOutput::Clock::now())) {
            lock.unlock();
            cut_connection(out, "client stopped reading; closing its connection");
            return false;
        }
        // `idle` means the writer has nothing queued, so writing directly keeps the order. `fd` is
        // -1 after `forget_socket`, which forces queueing. MSG_DONTWAIT keeps the call from
        // blocking while the mutex is held, and MSG_NOSIGNAL keeps a closed peer from raising
        // SIGPIPE.
        if (out.idle && out.fd >= 0) {
            ssize_t n = 0;
            do {
                n = out.socket
                        ? ::send(out.fd, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                        : ::write(out.fd, line.data(), line.size());
            } while (n < 0 && errno == EINTR);
            // All of it went out: nothing is queued and the connection stays idle.
            if (n == static_cast<ssize_t>(line.size()))
                return true;
            // EAGAIN or EWOULDBLOCK only means the kernel buffer is full, so the rest falls
            // through to the queue; any other error fails the connection.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                out.fail(errno);
                return false;
            }
            // A partial write queues the rest. For example, with 10000 bytes and 4096 sent, 5904
            // bytes are queued and counted.
            if (n > 0)
                line.erase(0, static_cast<std::size_t>(n));
        }
        // Taken before the move, which leaves `line` unspecified.
        const std::size_t queued = line.size();
        if (!tx_.send(std::move(line)))
            return false;
        out.add(queued);
        // Later lines must now queue behind this one, or they could overtake it on the direct
        // path.
        out.idle = false;
    }
    // The bytes just queued already count in the daemon-wide total, which is checked after the
    // connection's lock is released.
    if (out.budget->total() > limits.daemon)
        out.budget->relieve();
    return true;
}

// False while the queue is past the forwarding limit. `drain` relies on `wake` being called once
// there is room again.
bool Outbox::room_for_output(const std::function<void()>& wake) const {
    std::lock_guard lock(shared_->mutex);
    return shared_->room(shared_->budget->limits().forwarding, wake);
}

bool Outbox::room_for_replies(const std::function<void()>& wake) const {
    std::lock_guard lock(shared_->mutex);
    return shared_->room(shared_->budget->limits().replies, wake);
}

// The `socket` flag chooses between `send` and plain `write` on the direct path of `send`.
void Outbox::adopted(bool socket, std::function<void()> end) const {
    std::lock_guard lock(shared_->mutex);
    shared_->socket = socket;
    shared_->end = std::move(end);
}

void Outbox::disconnect() const {
    cut_connection(*shared_);
}

// Once `fd` is -1, `send` never writes directly, so everything goes through the writer's queue.
void forget_socket(PendingOutput& shared) {
    std::lock_guard lock(shared.mutex);
    shared.fd = -1;
}

void send_response(const Outbox& out, uint64_t id, const nlohmann::json& result) {
    out.send(encode_response(id, result));
}

void send_error(const Outbox& out, uint64_t id, const RpcError& error) {
    out.send(encode_error_response(id, error));
}

std::string encode_reply(uint64_t id, const Reply& reply) {
    if (const auto* value = std::get_if<nlohmann::json>(&reply))
        return encode_response(id, *value);
    return encode_error_response(id, std::get<RpcError>(reply));
}

void send_reply(const Outbox& out, uint64_t id, const Reply& reply) {
    out.send(encode_reply(id, reply));
}

// `lines_` is built from the member `id_`, not from the moved-from parameter.
OutputForwarder::OutputForwarder(std::string id, std::weak_ptr<Session> session,
                                 OutputReceiver receiver, Outbox out, asio::any_io_executor strand)
    : id_(std::move(id)),
      session_(std::move(session)),
      lines_(id_),
      receiver_(std::move(receiver)),
      out_(std::move(out)),
      strand_(std::move(strand)) {}

// Chunks that arrived before `start` are drained now; until then `pump` only reports the forwarder
// alive.
void OutputForwarder::start() {
    std::lock_guard lock(mutex_);
    started_ = true;
    drain();
}

// Both are moved out under the lock, so their destructors run outside it. Afterwards `pump`
// returns false and `drain` stops.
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

// A small chunk is drained inline. A large one is drained on the strand, and `scheduled_` keeps to
// one posted drain at a time however many chunks arrive.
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

// Called with `mutex_` held. `wake_` is built once and holds only a weak pointer, so a pending
// wake neither keeps a stopped forwarder alive nor touches a destroyed one.
void OutputForwarder::drain() {
    if (!wake_) {
        wake_ = [weak = weak_from_this(), strand = strand_] {
            asio::post(strand, [weak] {
                if (auto self = weak.lock()) {
                    std::lock_guard held(self->mutex_);
                    self->waiting_for_room_ = false;
                    self->drain();
                }
            });
        };
    }
    while (receiver_ && !waiting_for_room_) {
        if (!out_->room_for_output(wake_)) {
            // What the session prints meanwhile stays in its bus, which keeps the newest chunks:
            // the client loses the oldest, as the warning below tells.
            waiting_for_room_ = true;
            return;
        }
        // An empty result means nothing is pending; the next `pump` drains again.
        auto r = receiver_->try_recv();
        if (!r)
            return;
        if (r->status == RecvStatus::Item) {
            out_->send(lines_.line(***r));
        } else if (r->status == RecvStatus::Lagged) {
            resync(r->lagged);
        } else {
            // The session is gone: nothing more will come.
            receiver_.reset();
            out_.reset();
        }
    }
}

// Replaces a lagging receiver with a fresh attachment and sends the session's snapshot as a
// `session.output` event, with its final field set to true.
void OutputForwarder::resync(uint64_t lost) {
    log::warn("pivrad::server", "subscriber lagged by " + std::to_string(lost) + " chunks",
              {{"session", id_}});
    SessionPtr session = session_.lock();
    if (!session) {
        // The session is gone: nothing more will come.
        receiver_.reset();
        out_.reset();
        return;
    }
    // The new receiver takes exactly the chunks that follow the snapshot; the old one lets go of
    // those it still held, which the snapshot shows.
    Attachment fresh = attach(*session);
    receiver_.emplace(std::move(fresh.receiver));
    out_->send(encode_event("session.output",
                            to_json(OutputEvent{id_, base64::encode(fresh.snapshot), true})));
}

// Stopping first keeps a chunk arriving during removal from reaching the outbox; a session that
// has already gone has nothing to detach from.
void Subscription::end() const {
    forwarder->stop();
    if (auto live = session.lock())
        live->remove_sink(forwarder.get());
}

}  // namespace pivrad
