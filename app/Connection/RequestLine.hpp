// One request line of the wire, {"id":N,"method":M,"params":P} and its newline, written in one
// pass into the bytes that go to the bridge.
//
// The records that may carry large texts (an upload's base64 bytes, pasted terminal input, a
// prompt) are written straight from their fields into the line, without an intermediate JSON
// value or string; `payloadSize` tells how large that text is, which decides whether a line is
// made off the GUI thread (DaemonCalls.hpp). Every other record is written from its JSON value.
//
// Pure functions without state: safe on any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include "Connection/FolderRecords.hpp"
#include "Connection/SessionRecords.hpp"

namespace Wire {

// The line of a request whose parameters are a JSON value (compact, invalid UTF-8 replaced).
QByteArray requestLine(quint64 id, const QString& method, const nlohmann::json& params);
QByteArray requestLine(quint64 id, const QString& method, const UploadParams& params);
QByteArray requestLine(quint64 id, const QString& method, const WriteParams& params);
QByteArray requestLine(quint64 id, const QString& method, const SendParams& params);

// The size, in characters, of the large text a record carries; 0 for records without one.
template <class P>
qsizetype payloadSize(const P&) {
    return 0;
}
inline qsizetype payloadSize(const UploadParams& params) {
    return params.data.size();
}
inline qsizetype payloadSize(const WriteParams& params) {
    return params.data.size();
}
inline qsizetype payloadSize(const SendParams& params) {
    return params.text.size();
}

// Appends `text` as a JSON string (quotes included) in UTF-8; an unpaired surrogate becomes
// U+FFFD. Open for tests.
void appendJsonString(QByteArray& out, QStringView text);

}  // namespace Wire
