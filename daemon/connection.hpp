// One client connection of the control socket: its reader (requests one at a time, in line
// order), its writer (fed by an unbounded queue), the forwarder of daemon-wide events, one output
// forwarder per subscribed session, and the "session.wait" tasks that answer out of order.
//
// Every task of a connection runs on the connection's own strand, so the socket is never used by
// two threads at once; slow work of a request runs on the blocking pool.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>

#include "channels.hpp"
#include "server_state.hpp"
#include "task.hpp"
#include "wire.hpp"

namespace pivrad {

// The sending side of a connection's outgoing queue. Copies share the queue and its byte count;
// a client that stops reading while more than the limit (64 MiB) waits is disconnected.
class Outbox {
  public:
    static constexpr std::size_t kOutboxLimit = 64u << 20;

    Outbox(QueueSender<std::string> tx, int socket_fd, std::size_t limit = kOutboxLimit);

    // Queues one encoded line (without its line feed); false when the writer is gone or the
    // queue is over its limit (the connection is then cut off).
    bool send(std::string line) const;
    // Cuts the connection off in both directions (reader and writer then end); does nothing
    // once the connection has let go of its socket.
    void disconnect() const;
    void reset() { tx_.reset(); }

    // What the writer and the connection keep of an outbox without holding the queue open.
    struct Shared {
        std::atomic<std::size_t> pending{0};
        std::size_t limit = kOutboxLimit;
        std::mutex mutex;
        int fd = -1;       // guarded by mutex; -1 once the socket is about to be closed
        bool cut = false;  // guarded by mutex
    };
    std::shared_ptr<Shared> shared() const { return shared_; }

  private:
    QueueSender<std::string> tx_;
    std::shared_ptr<Shared> shared_;
};

// The socket of `shared` is about to be closed: later disconnects must not touch its number,
// which the system may hand out again.
void forget_socket(Outbox::Shared& shared);

struct ClientContext {
    StatePtr state;
    Outbox outgoing;
    std::map<std::string, TaskHandle> subscriptions;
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

// Forwards each output chunk of session `id` to the client as a "session.output" event.
asio::awaitable<void> forward_output(std::string id, OutputReceiver receiver, Outbox out,
                                     std::stop_token stop);

}  // namespace pivrad
