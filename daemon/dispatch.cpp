/*
 * Answers the control socket's requests. handle_request matches the method name, with_params
 * decodes the params into a typed record, and a Handler method does the work against the shared
 * ServerState reached through the connection's context. Methods that change the session table or a
 * session's shown data signal save_notify and broadcast a session event carrying the same JSON
 * they return. Slow work, such as worktree creation and reading the last answer, runs on the
 * blocking pool. Names not handled here go to the repository handler, then the daemon handler, and
 * otherwise get an unknown-method error.
 */
#include "dispatch.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include "answer.hpp"
#include "base64.hpp"
#include "blocking_pool.hpp"
#include "build_target.hpp"
#include "log.hpp"
#include "order.hpp"
#include "persistence.hpp"
#include "process_util.hpp"
#include "relaunch.hpp"
#include "resume.hpp"
#include "unicode.hpp"
#include "worktree.hpp"

namespace pivrad {

namespace {

// The protocol number reported by daemon.info.
constexpr uint32_t kProtocol = 1;
// Between a text and its Enter, so the program sees the Enter as a key of its own, not as part
// of a paste.
constexpr auto kEnterPause = std::chrono::milliseconds(150);
// One shared empty object, returned as the reply of every method without a result.
const nlohmann::json kEmpty = nlohmann::json::object();

using Lookup = std::variant<SessionPtr, RpcError>;

std::string local_hostname() {
    // The buffer starts zeroed; when gethostname fills it without a terminating zero, find stops
    // at the end and all 256 bytes are used.
    std::array<char, 256> buf{};
    if (::gethostname(buf.data(), buf.size()) != 0)
        return "unknown";
    std::size_t len = std::find(buf.begin(), buf.end(), '\0') - buf.begin();
    // Bytes that are not valid UTF-8 are replaced, so the name can be carried in JSON.
    return utf8_lossy(std::string_view(buf.data(), len));
}

DaemonInfo daemon_info() {
    return DaemonInfo{PIVRAD_VERSION,
                      kProtocol,
                      local_hostname(),
                      std::string(kBuildOs),
                      std::string(kBuildArch),
                      static_cast<uint32_t>(::getpid()),
                      std::nullopt};
}

// A program that could not be started: the reply and the log carry the system's cause too
// ("failed to start `x`: Exec format error (os error 8)").
RpcError start_failure(const std::string& id, const Error& error) {
    log::warn("pivrad::server", "could not start a session: " + error.full_text(),
              {{"session", id}});
    // The reply's error is built from the full text, so the client sees the whole cause chain, not
    // only the outermost message.
    return internal_error(Error(error.full_text()));
}

// A session id not in the table (ids are random; a collision is drawn again).
std::string unused_session_id(const ServerState& state) {
    // Draws ids until one is not in the table as it is at that moment.
    for (;;) {
        std::string id = new_session_id();
        if (!state.sessions.contains(id))
            return id;
    }
}

// Releases the restart mark of one session when the restart ends, however it ends.
class RestartGuard {
  public:
    RestartGuard(ServerState& state, std::string id) : state_(state), id_(std::move(id)) {
        std::lock_guard lock(state_.restarting_mutex);
        // owned_ is true only when this guard put the id into the set; a second guard for an id
        // already being restarted owns nothing.
        owned_ = state_.restarting.insert(id_).second;
    }
    ~RestartGuard() {
        // A guard that did not insert the mark must not erase it, or it would release the mark of
        // the restart that is still running.
        if (!owned_)
            return;
        std::lock_guard lock(state_.restarting_mutex);
        state_.restarting.erase(id_);
    }
    bool owned() const { return owned_; }

  private:
    // A reference, so the guard must not outlive the state.
    ServerState& state_;
    std::string id_;
    bool owned_ = false;
};

struct Handler {
    ClientContext& ctx;
    ServerState& state;

    asio::awaitable<Reply> create(CreateSessionParams p) {
        // A companion must name an existing session; otherwise the lookup's error is the reply.
        if (p.companion_of) {
            auto found = find_session(state, *p.companion_of);
            if (auto* err = std::get_if<RpcError>(&found))
                co_return *err;
        }
        if (p.worktree) {
            WorktreeRequest request = std::move(*p.worktree);
            // The request is taken out of p, so neither launch_params nor the LaunchSpec built
            // below carry a worktree request.
            p.worktree.reset();
            // Named callables before co_await: g++ 12 destroys temporaries of a co_await twice.
            auto work = [repo = expand_tilde(p.cwd), request, env = state.login_env] {
                return create_worktree(repo, request.branch, request.base, env);
            };
            auto made = co_await run_blocking(std::move(work));
            // There are two levels of failure: the blocking run failing is an internal error,
            // while a worktree that could not be made is the client's error, -32602.
            if (!made.ok())
                co_return internal_error(made.error());
            if (!made->ok())
                co_return invalid_params(made->error());
            // The session starts in the new worktree instead of the requested folder.
            p.cwd = utf8_lossy(made->value());
        }
        std::string id = unused_session_id(state);
        // With a resume, only the launched arguments gain the session id argument; p, and so the
        // LaunchSpec, keeps the arguments as the client gave them.
        std::optional<Resume> resume = resume_for_command(p);
        CreateSessionParams launch_params = p;
        if (resume)
            launch_params.args = add_session_id_arg(*resume, p);
        std::optional<LaunchSpec> launch;
        if (resume)
            launch = LaunchSpec{p, *resume};
        // A new session gets the current time as its creation time and no earlier output, unlike a
        // restart.
        auto spawned = spawn_session(id, launch_params, state.login_env, unix_now(),
                                     std::move(launch), std::nullopt);
        if (!spawned.ok())
            co_return start_failure(id, spawned.error());
        SessionPtr session = std::move(*spawned);
        state.sessions.insert(session);
        // The saver is signalled and the event broadcast only after the session is in the table;
        // the event carries the same JSON as the reply.
        state.save_notify.notify_one();
        SessionInfo info = session_info(*session);
        nlohmann::json value = to_json(info);
        broadcast_event(state, "session.updated", value);
        co_return value;
    }

    asio::awaitable<Reply> list() {
        // Session info is gathered under the read lock; sorting by creation time happens after the
        // lock is released.
        std::vector<SessionInfo> infos = state.sessions.read([](const auto& map) {
            std::vector<SessionInfo> out;
            out.reserve(map.size());
            for (const auto& [id, s] : map)
                out.push_back(session_info(*s));
            return out;
        });
        sort_by_created_at(infos);
        co_return to_json(infos);
    }

    asio::awaitable<Reply> send(SendParams p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        SessionPtr s = std::get<SessionPtr>(found);
        bool wrote = false;
        if (!p.text.empty()) {
            // With bracketed paste on, the text is wrapped in the paste start and end sequences:
            // "ls" becomes ESC[200~ls ESC[201~ (without the space), so the program takes it as
            // pasted.
            std::string payload = bracketed_paste(*s) ? "\x1b[200~" + p.text + "\x1b[201~" : p.text;
            Status st = co_await write_input(s, std::move(payload));
            if (!st.ok())
                co_return internal_error(st.error());
            wrote = true;
        }
        // Text and Enter go out as two writes: text "ls" with enter true writes "ls", waits 150
        // ms, then writes "\r"; with empty text only "\r" is written, without a pause.
        if (p.enter) {
            if (wrote) {
                // The executor is fetched in a statement of its own (g++ 12 and co_await
                // temporaries).
                auto ex = co_await asio::this_coro::executor;
                asio::steady_timer timer(ex, kEnterPause);
                co_await timer.async_wait(asio::use_awaitable);
            }
            Status st = co_await write_input(s, "\r");
            if (!st.ok())
                co_return internal_error(st.error());
        }
        // With empty text and no enter, nothing is written and the request still succeeds.
        co_return kEmpty;
    }

    asio::awaitable<Reply> write(WriteParams p) {
        // The data is decoded before the session is looked up, so bad base64 is answered as
        // invalid params even for an unknown id.
        auto bytes = base64::decode(p.data);
        if (!bytes.ok())
            co_return invalid_params(bytes.error().message());
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        SessionPtr s = std::get<SessionPtr>(found);
        Status st = co_await write_input(s, std::move(*bytes));
        if (!st.ok())
            co_return internal_error(st.error());
        co_return kEmpty;
    }

    asio::awaitable<Reply> resize_session(ResizeParams p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        Status st = resize(*std::get<SessionPtr>(found), p.cols, p.rows);
        if (!st.ok())
            co_return internal_error(st.error());
        co_return kEmpty;
    }

    asio::awaitable<Reply> rename(RenameParams p) {
        // Surrounding white space is dropped: "  build  " is stored as "build", and a name of only
        // spaces is refused.
        std::string name(trim_white_space(p.name));
        if (name.empty())
            co_return invalid_params("name is empty");
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        Session& s = *std::get<SessionPtr>(found);
        set_name(s, std::move(name));
        state.save_notify.notify_one();
        nlohmann::json value = to_json(session_info(s));
        broadcast_event(state, "session.updated", value);
        co_return value;
    }

    asio::awaitable<Reply> screen(SessionRef p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        co_return to_json(ScreenText{screen_text(*std::get<SessionPtr>(found))});
    }

    asio::awaitable<Reply> clear(SessionRef p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        clear_screen(*std::get<SessionPtr>(found));
        co_return kEmpty;
    }

    asio::awaitable<Reply> kill(SessionRef p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found)) {
            // A saved session that could not be started again is kept for later starts; killing
            // its id is how the user lets it go.
            if (forget_unrestored(state, p.id)) {
                // The saved list changed, so the saver is signalled as for any removal.
                state.save_notify.notify_one();
                co_return kEmpty;
            }
            co_return *err;
        }
        SessionPtr session = std::get<SessionPtr>(found);
        // A running session is only told to end and stays in the table; a kill after it has exited
        // removes it.
        if (current_status(*session) != SessionStatus::Exited) {
            Status st = kill_child(*session);
            if (!st.ok())
                co_return internal_error(st.error());
            co_return kEmpty;
        }
        // Only this exited session leaves: a restart may have put a new one under its id meanwhile.
        std::optional<std::vector<SessionPtr>> companions =
            state.sessions.write([&](auto& map) -> std::optional<std::vector<SessionPtr>> {
                // Removal and companion collection happen within one write lock, so no companion
                // of the removed id is left in the table.
                auto own = map.find(p.id);
                if (own == map.end() || own->second != session)
                    return std::nullopt;
                map.erase(own);
                std::vector<SessionPtr> out;
                for (auto it = map.begin(); it != map.end();) {
                    // Companions are the sessions whose companion_of names this id; they leave
                    // with it.
                    if (it->second->companion_of == p.id) {
                        out.push_back(std::move(it->second));
                        it = map.erase(it);
                    } else {
                        ++it;
                    }
                }
                return out;
            });
        // The table held another session under the id, or none, so nothing is removed and no event
        // is sent.
        if (!companions)
            co_return kEmpty;
        broadcast_event(state, "session.removed", to_json(SessionRef{p.id}));
        for (const SessionPtr& c : *companions) {
            (void)kill_child(*c);
            broadcast_event(state, "session.removed", to_json(SessionRef{c->id}));
        }
        state.save_notify.notify_one();
        co_return kEmpty;
    }

    asio::awaitable<Reply> restart(SessionRef p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        SessionPtr old = std::get<SessionPtr>(found);
        RestartGuard guard(state, p.id);
        // A second restart of the same session while the first runs would start the agent twice.
        if (!guard.owned() || current_status(*old) != SessionStatus::Exited)
            co_return invalid_params("session is still running");
        // This is checked again after taking the mark, because a kill may have removed the
        // session, or a restart replaced it, before the mark was taken.
        if (state.sessions.find(p.id) != old)
            co_return invalid_params("session is still running");
        auto [params, resume] = relaunch_spec(*old);
        // prepare_relaunch may suspend; the guard keeps the mark the whole time, so a second
        // restart is refused meanwhile.
        CreateSessionParams launch_params = co_await prepare_relaunch(state, *old, params, resume);
        std::optional<LaunchSpec> launch;
        if (resume)
            launch = LaunchSpec{params, *resume};
        // The new session keeps the old id and creation time and takes over the old session's
        // output and working folder.
        auto spawned = spawn_session(p.id, launch_params, state.login_env, old->created_at,
                                     std::move(launch), output_and_cwd(*old));
        if (!spawned.ok())
            co_return start_failure(p.id, spawned.error());
        SessionPtr session = std::move(*spawned);
        // The guard releases the mark only when the coroutine returns, after the new session is in
        // the table.
        state.sessions.insert(session);
        state.save_notify.notify_one();
        nlohmann::json value = to_json(session_info(*session));
        broadcast_event(state, "session.updated", value);
        co_return value;
    }

    asio::awaitable<Reply> subscribe(SessionRef p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        SessionPtr session = std::get<SessionPtr>(found);
        // attach gives a snapshot of the screen and a receiver for the output that follows it; the
        // snapshot goes into the reply in base64.
        Attachment a = attach(*session);
        auto forwarder = std::make_shared<OutputForwarder>(p.id, std::move(a.receiver),
                                                           ctx.outgoing, ctx.strand);
        session->add_sink(forwarder);
        Subscription subscription{forwarder, session};
        // A second subscribe to the same session ends the earlier subscription first, so its
        // forwarder stops and output is not delivered twice.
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

    asio::awaitable<Reply> unsubscribe(SessionRef p) {
        auto it = ctx.subscriptions.find(p.id);
        // Unsubscribing from a session that has no subscription is no error; the reply is empty
        // either way.
        if (it != ctx.subscriptions.end()) {
            it->second.end();
            ctx.subscriptions.erase(it);
        }
        co_return kEmpty;
    }

    asio::awaitable<Reply> last_answer(SessionRef p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        SessionPtr session = std::get<SessionPtr>(found);
        // The session's id and screen text are read here, on the connection's strand; the worker
        // gets only copies.
        auto work = [id = claude_session_id(*session), screen = screen_text(*session),
                     env = state.login_env] { return pivrad::last_answer(id, screen, env); };
        auto answer = co_await run_blocking(std::move(work));
        if (!answer.ok())
            co_return internal_error(answer.error());
        co_return to_json(*answer);
    }
};

// A plain function pointer: each decoder is a free function returning a Result of its record.
template <class R>
using Decoder = Result<R> (*)(const json::Value&);

// Decodes the params with `decode` and runs `method` with the record, or answers -32602.
template <class R, class M>
asio::awaitable<Reply> with_params(const json::Value& params, Decoder<R> decode, M method) {
    auto record = decode(params);
    // The decoder's message becomes the error text sent to the client.
    if (!record.ok())
        co_return invalid_params(record.error().message());
    // Made in a statement of its own: g++ 12 destroys the call's temporaries in a co_await twice.
    asio::awaitable<Reply> run = method(std::move(*record));
    co_return co_await std::move(run);
}

}  // namespace

std::variant<SessionPtr, RpcError> find_session(const ServerState& state, const std::string& id) {
    // An empty lookup becomes the no-session error for that id.
    SessionPtr s = state.sessions.find(id);
    if (!s)
        return no_session(id);
    return s;
}

asio::awaitable<Reply> handle_request(ClientContext& ctx, const std::string& method,
                                      const json::Value& params) {
    // h lives in this coroutine's frame; the lambdas below capture it by reference, which holds
    // because each one is awaited before the frame ends.
    Handler h{ctx, *ctx.state};
    if (method == "session.create")
        co_return co_await with_params(params, &decode_create_session_params,
                                       [&](auto p) { return h.create(std::move(p)); });
    if (method == "session.list")
        co_return co_await h.list();
    if (method == "session.send")
        co_return co_await with_params(params, &decode_send_params,
                                       [&](auto p) { return h.send(std::move(p)); });
    if (method == "session.write")
        co_return co_await with_params(params, &decode_write_params,
                                       [&](auto p) { return h.write(std::move(p)); });
    if (method == "session.resize")
        co_return co_await with_params(params, &decode_resize_params,
                                       [&](auto p) { return h.resize_session(p); });
    if (method == "session.rename")
        co_return co_await with_params(params, &decode_rename_params,
                                       [&](auto p) { return h.rename(std::move(p)); });
    // daemon.info needs no params, so they are not decoded at all.
    if (method == "daemon.info")
        co_return to_json(daemon_info());

    using SessionMethod = asio::awaitable<Reply> (Handler::*)(SessionRef);
    // A static table built once; every entry here takes only a session id.
    static const std::pair<const char*, SessionMethod> kSessionRefMethods[] = {
        {"session.screen", &Handler::screen},
        {"session.clear", &Handler::clear},
        {"session.kill", &Handler::kill},
        {"session.restart", &Handler::restart},
        {"session.subscribe", &Handler::subscribe},
        {"session.unsubscribe", &Handler::unsubscribe},
        {"session.last_answer", &Handler::last_answer},
    };
    for (const auto& [name, fn] : kSessionRefMethods) {
        if (method == name)
            co_return co_await with_params(params, &decode_session_ref, [&, fn = fn](SessionRef p) {
                return (h.*fn)(std::move(p));
            });
    }

    // An empty optional means that handler does not know the method, and the next one is asked.
    if (auto reply = co_await handle_repository_request(ctx, method, params))
        co_return std::move(*reply);
    if (auto reply = co_await handle_daemon_request(ctx, method, params))
        co_return std::move(*reply);
    co_return unknown_method(method);
}

}  // namespace pivrad
