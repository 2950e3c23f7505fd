// The dispatcher of every wire method but "session.wait": decodes the params, acts on the session
// table or the session runtime, publishes events and answers a result value or an RpcError.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include "server/connection.hpp"
#include "wire/json.hpp"
#include "wire/wire.hpp"

namespace pivrad {

using Reply = std::variant<nlohmann::json, RpcError>;

asio::awaitable<Reply> handle_request(ClientContext& ctx, const std::string& method,
                                      const json::Value& params);

// The methods of the repository tools (git, task, worktree, folder, file, doctor), or nothing
// when `method` is none of them.
asio::awaitable<std::optional<Reply>> handle_repository_request(ClientContext& ctx,
                                                                const std::string& method,
                                                                const json::Value& params);
// "daemon.shutdown", or nothing when `method` is another one.
asio::awaitable<std::optional<Reply>> handle_daemon_request(ClientContext& ctx,
                                                            const std::string& method,
                                                            const json::Value& params);

// Decodes `params` with `decode`, answering -32602 with the decoder's text on failure.
template <class R>
std::variant<R, RpcError> decode_params(const json::Value& params,
                                        Result<R> (*decode)(const json::Value&)) {
    auto record = decode(params);
    if (!record.ok())
        return invalid_params(record.error().message());
    return std::move(*record);
}

// The session with `id`, or the 404 error.
std::variant<SessionPtr, RpcError> find_session(const ServerState& state, const std::string& id);

// "session.wait": decodes, waits for a wanted status (or the time limit) and queues its reply.
asio::awaitable<void> wait_for_status(StatePtr state, Outbox out, uint64_t id, json::Value params);

}  // namespace pivrad
