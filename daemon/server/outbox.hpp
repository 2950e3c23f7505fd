// What a connection sends and to whom: its outbox (every line to the client goes through it), the
// forwarders of its subscribed sessions' output, and the context its requests are served in.
//
// Lines reach the socket through the outbox alone, which writes a line at once on the sending
// thread when nothing is waiting before it, and otherwise queues it for the connection's writer
// task: a keystroke's echo leaves on the thread that read it from the terminal. Thread-safe where
// noted; the context belongs to the connection's strand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include <asio/any_io_executor.hpp>
#include <nlohmann/json.hpp>

#include "async/channels.hpp"
#include "server/output_budget.hpp"
#include "server/server_state.hpp"
#include "session/session.hpp"
#include "wire/records.hpp"
#include "wire/wire.hpp"

namespace pivrad {

// The sending side of a connection. Copies share the queue and its pending bytes
// (output_budget.hpp): a client that reads gets every line however large, while one that stops
// reading is cut off.
class Outbox {
  public:
    Outbox(QueueSender<std::string> tx, int socket_fd,
           std::shared_ptr<OutputBudget> budget = std::make_shared<OutputBudget>());

    // Sends one encoded line (without its line feed): written to the socket at once when the
    // writer has nothing in hand and the socket takes it, otherwise (what the socket did not
    // take) queued for the writer. Lines leave in the order of their `send` calls. False when
    // the writer is gone, the socket failed, or the connection was cut off (also by this line:
    // its client has taken nothing for a while and much waits for it). A line that takes the
    // daemon over its cap cuts the connection whose client has gone longest without reading.
    bool send(std::string line) const;
    // Cuts the connection off in both directions (reader and writer then end); does nothing
    // once the connection has let go of its socket.
    void disconnect() const;
    void reset() { tx_.reset(); }
    // The connection serves descriptors it adopted from another process: its output `fd` may be
    // a pipe (`socket` false), written with `write`, and being cut calls `end`, which ends its
    // reader and writer, in place of a shutdown (see `PendingOutput::end`). Before any send.
    void adopted(bool socket, std::function<void()> end) const;
    // Whether a subscription may forward more output now (the client has not fallen far
    // behind); when not, `wake` is called once the client has taken enough.
    bool room_for_output(const std::function<void()>& wake) const;
    // Whether the next request may be served now (the client is not far behind on replies);
    // when not, `wake` is called once the client has taken enough.
    bool room_for_replies(const std::function<void()>& wake) const;

    std::shared_ptr<PendingOutput> shared() const { return shared_; }

  private:
    QueueSender<std::string> tx_;
    std::shared_ptr<PendingOutput> shared_;
};

// The socket of `shared` is about to be closed: later disconnects must not touch its number,
// which the system may hand out again.
void forget_socket(PendingOutput& shared);

// Forwards the output of one subscribed session to the client as "session.output" events, in
// order and each chunk once. The session's reader pumps it after every chunk; what arrived before
// `start` waits in the session's output bus until then, so the subscription's reply goes first.
//
// A client that falls so far behind that the bus drops chunks it has not taken would see output
// with holes (lines of two halves, a screen that never learns of what changed in the hole): it is
// sent the session's terminal afresh instead, a snapshot taken with a new place in the bus under
// the session's lock (as a subscription's), and the output goes on from there. What the old place
// still held is in that snapshot and is not sent.
class OutputForwarder final : public OutputSink,
                              public std::enable_shared_from_this<OutputForwarder> {
  public:
    OutputForwarder(std::string id, std::weak_ptr<Session> session, OutputReceiver receiver,
                    Outbox out, asio::any_io_executor strand);

    // Delivery begins, with what arrived since the subscription. On the connection's strand.
    void start();
    // Nothing more is delivered; lets go of the outbox and the bus. Any thread; idempotent.
    void stop();
    // Small chunks are written out on the calling thread; large ones on the connection's
    // strand, so the reader goes back to reading while they are encoded and sent.
    bool pump(bool small) override;

  private:
    // Sends the chunks waiting in the bus until none is left or the client has fallen behind;
    // under mutex_.
    void drain();
    // The client lost chunks: sends it the session's snapshot and goes on from there; under
    // mutex_.
    void resync(uint64_t lost);

    std::mutex mutex_;
    std::string id_;
    std::weak_ptr<Session> session_;
    OutputEventLines lines_;
    std::optional<OutputReceiver> receiver_;
    std::optional<Outbox> out_;
    asio::any_io_executor strand_;
    bool started_ = false;
    bool scheduled_ = false;  // a drain is posted to the strand
    // The client has fallen behind: the session's output waits in its bus (which drops the
    // oldest) until the outbox has room again.
    bool waiting_for_room_ = false;
    std::function<void()> wake_;  // drains again once there is room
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

// What a request is answered with: a result value, or an error.
using Reply = std::variant<nlohmann::json, RpcError>;
std::string encode_reply(uint64_t id, const Reply& reply);
void send_reply(const Outbox& out, uint64_t id, const Reply& reply);

}  // namespace pivrad
