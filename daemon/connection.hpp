// One client connection of the control socket: its reader (requests one at a time, in line
// order), its outbox and writer, the forwarder of daemon-wide events, one output forwarder per
// subscribed session, and the "session.wait" tasks that answer out of order.
//
// Every task of a connection runs on the connection's own strand; slow work of a request runs on
// the blocking pool. Lines reach the socket through the outbox alone, which writes a line at once
// on the sending thread when nothing is waiting before it, and otherwise queues it for the
// writer task: a keystroke's echo leaves on the thread that read it from the terminal.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>

#include "channels.hpp"
#include "server_state.hpp"
#include "session.hpp"
#include "task.hpp"
#include "wire.hpp"

namespace pivrad {

// The sending side of a connection. Copies share the queue and its byte count; a client that
// stops reading while more than the limit (64 MiB) waits is disconnected. A single line larger
// than the limit goes out when nothing waits before it.
class Outbox {
  public:
    static constexpr std::size_t kOutboxLimit = 64u << 20;

    Outbox(QueueSender<std::string> tx, int socket_fd, std::size_t limit = kOutboxLimit);

    // Sends one encoded line (without its line feed): written to the socket at once when the
    // writer has nothing in hand and the socket takes it, otherwise (what the socket did not
    // take) queued for the writer. Lines leave in the order of their `send` calls. False when
    // the writer is gone, the socket failed, or lines already wait and this one would take the
    // queue over its limit (the connection is then cut off).
    bool send(std::string line) const;
    // Cuts the connection off in both directions (reader and writer then end); does nothing
    // once the connection has let go of its socket.
    void disconnect() const;
    void reset() { tx_.reset(); }

    // What the writer and the connection keep of an outbox without holding the queue open.
    struct Shared {
        std::atomic<std::size_t> pending{0};  // bytes queued and not yet written
        std::size_t limit = kOutboxLimit;
        std::mutex mutex;
        int fd = -1;         // guarded by mutex; -1 once the socket is about to be closed
        bool cut = false;    // guarded by mutex
        bool idle = true;    // guarded by mutex: the queue is empty and the writer holds nothing
        bool failed = false; // guarded by mutex: a write failed; nothing more is sent
    };
    std::shared_ptr<Shared> shared() const { return shared_; }

  private:
    QueueSender<std::string> tx_;
    std::shared_ptr<Shared> shared_;
};

// The socket of `shared` is about to be closed: later disconnects must not touch its number,
// which the system may hand out again.
void forget_socket(Outbox::Shared& shared);

// Forwards the output of one subscribed session to the client as "session.output" events, in
// order and each chunk once. The session's reader pumps it after every chunk; what arrived before
// `start` waits in the session's output bus until then, so the subscription's reply goes first.
class OutputForwarder final : public OutputSink,
                              public std::enable_shared_from_this<OutputForwarder> {
  public:
    OutputForwarder(std::string id, OutputReceiver receiver, Outbox out,
                    asio::any_io_executor strand);

    // Delivery begins, with what arrived since the subscription. On the connection's strand.
    void start();
    // Nothing more is delivered; lets go of the outbox and the bus. Any thread; idempotent.
    void stop();
    // Small chunks are written out on the calling thread; large ones on the connection's
    // strand, so the reader goes back to reading while they are encoded and sent.
    bool pump(bool small) override;

  private:
    void drain();  // sends every chunk waiting in the bus; under mutex_

    std::mutex mutex_;
    std::string id_;
    std::string head_;  // everything of the event line before the data ...
    std::string tail_;  // ... and after it
    std::optional<OutputReceiver> receiver_;
    std::optional<Outbox> out_;
    asio::any_io_executor strand_;
    bool started_ = false;
    bool scheduled_ = false;  // a drain is posted to the strand
};

// One subscribed session of a connection.
struct Subscription {
    std::shared_ptr<OutputForwarder> forwarder;
    std::weak_ptr<Session> session;
    void end() const;  // stops the forwarder and unhooks it from the session
};

struct ClientContext {
    StatePtr state;
    Outbox outgoing;
    std::map<std::string, Subscription> subscriptions;
    asio::any_io_executor strand;
};

void send_response(const Outbox& out, uint64_t id, const nlohmann::json& result);
void send_error(const Outbox& out, uint64_t id, const RpcError& error);

// Serves one accepted connection until the client's input ends.
asio::awaitable<void> handle_connection(asio::local::stream_protocol::socket socket,
                                        StatePtr state);

// Forwards each daemon-wide event to the client. A client that fell behind the event bus has
// missed changes of the session list: its connection is cut, so it reconnects and lists again.
asio::awaitable<void> forward_events(BroadcastReceiver<std::string> rx, Outbox out,
                                     std::stop_token stop);

}  // namespace pivrad
