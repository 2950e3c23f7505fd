#include "state/persistence.hpp"

#include <signal.h>
#include <unistd.h>

#include <asio/experimental/as_tuple.hpp>
#include <asio/signal_set.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <set>

#include "async/blocking_pool.hpp"
#include "async/spawn.hpp"
#include "log/log.hpp"
#include "state/state_files.hpp"

namespace pivrad {

namespace {

constexpr const char* kTarget = "pivrad::server";
constexpr auto kSaveDelay = std::chrono::seconds(1);
constexpr auto kOutputSavePeriod = std::chrono::seconds(60);

void warn_not_saved(const Error& error) {
    log::warn(kTarget, "could not save sessions: " + error.full_text());
}

// Woken after every change of what the list would hold; waits a second so a burst of changes
// costs one write, and a wake-up during the wait or the write makes one more pass.
asio::awaitable<void> save_sessions_debounced(StatePtr state) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (;;) {
        if (!co_await state->save_notify.notified())
            co_return;
        timer.expires_after(kSaveDelay);
        co_await timer.async_wait(asio::use_awaitable);
        if (state->shutting_down.load())
            continue;
        auto work = [state] { return save_session_list(*state); };
        auto saved = co_await run_blocking(std::move(work));
        if (!saved.ok()) {
            warn_not_saved(saved.error());
        } else if (!saved->ok()) {
            warn_not_saved(saved->error());
        }
    }
}

// Every 60 seconds; the schedule's first tick (at start) is skipped, so the first save comes a
// full period after start. Late ticks catch up without delay.
asio::awaitable<void> save_output_periodically(StatePtr state) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        due += kOutputSavePeriod;
        timer.expires_at(due);
        co_await timer.async_wait(asio::use_awaitable);
        if (state->shutting_down.load())
            continue;
        auto work = [state] { return save_output_logs(*state); };
        auto changed = co_await run_blocking(std::move(work));
        if (changed.ok() && *changed)
            state->save_notify.notify_one();
    }
}

// Saves everything, then lets SIGTERM end the process as it would have without us. A second
// SIGTERM during the save is caught by the same listener and does not cut the save short.
asio::awaitable<void> on_sigterm(StatePtr state) {
    asio::signal_set signals(co_await asio::this_coro::executor);
    std::error_code ec;
    signals.add(SIGTERM, ec);
    if (ec)
        co_return;
    auto [wait_ec, number] =
        co_await signals.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    (void)number;
    if (wait_ec)
        co_return;
    log::info(kTarget, "SIGTERM; saving sessions");
    state->shutting_down.store(true);
    auto work = [state] { save_all_sessions(*state); };
    (void)co_await run_blocking(std::move(work));
    ::signal(SIGTERM, SIG_DFL);
    ::kill(::getpid(), SIGTERM);
}

}  // namespace

std::vector<SavedSession> session_list_snapshot(ServerState& state) {
    std::vector<SavedSession> list = state.sessions.read([](const auto& map) {
        std::vector<SavedSession> out;
        for (const auto& [id, s] : map)
            if (auto saved = saved_session(*s))
                out.push_back(std::move(*saved));
        return out;
    });
    std::set<std::string> live;
    for (const SavedSession& s : list)
        live.insert(s.id);
    for (SavedSession& kept : state.unrestored.get())
        if (!live.contains(kept.id))
            list.push_back(std::move(kept));
    sort_by_created_at(list);
    return list;
}

Status save_session_list(ServerState& state) {
    std::lock_guard lock(state.sessions_file_mutex);
    return save_sessions_file(state.sessions_file, session_list_snapshot(state));
}

bool save_output_logs(ServerState& state) {
    std::lock_guard lock(state.history_mutex);
    bool cwd_changed = false;
    // The logs of sessions kept for a later restore stay with their records.
    std::set<std::string> keep;
    for (const SavedSession& kept : state.unrestored.get())
        keep.insert(kept.id);
    for (const SessionPtr& s : state.sessions.snapshot()) {
        if (!has_output_log(*s) || current_status(*s) == SessionStatus::Exited)
            continue;
        if (refresh_cwd(*s))
            cwd_changed = true;
        keep.insert(s->id);
        auto output = take_dirty_output(*s);
        if (!output)
            continue;
        if (Status st = write_history_log(state.history_dir, s->id, *output); !st.ok())
            log::warn(kTarget, "could not save output: " + st.error().full_text(),
                      {{"session", s->id}});
    }
    prune_history_logs(state.history_dir, keep);
    return cwd_changed;
}

bool forget_unrestored(ServerState& state, const std::string& id) {
    return state.unrestored.with([&](std::vector<SavedSession>& kept) {
        return std::erase_if(kept, [&](const SavedSession& s) { return s.id == id; }) > 0;
    });
}

void save_all_sessions(ServerState& state) {
    (void)save_output_logs(state);
    if (Status st = save_session_list(state); !st.ok())
        warn_not_saved(st.error());
}

asio::awaitable<void> restore_sessions(StatePtr state) {
    auto work = [state] { restore_saved_sessions(*state); };
    auto done = co_await run_blocking(std::move(work));
    if (!done.ok())
        log::warn(kTarget, "not restoring sessions: " + done.error().full_text());
}

void start_savers(StatePtr state) {
    const asio::any_io_executor& ex = state->executor;
    spawn(ex, "session-list saver",
          [state](std::stop_token) { return save_sessions_debounced(state); });
    spawn(ex, "output-log saver",
          [state](std::stop_token) { return save_output_periodically(state); });
    spawn(ex, "SIGTERM handler", [state](std::stop_token) { return on_sigterm(state); });
}

}  // namespace pivrad
