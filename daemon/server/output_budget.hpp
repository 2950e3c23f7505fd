// What the daemon holds of its output for clients that have not taken it yet, and when it stops
// holding it: per connection (`PendingOutput`) and for all connections together (`OutputBudget`).
//
// A client that reads is never cut off for what it is still taking, however large one reply is:
// a connection is cut only when its client has taken nothing for a while (`OutputLimits::stall`)
// while much waits for it, or when all connections together hold more than the daemon's cap; then
// the connection whose client has gone longest without taking anything goes first. Cutting a
// connection gives its bytes back to the cap at once; its queue is freed when its writer ends.
//
// Thread-safe: the members of `PendingOutput` are guarded by its mutex, and `OutputBudget` takes
// its own mutex before that of a member, never the other way round.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pivrad {

struct OutputLimits {
    // A connection holding more than this for a client that has taken nothing for `stall` is cut.
    std::size_t per_connection = 64u << 20;
    std::chrono::milliseconds stall{10'000};
    // What all connections together may hold.
    std::size_t daemon = 128u << 20;
    // A subscription takes no more of its session's output while its connection holds more than
    // this for the client; the session's bus then drops what the client cannot keep up with, and
    // the subscription goes on once the client has taken half of it.
    std::size_t forwarding = 4u << 20;
    // A connection serves its next request only while it holds at most this for the client: a
    // client that asks for large replies faster than it reads them has one of them in the daemon.
    std::size_t replies = 16u << 20;
    // A client that took bytes, or was given them, this recently is taken to be reading: the
    // daemon's cap cuts none of those (a large reply that has just begun to go out included).
    std::chrono::milliseconds reading{1'000};
};

class OutputBudget;

// The part of a connection's outbox that its writer and the budget share.
struct PendingOutput {
    using Clock = std::chrono::steady_clock;

    explicit PendingOutput(std::shared_ptr<OutputBudget> budget, int socket_fd);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    const std::shared_ptr<OutputBudget> budget;

    std::mutex mutex;
    // All guarded by `mutex`.
    std::size_t bytes = 0;       // handed to the outbox and not yet taken by the client
    Clock::time_point taken_at;  // the client last took bytes, or bytes began to wait
    int fd = -1;                 // -1 once the socket is about to be closed
    bool socket = true;          // `fd` is a socket; else the write end of a pipe
    bool cut = false;            // disconnected for a client that stopped reading
    bool idle = true;            // the queue is empty and the writer holds nothing
    bool failed = false;         // a write failed; nothing more is sent
    bool released = false;       // `bytes` no longer count in the budget
    int error = 0;               // the system's error of the first failed write (none after a cut)
    // Set for a connection on an adopted pair of descriptors, which cannot be shut down: ends its
    // reader and writer in place of a shutdown. Called under `mutex`; must not call back.
    std::function<void()> end;
    // Called once, outside the lock, when the client has taken half of what forwarding allows,
    // or when the connection is cut or failed.
    std::vector<std::function<void()>> waiting_for_room;

    // Under `mutex`: whether the connection holds at most `limit` bytes now (always when it is
    // cut or failed: nothing waits for it); when not, `wake` waits for room.
    bool room(std::size_t limit, const std::function<void()>& wake);
    // Under `mutex`: the calls waiting for room, when there is room for them now (all of them
    // once the connection is cut or failed).
    std::vector<std::function<void()>> take_woken();

    // Under `mutex`: `n` more bytes wait; the client took `n`; nothing of this connection counts
    // in the budget any more (it is cut or its socket failed).
    void add(std::size_t n);
    void took(std::size_t n);
    void release();
    // Under `mutex`: a write failed with the system's error `err`; nothing more is sent.
    void fail(int err);
    // Under `mutex`: whether the client has taken nothing for the stall time while bytes waited.
    bool stalled(Clock::time_point now) const;
};

class OutputBudget {
  public:
    explicit OutputBudget(OutputLimits limits = {}) : limits_(limits) {}

    const OutputLimits& limits() const { return limits_; }
    // Bytes that all connections hold for their clients.
    std::size_t total() const { return total_; }

    void enrol(const std::shared_ptr<PendingOutput>& member);
    // When all connections together hold more than the cap, cuts the connection whose client has
    // gone longest without taking anything, of those that have not done so for `reading`. Takes
    // no member's lock on entry.
    void relieve();

  private:
    friend struct PendingOutput;

    const OutputLimits limits_;
    std::atomic<std::size_t> total_{0};
    std::mutex mutex_;
    std::vector<std::weak_ptr<PendingOutput>> members_;  // guarded by mutex_
};

// Cuts the connection off in both directions (its reader and writer then end) and takes its bytes
// out of the budget; does nothing once it is cut or has let go of its socket. Logs `why` when
// given and this call cut it. Takes the lock.
void cut_connection(PendingOutput& out, const char* why = nullptr);

}  // namespace pivrad
