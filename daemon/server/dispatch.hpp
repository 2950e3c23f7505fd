// The table of every wire method: its name, the decoder of its params and its handler. Every
// request takes one path through it: the params are decoded (-32602 with the decoder's text), then
// checked (`prepare`, also -32602), then the session they name is looked up (404), and then the
// handler runs. A name that is not in the table is answered with -32601 by the connection.
//
// Handlers run on the connection's strand and put slow work on the blocking pool. The decoding,
// the checks and the lookup happen when `serve` is called, before the handler's first suspension.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <asio/awaitable.hpp>

#include "server/outbox.hpp"
#include "session/session_table.hpp"
#include "wire/json.hpp"

namespace pivrad {

struct Method {
    std::string_view name;
    asio::awaitable<Reply> (*serve)(ClientContext& ctx, json::Value params);
    // Answered on a task of its own, out of order, so that a long wait holds up no later request
    // of the connection. Such a handler uses nothing of the context once it runs: the connection
    // may have ended by the time it answers.
    bool answers_later = false;
};

// The method `name`, or nullptr.
const Method* find_method(std::string_view name);

// The session with `id`, or the 404 error.
std::variant<SessionPtr, RpcError> find_session(const SessionTable& table, const std::string& id);

}  // namespace pivrad
