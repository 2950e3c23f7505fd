/*
 * Unwraps a daemon reply: a non-null "error" member fails as an RPC error with its code and
 * message. Otherwise a non-null "result" member is the value, and a missing or null one fails as
 * an empty response.
 */
#include "Connection/DaemonCalls.hpp"

#include "Connection/CommonRecords.hpp"

LinkResult<nlohmann::json> replyResult(const QByteArray& line) {
    auto parsed = Wire::parse(line);
    if (!parsed)
        return LinkError::decoding(parsed.error().message());
    auto result = replyResult(parsed.value());
    if (!result)
        return result.error();
    // Copied out because the pointer refers into `parsed`, which is destroyed on return.
    return *result.value();
}

LinkResult<const nlohmann::json*> replyResult(const nlohmann::json& envelope) {
    if (!envelope.is_object())
        return LinkError::decoding(QStringLiteral("the reply is not a JSON object"));
    if (const auto it = envelope.find("error"); it != envelope.end() && !it->is_null()) {
        auto error = Wire::decode<RpcError>(*it);
        if (!error)
            return LinkError::decoding(QStringLiteral("error: ") + error.error().message());
        return LinkError::rpc(error->code, error->message);
    }
    const auto it = envelope.find("result");
    if (it == envelope.end() || it->is_null())
        return LinkError::emptyResponse();
    return &*it;
}
