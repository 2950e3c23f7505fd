/*
 * Keeps each connection's count of bytes waiting for its client and the daemon-wide total in step:
 * `add` and `took` move both, while `release` takes a connection's remaining bytes out of the
 * total exactly once. `fail` and `cut_connection` release a connection before ending it. `relieve`
 * looks through the enrolled connections under the budget's mutex and then each member's, picks a
 * victim, and cuts it only after dropping the budget's lock. Wake calls are gathered under a
 * member's lock and run after it is let go.
 */
#include "server/output_budget.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <utility>

#include "log/log.hpp"

namespace pivrad {

PendingOutput::PendingOutput(std::shared_ptr<OutputBudget> owner, int socket_fd)
    : budget(std::move(owner)), taken_at(Clock::now()), fd(socket_fd) {}

PendingOutput::~PendingOutput() {
    release();
}

void PendingOutput::add(std::size_t n) {
    // The stall clock starts when bytes begin to wait, not at a take long ago, so a client that
    // was idle with nothing pending is not counted as stalled the moment a line arrives.
    if (bytes == 0)
        taken_at = Clock::now();
    bytes += n;
    if (!released)
        budget->total_ += n;
}

void PendingOutput::took(std::size_t n) {
    // Clamped so `bytes` never wraps: with 5 waiting and 8 reported, 5 are taken and `bytes`
    // becomes 0.
    n = std::min(n, bytes);
    bytes -= n;
    taken_at = Clock::now();
    // Once released, the total already excludes this connection, so it is not lowered a second
    // time.
    if (!released)
        budget->total_ -= n;
}

void PendingOutput::release() {
    if (released)
        return;
    // Set before subtracting, so the destructor's later call after a cut or failure subtracts
    // nothing.
    released = true;
    budget->total_ -= bytes;
}

void PendingOutput::fail(int err) {
    // Only the first failure, and none after a cut, records its error and calls `end`.
    const bool first = !failed && !cut;
    if (first)
        error = err;
    failed = true;
    release();
    // A socket's reader sees the failure itself; the reader of an adopted pipe would wait on.
    if (first && end)
        end();
}

bool PendingOutput::room(std::size_t limit, const std::function<void()>& wake) {
    if (cut || failed || bytes <= limit)
        return true;
    waiting_for_room.push_back(wake);
    return false;
}

std::vector<std::function<void()>> PendingOutput::take_woken() {
    // With the default 4 MiB forwarding limit, waiters wake only once at most 2 MiB wait (3 MiB
    // keeps them waiting); a cut or failed connection wakes them all.
    if (waiting_for_room.empty() || (bytes > budget->limits().forwarding / 2 && !cut && !failed))
        return {};
    return std::exchange(waiting_for_room, {});
}

bool PendingOutput::stalled(Clock::time_point now) const {
    return bytes != 0 && now - taken_at >= budget->limits().stall;
}

void OutputBudget::enrol(const std::shared_ptr<PendingOutput>& member) {
    std::lock_guard lock(mutex_);
    // Dead entries are pruned on each enrol, so the list does not grow with closed connections.
    std::erase_if(members_, [](const auto& m) { return m.expired(); });
    members_.push_back(member);
}

void OutputBudget::relieve() {
    std::shared_ptr<PendingOutput> victim;
    {
        std::lock_guard lock(mutex_);
        if (total_ <= limits_.daemon)
            return;
        const auto now = PendingOutput::Clock::now();
        PendingOutput::Clock::time_point oldest;
        for (const auto& weak : members_) {
            auto member = weak.lock();
            if (!member)
                continue;
            std::lock_guard held(member->mutex);
            if (member->released || member->bytes == 0 || member->fd < 0 ||
                now - member->taken_at < limits_.reading)
                continue;
            if (!victim || member->taken_at < oldest) {
                victim = member;
                oldest = member->taken_at;
            }
        }
    }
    // The cut runs outside the budget's lock; `cut_connection` takes only the member's lock.
    if (victim)
        cut_connection(*victim,
                       "output waiting for all clients takes too much memory; closing the "
                       "connection whose client has gone longest without reading");
}

void cut_connection(PendingOutput& out, const char* why) {
    std::vector<std::function<void()>> woken;
    {
        std::lock_guard lock(out.mutex);
        // A negative `fd` means its number may already belong to another file, so it must not be
        // shut down.
        if (out.fd < 0 || out.cut)
            return;
        out.cut = true;
        out.release();
        if (out.end)
            out.end();
        else
            ::shutdown(out.fd, SHUT_RDWR);
        // Wake calls are collected here and run after the lock is let go, so they may take it
        // again.
        woken = out.take_woken();
    }
    for (auto& wake : woken)
        wake();
    if (why != nullptr)
        log::warn("pivrad::server", why);
}

}  // namespace pivrad
