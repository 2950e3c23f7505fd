// Typed requests over a `DaemonConnection`: `callDaemon<R>` encodes the parameter record with the
// wire coders, waits for the reply (optionally under a time-out) and decodes the result record;
// `sendDaemon` writes a notification. The method table (names, parameter and result records) is
// in SessionRecords.hpp and the other record headers.
//
// A reply with an "error" member fails with that error (code and message as the daemon sent
// them), one without a result or with a null one fails with code -1 "empty response", and one
// whose result does not fit the record fails with the decoder's message. GUI thread only; the
// line of a request whose text is at least `kOffThreadPayload` characters (an upload, a large
// paste) is made on a worker thread, in one pass (RequestLine.hpp).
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

// The reply handler of a typed call: the reply line decoded as the result record.
template <class R>
DaemonConnection::ReplyHandler replyDecoder(DaemonReply<R> done) {
    return [done = std::move(done)](DaemonConnection::Reply reply) {
        if (!reply)
            return done(reply.error());
        auto result = replyResult(reply.value());
        if (!result)
            return done(result.error());
        auto decoded = Wire::decode<R>(result.value());
        if (!decoded)
            return done(LinkError::decoding(decoded.error().message()));
        done(std::move(decoded).value());
    };
}

template <class R, class P>
void callDaemon(DaemonConnection& connection, const QString& method, const P& params,
                DaemonReply<R> done, std::optional<int> timeoutSeconds = std::nullopt) {
    connection.callLine(requestEncoder(method, params), encodingOf(params),
                        replyDecoder<R>(std::move(done)), timeoutSeconds);
}

// The same on behalf of `receiver`: once it is destroyed, `done` never runs.
template <class R, class P>
void callDaemon(DaemonConnection& connection, const QString& method, const P& params,
                QObject* receiver, DaemonReply<R> done,
                std::optional<int> timeoutSeconds = std::nullopt) {
    connection.callLine(requestEncoder(method, params), encodingOf(params), receiver,
                        replyDecoder<R>(std::move(done)), timeoutSeconds);
}

template <class P>
LinkStatus sendDaemon(DaemonConnection& connection, const QString& method, const P& params) {
    return connection.sendLine(requestEncoder(method, params), encodingOf(params));
}
