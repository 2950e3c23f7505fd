// The app's one pair of wire coders: how every request is written and every reply, event and line
// header is read. Records name their fields in lowerCamelCase; on the wire their keys are
// snake_case ("createdAt" travels as "created_at").
//
// Coding rules, shared by every record (the records themselves are declared per area in
// SessionRecords.hpp, GitRecords.hpp, TaskRecords.hpp, FolderRecords.hpp, DoctorRecords.hpp):
// - a record is one JSON object; member order carries no meaning;
// - encoding writes every required field and leaves unset optional fields out (never null);
// - decoding requires every non-optional field (missing or null fails the record); an optional
//   field that is missing or null is unset; unknown members are ignored;
// - a member is found under its snake_case key, else under any key that converts back to the
//   field's name ("gitBranch", "GIT_BRANCH", "git__branch" all name `gitBranch`); when several
//   are present the snake_case key wins, then the camelCase one, then the first other in key
//   order;
// - values must have their field's JSON type; integers must be written as whole JSON numbers
//   (no fraction, no exponent) and fit the field's width; enumerations are their raw texts,
//   with no fallback;
// - one bad value fails the whole value that holds it (a list, a reply, an event);
// - byte payloads are text fields holding standard base64; `decodeBase64` is strict about it.
//
// API:
//   Wire::decode<T>(json)  -> Result<T>      for every record T the app reads (and QList of some)
//   Wire::encode(record)   -> nlohmann::json for every record the app writes
//   Wire::parse(line)      -> Result<json>   one JSON value from one line (strict UTF-8)
//   Wire::serialize(json)  -> QByteArray     compact one-line JSON, without the newline
// A decoding error's message names where and what, e.g. `files[3].change: unknown value "moved"`.
//
// Everything here is a pure function without state: safe on any thread. Heavy nlohmann headers
// stay out of here; callers that touch the JSON values include <nlohmann/json.hpp> themselves.
#pragma once

#include "Platform/Result.hpp"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace Wire {

// Decodes one record from a JSON value. Specialised (declared in the records' headers) for every
// record the app reads; there is no generic definition.
template <class T>
Result<T> decode(const nlohmann::json& value);

// Encodes one record as a JSON object. Overloaded in the records' headers for every record the
// app writes; never fails.

// Parses one JSON value (white space around it allowed, a trailing carriage return too).
Result<nlohmann::json> parse(QByteArrayView text);

// Compact JSON on one line; invalid UTF-8 in strings is replaced, never thrown.
QByteArray serialize(const nlohmann::json& value);

// Standard base64 (RFC 4648 alphabet, with padding, no line breaks).
QString encodeBase64(QByteArrayView bytes);
// Strict: only the alphabet, a length that is a multiple of 4, padding only at the end, and no
// bits set beyond the encoded bytes. Fails with "invalid base64".
Result<QByteArray> decodeBase64(QStringView text);
Result<QByteArray> decodeBase64(QByteArrayView text);

// A session.output event line in the one form the daemon writes it,
// {"event":"session.output","params":{"data":"…","id":"…"}}, read by that form: the event comes
// many times a second with up to 16 KiB of output, and a JSON parser's reading of it was most of
// the cost of showing output. The form admits no escapes: the id is what a JSON parser would give,
// and so is the data wherever `decodeBase64` accepts it. Nothing for any other line, which takes
// the general path.
struct OutputLine {
    QByteArrayView data;  // base64, not yet checked
    QByteArrayView id;
};
std::optional<OutputLine> readOutputLine(QByteArrayView line);

// The key conversions of the wire: "createdAt" -> "created_at", and back for decoding
// ("git_branch" -> "gitBranch"; a key without an inner "_" stays as it is; leading and trailing
// underscores are kept).
QString snakeCaseKey(QStringView fieldName);
QString fieldNameFromKey(QStringView key);

}  // namespace Wire
