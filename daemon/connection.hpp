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
#include <string>

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>

#include "channels.hpp"
#include "server_state.hpp"
#include "task.hpp"
#include "wire.hpp"

namespace pivrad {

// The sending side of a connection's outgoing queue. Copies share the queue and its byte count;
// a client that stops reading while more than `kOutboxLimit` bytes wait is disconnected.
class Outbox {
public:
    static constexpr std::size_t kOutboxLimit = 64u << 20;

    Outbox(QueueSender<std::string> tx, int socket_fd);

    // Queues one encoded line (without its line feed); false when the writer is gone.
    bool send(std::string line) const;
    // Cuts the connection off in both directions (reader and writer then end).
    void disconnect() const;
    void reset() { tx_.reset(); }

    struct Shared {
        std::atomic<std::size_t> pending{0};
        int fd = -1;
    };
    // What the writer keeps: the byte count, without holding the queue open.
    std::shared_ptr<Shared> counter() const { return shared_; }

private:
    QueueSender<std::string> tx_;
    std::shared_ptr<Shared> shared_;
};

struct ClientContext {
    StatePtr state;
    Outbox outgoing;
    std::map<std::string, TaskHandle> subscriptions;
    asio::any_io_executor strand;
};

void send_response(const Outbox& out, uint64_t id, const nlohmann::json& result);
void send_error(const Outbox& out, uint64_t id, const RpcError& error);

// Serves one accepted connection until the client's input ends.
asio::awaitable<void> handle_connection(asio::local::stream_protocol::socket socket, StatePtr state);

// Forwards each output chunk of session `id` to the client as a "session.output" event.
asio::awaitable<void> forward_output(std::string id, OutputReceiver receiver, Outbox out,
                                     std::stop_token stop);

}  // namespace pivrad
