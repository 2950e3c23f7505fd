// The two records that every method shares: `Empty` (no parameters, no result) and `RpcError`
// (the error member of a reply, also the error value a failed call raises). Coded by Wire.hpp's
// rules; safe on any thread.
#pragma once

#include "Connection/Wire.hpp"

#include <QString>
#include <QtGlobal>

// No fields. Encodes as {}; decoding reads nothing and accepts any JSON value.
struct Empty {};

// A daemon's error answer. Its user-facing description is `message` verbatim; callers that must
// tell errors apart read `code` (-32601 unknown method, -32602 invalid parameters, -32603
// internal error, 404 no such session, 408 timed out, 409 task and worktree conflicts).
struct RpcError {
    qint64 code = 0;
    QString message;

    QString description() const { return message; }
    Error toError() const { return Error(message); }
};

namespace Wire {
template <>
Result<Empty> decode<Empty>(const nlohmann::json& value);
template <>
Result<RpcError> decode<RpcError>(const nlohmann::json& value);
nlohmann::json encode(const Empty& record);
}  // namespace Wire
