/*
 * Ticks every 300 ms and remembers the last status reported for each session id, forgetting ids no
 * longer listed, so a session listed again is announced anew. Each tick evaluates every session
 * and sends "session.updated" on first sight, a status change, or a branch change; a session found
 * exited also marks the list changed.
 */
#include "server/poller.hpp"

#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

namespace pivrad {

namespace {

constexpr auto kPollPeriod = std::chrono::milliseconds(300);
constexpr uint32_t kBranchEvery = 10;

}  // namespace

asio::awaitable<void> poll_statuses(StatePtr state) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    std::unordered_map<std::string, SessionStatus> last_reported;
    uint32_t tick = 0;
    // Late ticks catch up without delay: each tick is due one period after the previous one was.
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        timer.expires_at(due);
        co_await timer.async_wait(asio::use_awaitable);
        // After a 1 s hold-up, `due` lies three periods behind, so three ticks run back to back.
        due += kPollPeriod;
        ++tick;
        // True on ticks 10, 20, 30 and so on.
        const bool branch_tick = tick % kBranchEvery == 0;

        std::vector<SessionPtr> sessions = state->sessions.snapshot();
        std::unordered_set<std::string_view> present;
        for (const SessionPtr& s : sessions)
            present.insert(s->id);
        std::erase_if(last_reported,
                      [&](const auto& entry) { return !present.count(entry.first); });
        for (const SessionPtr& s : sessions) {
            evaluate_status(*s);
            // The short-circuit makes git branch lookups happen only on branch ticks.
            bool branch_changed = branch_tick && refresh_git_branch(*s);
            SessionStatus now = current_status(*s);
            auto [it, first_time] = last_reported.try_emplace(s->id, now);
            bool changed = first_time || it->second != now || branch_changed;
            it->second = now;
            if (!changed)
                continue;
            broadcast_event(*state, "session.updated", to_json(session_info(*s)));
            if (now == SessionStatus::Exited)
                state->sessions.list_changed();
        }
    }
}

}  // namespace pivrad
