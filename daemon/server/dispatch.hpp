// The table of every wire method: its name, the decoder of its params and its handler. Every
// request takes one path through it: the params are decoded (-32602 with the decoder's text), then
// checked (`prepare`, also -32602), then the session they name is looked up (404), and then the
// handler runs. A name that is not in the table is answered with -32601 by the connection.
//
// Decoding and checking (`Method::prepare`) is pure and may run on any thread: a connection
// decodes a request of megabytes on the blocking pool, so that the other connections of its lane
// go on being served meanwhile. The lookup and the handler (`run_call`) run on the connection's
// strand, and handlers put slow work on the blocking pool.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include <asio/awaitable.hpp>

#include "server/outbox.hpp"
#include "session/session_table.hpp"
#include "wire/json.hpp"

namespace pivrad {

// A request whose params are decoded and checked: it runs in a connection's context (looking up
// the session it names, then the handler); or the -32602 error that answers it.
using Call = std::variant<std::function<asio::awaitable<Reply>(ClientContext&)>, RpcError>;

struct Method {
    std::string_view name;
    Call (*prepare)(json::Value params);
    // Answered on a task of its own, out of order, so that a long wait holds up no later request
    // of the connection. Such a handler uses nothing of the context once it runs: the connection
    // may have ended by the time it answers.
    bool answers_later = false;
};

// The reply of `call`, run in `ctx` on the connection's strand; the session lookup happens before
// the awaitable's first suspension.
asio::awaitable<Reply> run_call(Call call, ClientContext& ctx);

// The method `name`, or nullptr.
const Method* find_method(std::string_view name);

// The session with `id`, or the 404 error.
std::variant<SessionPtr, RpcError> find_session(const SessionTable& table, const std::string& id);

}  // namespace pivrad
