// Typed requests over a `DaemonConnection`: `callDaemon<R>` encodes the parameter record with the
// wire coders, waits for the reply (optionally under a time-out) and decodes the result record;
// `sendDaemon` writes a notification. The method table (names, parameter and result records) is
// in SessionRecords.hpp and the other record headers.
//
// A reply with an "error" member fails with that error (code and message as the daemon sent
// them), one without a result or with a null one fails with code -1 "empty response", and one
// whose result does not fit the record fails with the decoder's message. GUI thread only; the
// line of a request whose text is at least `kOffThreadPayload` characters (an upload, a large
// paste) is made on a worker thread, in one pass (RequestLine.hpp), and a reply line of at least
// `DaemonConnection::kOffThreadReply` bytes (a large diff) is parsed and decoded on one; its
// handler still runs on the GUI thread, in the order the replies came.
//
// Includes the full JSON header: include this only where requests are made.
#pragma once

#include <nlohmann/json.hpp>

#include "Connection/CommonRecords.hpp"
#include "Connection/DaemonConnection.hpp"
#include "Connection/DoctorRecords.hpp"
#include "Connection/FolderRecords.hpp"
#include "Connection/GitRecords.hpp"
#include "Connection/RequestLine.hpp"
#include "Connection/SessionRecords.hpp"
#include "Connection/TaskRecords.hpp"
#include "Connection/Wire.hpp"
// `Wire::encode`, `Wire::requestLine` and `Wire::payloadSize` are looked up where the templates
// below are defined, so every record header whose parameter records are sent through them is
// included above.

// Reads the reply envelope of one line: its "result" member, or the error it stands for.
LinkResult<nlohmann::json> replyResult(const QByteArray& line);
// The same for a parsed line; the result points into `envelope`.
LinkResult<const nlohmann::json*> replyResult(const nlohmann::json& envelope);

// Requests whose large text has at least this many characters are encoded off the GUI thread.
inline constexpr qsizetype kOffThreadPayload = 256 * 1024;

namespace Wire {
// The line of any other record: written from its JSON value.
template <class P>
QByteArray requestLine(quint64 id, const QString& method, const P& params) {
    return requestLine(id, method, Wire::encode(params));
}
}  // namespace Wire

// The line maker of one request; it holds a copy of the record (the large texts are shared, not
// copied) and may run on a worker thread.
template <class P>
DaemonConnection::LineEncoder requestEncoder(const QString& method, const P& params) {
    return [method, params](quint64 id) { return Wire::requestLine(id, method, params); };
}

template <class P>
DaemonConnection::Encoding encodingOf(const P& params) {
    return Wire::payloadSize(params) >= kOffThreadPayload ? DaemonConnection::Encoding::OffThread
                                                          : DaemonConnection::Encoding::Now;
}

// A reply decoded as the result record `R`. Any thread.
template <class R>
LinkResult<R> decodeReply(const nlohmann::json& envelope) {
    auto result = replyResult(envelope);
    if (!result)
        return result.error();
    auto decoded = Wire::decode<R>(*result.value());
    if (!decoded)
        return LinkError::decoding(decoded.error().message());
    return std::move(decoded).value();
}

// The reading of a typed call's reply: decoded where the connection reads the line, handed to
// `done` on the GUI thread. The decoding holds nothing of the caller's, so it may run on a worker.
template <class R>
DaemonConnection::ReplyReader replyReader(DaemonReply<R> done) {
    return {[](const QByteArray&, const nlohmann::json& envelope) {
                return std::any(decodeReply<R>(envelope));
            },
            [done = std::move(done)](LinkResult<std::any> answer) {
                if (!answer)
                    return done(answer.error());
                done(std::any_cast<LinkResult<R>>(std::move(answer).value()));
            }};
}

template <class R, class P>
void callDaemon(DaemonConnection& connection, const QString& method, const P& params,
                DaemonReply<R> done, std::optional<int> timeoutSeconds = std::nullopt) {
    connection.callLine(requestEncoder(method, params), encodingOf(params), nullptr,
                        replyReader<R>(std::move(done)), timeoutSeconds);
}

// The same on behalf of `receiver`: once it is destroyed, `done` never runs.
template <class R, class P>
void callDaemon(DaemonConnection& connection, const QString& method, const P& params,
                QObject* receiver, DaemonReply<R> done,
                std::optional<int> timeoutSeconds = std::nullopt) {
    connection.callLine(requestEncoder(method, params), encodingOf(params), receiver,
                        replyReader<R>(std::move(done)), timeoutSeconds);
}

template <class P>
LinkStatus sendDaemon(DaemonConnection& connection, const QString& method, const P& params) {
    return connection.sendLine(requestEncoder(method, params), encodingOf(params));
}
