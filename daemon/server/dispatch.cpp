/*
 * Maps each wire method name to a function that decodes and checks its params at once and returns
 * a `Call`: either a closure that later runs the handler in a connection's context, or the -32602
 * error. Three adapter templates (`without_params`, `with_params`, `with_session`) give every
 * handler that shape. `run_call` answers a stored error directly and otherwise runs the closure,
 * and `with_session` closures look up the session only then. `find_method` scans the table in
 * order.
 */
#include "server/dispatch.hpp"

#include <utility>

#include "server/methods.hpp"

namespace pivrad {
namespace {

// A plain function pointer, so each decoder can be a template argument and every table entry gets
// its own instantiation.
template <class P>
using Decoder = Result<P> (*)(json::Value);

// Params without checks beyond their decoder's.
template <class P>
Status prepare(P&) {
    // The empty status means success. When one of the `methods::prepare` overloads brought in
    // below matches exactly, that non-template overload wins over this template.
    return {};
}
using methods::prepare;

// Wraps a ready reply in an awaitable, so a closure can return an error and a handler's result
// with the same type.
asio::awaitable<Reply> answer(Reply reply) {
    co_return reply;
}

// The decoded and checked params, or the -32602 reply.
template <class P, Decoder<P> decode>
std::variant<P, RpcError> params_of(json::Value params) {
    // The decoder takes the params by value, so the JSON is moved rather than copied, which
    // matters for requests of megabytes.
    Result<P> p = decode(std::move(params));
    if (!p)
        return invalid_params(p.error().message());
    // `prepare` may change `*p` in place, for example by decoding base64 or trimming a name, so
    // the handler gets the checked value.
    if (Status checked = prepare(*p); !checked)
        return invalid_params(checked.error().message());
    return std::move(*p);
}

// The three shapes of a handler: params ignored; decoded params; decoded params and the session
// they name. Each decodes and checks at once and hands back what runs the handler.
template <asio::awaitable<Reply> (*handle)(ClientContext&)>
Call without_params(json::Value /*params*/) {
    // Captures nothing; the params are dropped here.
    return [](ClientContext& ctx) { return handle(ctx); };
}

template <class P, Decoder<P> decode, asio::awaitable<Reply> (*handle)(ClientContext&, P)>
Call with_params(json::Value params) {
    auto p = params_of<P, decode>(std::move(params));
    if (auto* err = std::get_if<RpcError>(&p))
        return std::move(*err);
    // The lambda is mutable so the params can be moved into the handler; a `Call` is thus meant to
    // be run once.
    return [p = std::move(std::get<P>(p))](ClientContext& ctx) mutable {
        return handle(ctx, std::move(p));
    };
}

// Decoding happens now, but the session lookup waits until the closure runs, on the connection's
// strand, in the context it is given.
template <class P, Decoder<P> decode,
          asio::awaitable<Reply> (*handle)(ClientContext&, SessionPtr, P)>
Call with_session(json::Value params) {
    auto p = params_of<P, decode>(std::move(params));
    if (auto* err = std::get_if<RpcError>(&p))
        return std::move(*err);
    return [p = std::move(std::get<P>(p))](ClientContext& ctx) mutable {
        // The id comes from the decoded params; an unknown id becomes a 404 reply through `answer`
        // without entering the handler.
        auto found = find_session(ctx.state->sessions, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            return answer(std::move(*err));
        return handle(ctx, std::move(std::get<SessionPtr>(found)), std::move(p));
    };
}

using namespace methods;

// `session.kill` and `session.unsubscribe` use `with_params`, so a missing session gets no 404
// from here. Only `session.wait` sets `answers_later`.
const Method kMethods[] = {
    {"session.create", with_params<CreateSessionParams, decode_create_session_params, create>},
    {"session.list", without_params<list>},
    {"session.send", with_session<SendParams, decode_send_params, send>},
    {"session.write", with_session<WriteParams, decode_write_params, write>},
    {"session.resize", with_session<ResizeParams, decode_resize_params, resize>},
    {"session.rename", with_session<RenameParams, decode_rename_params, rename>},
    {"session.screen", with_session<SessionRef, decode_session_ref, screen>},
    {"session.clear", with_session<SessionRef, decode_session_ref, clear>},
    {"session.kill", with_params<SessionRef, decode_session_ref, kill>},
    {"session.restart", with_session<SessionRef, decode_session_ref, restart>},
    {"session.subscribe", with_session<SessionRef, decode_session_ref, subscribe>},
    {"session.unsubscribe", with_params<SessionRef, decode_session_ref, unsubscribe>},
    {"session.last_answer", with_session<SessionRef, decode_session_ref, last_answer>},
    {"session.wait", with_session<WaitParams, decode_wait_params, wait>, true},
    {"git.diff", with_session<SessionRef, decode_session_ref, git_diff>},
    {"git.file_diff", with_session<FileDiffParams, decode_file_diff_params, file_diff>},
    {"git.grep", with_session<GrepParams, decode_grep_params, grep>},
    {"task.list", with_params<TaskListParams, decode_task_list_params, task_list>},
    {"task.repo", with_params<TaskListParams, decode_task_list_params, task_repo>},
    {"task.finish", with_params<TaskFinishParams, decode_task_finish_params, task_finish>},
    {"worktree.remove",
     with_session<RemoveWorktreeParams, decode_remove_worktree_params, remove_worktree>},
    {"folder.list", with_params<FolderListParams, decode_folder_list_params, folder_list>},
    {"folder.create", with_params<FolderCreateParams, decode_folder_create_params, folder_create>},
    {"file.upload", with_params<UploadParams, decode_upload_params, upload>},
    {"doctor.run", without_params<doctor>},
    {"daemon.info", without_params<daemon_info>},
    {"daemon.shutdown", without_params<shutdown>},
};

}  // namespace

asio::awaitable<Reply> run_call(Call call, ClientContext& ctx) {
    // The -32602 error found while preparing is the reply.
    if (auto* err = std::get_if<RpcError>(&call))
        return answer(std::move(*err));
    return std::get<0>(call)(ctx);
}

// A linear scan that returns the first entry with the name; a duplicate name later in the table
// would never be found.
const Method* find_method(std::string_view name) {
    for (const Method& method : kMethods) {
        if (method.name == name)
            return &method;
    }
    return nullptr;
}

std::variant<SessionPtr, RpcError> find_session(const SessionTable& table, const std::string& id) {
    // The table's own lookup; a null result means no live session has this id.
    SessionPtr s = table.find(id);
    if (!s)
        return no_session(id);
    return s;
}

}  // namespace pivrad
