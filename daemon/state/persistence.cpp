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
asio::awaitable<void> save_sessions_debounced(std::shared_ptr<SessionStore> store) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (;;) {
        if (!co_await store->sessions.next_change())
            co_return;
        timer.expires_after(kSaveDelay);
        co_await timer.async_wait(asio::use_awaitable);
        if (store->shutting_down.load())
            continue;
        auto work = [store] { return save_session_list(*store); };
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
asio::awaitable<void> save_output_periodically(std::shared_ptr<SessionStore> store) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        due += kOutputSavePeriod;
        timer.expires_at(due);
        co_await timer.async_wait(asio::use_awaitable);
        if (store->shutting_down.load())
            continue;
        auto work = [store] { return save_output_logs(*store); };
        auto changed = co_await run_blocking(std::move(work));
        if (changed.ok() && *changed)
            store->sessions.list_changed();
    }
}

// Saves everything, then lets SIGTERM end the process as it would have without us. A second
// SIGTERM during the save is caught by the same listener and does not cut the save short.
asio::awaitable<void> on_sigterm(std::shared_ptr<SessionStore> store) {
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
    store->shutting_down.store(true);
    auto work = [store] { save_all_sessions(*store); };
    (void)co_await run_blocking(std::move(work));
    ::signal(SIGTERM, SIG_DFL);
    ::kill(::getpid(), SIGTERM);
}

}  // namespace

std::vector<SavedSession> session_list_snapshot(SessionStore& store) {
    std::vector<SavedSession> list = store.sessions.read([](const auto& map) {
        std::vector<SavedSession> out;
        for (const auto& [id, s] : map)
            if (auto saved = saved_session(*s))
                out.push_back(std::move(*saved));
        return out;
    });
    std::set<std::string> live;
    for (const SavedSession& s : list)
        live.insert(s.id);
    for (SavedSession& kept : store.sessions.unrestored())
        if (!live.contains(kept.id))
            list.push_back(std::move(kept));
    sort_by_created_at(list);
    return list;
}

Status save_session_list(SessionStore& store) {
    std::lock_guard lock(store.sessions_file_mutex);
    return save_sessions_file(store.sessions_file, session_list_snapshot(store));
}

bool save_output_logs(SessionStore& store) {
    std::lock_guard lock(store.history_mutex);
    bool cwd_changed = false;
    // The logs of sessions kept for a later restore stay with their records.
    std::set<std::string> keep;
    for (const SavedSession& kept : store.sessions.unrestored())
        keep.insert(kept.id);
    for (const SessionPtr& s : store.sessions.snapshot()) {
        if (!has_output_log(*s) || current_status(*s) == SessionStatus::Exited)
            continue;
        if (refresh_cwd(*s))
            cwd_changed = true;
        keep.insert(s->id);
        auto output = take_dirty_output(*s);
        if (!output)
            continue;
        if (Status st = write_history_log(store.history_dir, s->id, *output); !st.ok()) {
            mark_output_unsaved(*s);
            log::warn(kTarget, "could not save output: " + st.error().full_text(),
                      {{"session", s->id}});
        }
    }
    prune_history_logs(store.history_dir, keep);
    return cwd_changed;
}

void save_all_sessions(SessionStore& store) {
    (void)save_output_logs(store);
    if (Status st = save_session_list(store); !st.ok())
        warn_not_saved(st.error());
}

asio::awaitable<void> restore_sessions(std::shared_ptr<SessionStore> store) {
    auto work = [store] { restore_saved_sessions(*store); };
    auto done = co_await run_blocking(std::move(work));
    if (!done.ok())
        log::warn(kTarget, "not restoring sessions: " + done.error().full_text());
}

void start_savers(const asio::any_io_executor& ex, std::shared_ptr<SessionStore> store) {
    spawn(ex, "session-list saver",
          [store](std::stop_token) { return save_sessions_debounced(store); });
    spawn(ex, "output-log saver",
          [store](std::stop_token) { return save_output_periodically(store); });
    spawn(ex, "SIGTERM handler", [store](std::stop_token) { return on_sigterm(store); });
}

}  // namespace pivrad
