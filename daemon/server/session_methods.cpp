// The methods of sessions: create, list, input, size, name, screen, kill, restart, subscriptions
// and the last answer. "session.wait" is in waiting.cpp.
#include <unistd.h>

#include <algorithm>
#include <array>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include "agents/answer.hpp"
#include "agents/resume.hpp"
#include "async/blocking_pool.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "log/log.hpp"
#include "repo/worktree.hpp"
#include "server/dispatch.hpp"
#include "server/methods.hpp"
#include "state/persistence.hpp"
#include "state/restart.hpp"
#include "wire/base64.hpp"

namespace pivrad::methods {

namespace {

// Between a text and its Enter, so the program sees the Enter as a key of its own, not as part
// of a paste.
constexpr auto kEnterPause = std::chrono::milliseconds(150);
const nlohmann::json kEmpty = nlohmann::json::object();

// A session id not in the table (ids are random; a collision is drawn again).
std::string unused_session_id(const SessionTable& table) {
    for (;;) {
        std::string id = new_session_id();
        if (!table.contains(id))
            return id;
    }
}

// Releases the restart mark of one session when the restart ends, however it ends.
class RestartGuard {
  public:
    RestartGuard(ServerState& state, std::string id) : state_(state), id_(std::move(id)) {
        std::lock_guard lock(state_.restarting_mutex);
        owned_ = state_.restarting.insert(id_).second;
    }
    ~RestartGuard() {
        if (!owned_)
            return;
        std::lock_guard lock(state_.restarting_mutex);
        state_.restarting.erase(id_);
    }
    bool owned() const { return owned_; }

  private:
    ServerState& state_;
    std::string id_;
    bool owned_ = false;
};

// The login environment, captured again when it does not find the program of `params`: the
// program may have been installed since the daemon captured it. Bounded as the capture at start.
asio::awaitable<Env> login_env_for(ServerState& state, const CreateSessionParams& params) {
    Env env = state.login_env.get();
    if (program_found(params, env))
        co_return env;
    log::info("pivrad::server",
              "capturing the login environment again to look for " + program_of(params, env));
    // g++ 12: a named callable (async/runtime.hpp).
    auto capture = [socket = state.socket_path] { return capture_login_env(socket); };
    auto captured = co_await run_blocking(std::move(capture));
    if (!captured.ok())
        co_return env;
    state.login_env.set(*captured);
    co_return std::move(*captured);
}

// The end of both "session.create" and "session.restart": starts `params` as session `id`, puts
// it in the table and tells every client.
asio::awaitable<Reply> start_session(ServerState& state, std::string id,
                                     const CreateSessionParams& params, uint64_t created_at,
                                     std::optional<SessionOrigin> origin,
                                     std::optional<RestoredOutput> replay) {
    const Env env = co_await login_env_for(state, params);
    auto spawned = spawn_session(id, params, env, created_at, std::move(origin), std::move(replay));
    if (!spawned.ok()) {
        // The reply and the log carry the system's cause too ("failed to start `x`: Exec format
        // error (os error 8)").
        log::warn("pivrad::server", "could not start a session: " + spawned.error().full_text(),
                  {{"session", id}});
        co_return internal_error(Error(spawned.error().full_text()));
    }
    SessionPtr session = std::move(*spawned);
    state.sessions.insert(session);
    nlohmann::json value = to_json(session_info(*session));
    broadcast_event(state, "session.updated", value);
    co_return value;
}

// A change of what the session list holds is written to disk before it is answered: one that
// cannot be written (a full disk) stands only until the daemon ends, and the reply says so.
asio::awaitable<Reply> saved(const StatePtr& state, Reply reply) {
    if (std::holds_alternative<RpcError>(reply) || state->shutting_down.load())
        co_return reply;
    // g++ 12: a named callable (async/runtime.hpp).
    auto work = [state] { return save_session_list(*state); };
    auto done = co_await run_blocking(std::move(work));
    Status st = done.ok() ? *done : Status(done.error());
    if (st.ok())
        co_return reply;
    log::warn("pivrad::server", "could not save sessions: " + st.error().full_text());
    co_return internal_error(
        Error("the change was made but could not be saved: " + st.error().full_text()));
}

}  // namespace

Status prepare(WriteParams& p) {
    return base64::decode_in_place(p.data);
}

Status prepare(RenameParams& p) {
    p.name = std::string(trim_white_space(p.name));
    if (p.name.empty())
        return Error("name is empty");
    return {};
}

asio::awaitable<Reply> create(ClientContext& ctx, CreateSessionParams p) {
    ServerState& state = *ctx.state;
    if (p.companion_of) {
        auto found = find_session(state.sessions, *p.companion_of);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
    }
    std::optional<MadeWorktree> worktree;
    if (p.worktree) {
        WorktreeRequest request = std::move(*p.worktree);
        p.worktree.reset();
        // g++ 12: a named callable (async/runtime.hpp).
        auto work = [repo = expand_tilde(p.cwd), request, env = state.login_env.get()] {
            return create_worktree(repo, request.branch, request.base, env);
        };
        auto made = co_await run_blocking(std::move(work));
        if (!made.ok())
            co_return internal_error(made.error());
        if (!made->ok())
            co_return invalid_params(made->error());
        worktree = std::move(made->value());
        p.cwd = utf8_lossy(worktree->folder);
    }
    std::optional<Resume> resume = resume_for_command(p);
    CreateSessionParams start = p;
    std::optional<SessionOrigin> origin;
    if (resume) {
        start.args = add_session_id_arg(*resume, p);
        origin = SessionOrigin{p, *resume};
    }
    const bool kept = origin.has_value();
    Reply reply = co_await start_session(state, unused_session_id(state.sessions), start,
                                         unix_now(), std::move(origin), std::nullopt);
    if (worktree && std::holds_alternative<RpcError>(reply)) {
        // A retry would find the branch's folder taken: what this request made goes again.
        auto undo = [made = *worktree, env = state.login_env.get()] {
            return undo_worktree(made, env);
        };
        auto undone = co_await run_blocking(std::move(undo));
        if (Status st = undone.ok() ? *undone : Status(undone.error()); !st)
            log::warn("pivrad::server",
                      "could not remove the worktree of a session that did not start: " +
                          st.error().full_text(),
                      {{"worktree", worktree->root}});
    }
    // The session runs from here on, in its worktree, whether or not it can be saved.
    if (kept)
        reply = co_await saved(ctx.state, std::move(reply));
    co_return reply;
}

asio::awaitable<Reply> list(ClientContext& ctx) {
    std::vector<SessionInfo> infos = ctx.state->sessions.read([](const auto& map) {
        std::vector<SessionInfo> out;
        out.reserve(map.size());
        for (const auto& [id, s] : map)
            out.push_back(session_info(*s));
        return out;
    });
    sort_by_created_at(infos);
    co_return to_json(infos);
}

asio::awaitable<Reply> send(ClientContext& /*ctx*/, SessionPtr s, SendParams p) {
    bool wrote = false;
    if (!p.text.empty()) {
        std::string payload = bracketed_paste(*s) ? as_bracketed_paste(p.text) : p.text;
        Status st = co_await write_input(s, std::move(payload));
        if (!st.ok())
            co_return internal_error(st.error());
        wrote = true;
    }
    if (p.enter) {
        if (wrote) {
            // g++ 12: the executor in a statement of its own (async/runtime.hpp).
            auto ex = co_await asio::this_coro::executor;
            asio::steady_timer timer(ex, kEnterPause);
            co_await timer.async_wait(asio::use_awaitable);
        }
        Status st = co_await write_input(s, "\r");
        if (!st.ok())
            co_return internal_error(st.error());
    }
    co_return kEmpty;
}

asio::awaitable<Reply> write(ClientContext& /*ctx*/, SessionPtr s, WriteParams p) {
    Status st = co_await write_input(s, std::move(p.data));
    if (!st.ok())
        co_return internal_error(st.error());
    co_return kEmpty;
}

asio::awaitable<Reply> resize(ClientContext& /*ctx*/, SessionPtr s, ResizeParams p) {
    Status st = pivrad::resize(*s, p.cols, p.rows);
    if (!st.ok())
        co_return internal_error(st.error());
    co_return kEmpty;
}

asio::awaitable<Reply> rename(ClientContext& ctx, SessionPtr s, RenameParams p) {
    set_name(*s, std::move(p.name));
    ctx.state->sessions.list_changed();
    nlohmann::json value = to_json(session_info(*s));
    broadcast_event(*ctx.state, "session.updated", value);
    co_return co_await saved(ctx.state, std::move(value));
}

asio::awaitable<Reply> screen(ClientContext& /*ctx*/, SessionPtr s, SessionRef /*p*/) {
    co_return to_json(ScreenText{screen_text(*s)});
}

asio::awaitable<Reply> clear(ClientContext& /*ctx*/, SessionPtr s, SessionRef /*p*/) {
    clear_screen(*s);
    co_return kEmpty;
}

asio::awaitable<Reply> kill(ClientContext& ctx, SessionRef p) {
    ServerState& state = *ctx.state;
    auto found = find_session(state.sessions, p.id);
    if (auto* err = std::get_if<RpcError>(&found)) {
        // A saved session that could not be started again is kept for later starts; killing
        // its id is how the user lets it go.
        if (state.sessions.forget_unrestored(p.id))
            co_return co_await saved(ctx.state, kEmpty);
        co_return *err;
    }
    SessionPtr session = std::get<SessionPtr>(found);
    if (current_status(*session) != SessionStatus::Exited) {
        Status st = kill_child(*session);
        if (!st.ok())
            co_return internal_error(st.error());
        co_return kEmpty;
    }
    // Only this exited session leaves: a restart may have put a new one under its id meanwhile.
    std::optional<std::vector<SessionPtr>> companions =
        state.sessions.write([&](auto& map) -> std::optional<std::vector<SessionPtr>> {
            auto own = map.find(p.id);
            if (own == map.end() || own->second != session)
                return std::nullopt;
            map.erase(own);
            std::vector<SessionPtr> out;
            for (auto it = map.begin(); it != map.end();) {
                if (it->second->companion_of == p.id) {
                    out.push_back(std::move(it->second));
                    it = map.erase(it);
                } else {
                    ++it;
                }
            }
            return out;
        });
    if (!companions)
        co_return kEmpty;
    broadcast_event(state, "session.removed", to_json(SessionRef{p.id}));
    for (const SessionPtr& c : *companions) {
        (void)kill_child(*c);
        broadcast_event(state, "session.removed", to_json(SessionRef{c->id}));
    }
    state.sessions.list_changed();
    co_return co_await saved(ctx.state, kEmpty);
}

asio::awaitable<Reply> restart(ClientContext& ctx, SessionPtr old, SessionRef p) {
    ServerState& state = *ctx.state;
    RestartGuard guard(state, p.id);
    // A second restart of the same session while the first runs would start the agent twice.
    if (!guard.owned() || current_status(*old) != SessionStatus::Exited)
        co_return invalid_params("session is still running");
    if (state.sessions.find(p.id) != old)
        co_return invalid_params("session is still running");
    auto [params, resume] = restart_spec(*old);
    CreateSessionParams start =
        co_await prepare_restart(state.sessions, state.login_env.get(), *old, params, resume);
    std::optional<SessionOrigin> origin;
    if (resume)
        origin = SessionOrigin{params, *resume};
    co_return co_await start_session(state, p.id, start, old->created_at, std::move(origin),
                                     output_and_cwd(*old));
}

asio::awaitable<Reply> subscribe(ClientContext& ctx, SessionPtr session, SessionRef p) {
    Attachment a = attach(*session);
    auto forwarder = std::make_shared<OutputForwarder>(p.id, session, std::move(a.receiver),
                                                       ctx.outgoing, ctx.strand);
    session->add_sink(forwarder);
    Subscription subscription{forwarder, session};
    auto [it, inserted] = ctx.subscriptions.try_emplace(p.id, subscription);
    if (!inserted) {
        it->second.end();
        it->second = subscription;
    }
    // Runs once this request is answered: the reply with the snapshot goes first, then the
    // output that followed it.
    asio::post(ctx.strand, [forwarder] { forwarder->start(); });
    co_return to_json(SubscribeResult{session_info(*session), base64::encode(a.snapshot)});
}

asio::awaitable<Reply> unsubscribe(ClientContext& ctx, SessionRef p) {
    auto it = ctx.subscriptions.find(p.id);
    if (it != ctx.subscriptions.end()) {
        it->second.end();
        ctx.subscriptions.erase(it);
    }
    co_return kEmpty;
}

asio::awaitable<Reply> last_answer(ClientContext& ctx, SessionPtr session, SessionRef /*p*/) {
    auto work = [id = claude_session_id(*session), screen = screen_text(*session),
                 env = ctx.state->login_env.get()] { return pivrad::last_answer(id, screen, env); };
    auto answer = co_await run_blocking(std::move(work));
    if (!answer.ok())
        co_return internal_error(answer.error());
    co_return to_json(*answer);
}

}  // namespace pivrad::methods
