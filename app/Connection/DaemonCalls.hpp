// Typed requests over a `DaemonConnection`: `callDaemon<R>` encodes the parameter record with the
// wire coders, waits for the reply (optionally under a time-out) and decodes the result record;
// `sendDaemon` writes a notification. The method table (names, parameter and result records) is
// in SessionRecords.hpp and the other record headers.
//
// A reply with an "error" member fails with that error (code and message as the daemon sent
// them), one without a result or with a null one fails with code -1 "empty response", and one
// whose result does not fit the record fails with the decoder's message. GUI thread only.
//
// Includes the full JSON header: include this only where requests are made.
#pragma once

#include <nlohmann/json.hpp>

#include "Connection/CommonRecords.hpp"
#include "Connection/DaemonConnection.hpp"
#include "Connection/DoctorRecords.hpp"
#include "Connection/FolderRecords.hpp"
#include "Connection/GitRecords.hpp"
#include "Connection/SessionRecords.hpp"
#include "Connection/TaskRecords.hpp"
#include "Connection/Wire.hpp"
// `Wire::encode` is looked up where the templates below are defined, so every record header whose
// parameter records are sent through them is included above.

// Reads the reply envelope of one line: its "result" member, or the error it stands for.
LinkResult<nlohmann::json> replyResult(const QByteArray& line);

template <class R, class P>
void callDaemon(DaemonConnection& connection, const QString& method, const P& params,
                DaemonReply<R> done, std::optional<int> timeoutSeconds = std::nullopt) {
    connection.call(
        method, Wire::encode(params),
        [done = std::move(done)](DaemonConnection::Reply reply) {
            if (!reply)
                return done(reply.error());
            auto result = replyResult(reply.value());
            if (!result)
                return done(result.error());
            auto decoded = Wire::decode<R>(result.value());
            if (!decoded)
                return done(LinkError::decoding(decoded.error().message()));
            done(std::move(decoded).value());
        },
        timeoutSeconds);
}

template <class P>
LinkStatus sendDaemon(DaemonConnection& connection, const QString& method, const P& params) {
    return connection.send(method, Wire::encode(params));
}
