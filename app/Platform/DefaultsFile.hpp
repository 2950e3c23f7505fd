// The file format of DefaultsStore: {"version": 1, "values": {key: tagged value}}, where a tagged
// value is a one-member object that names its kind: {"bool": true}, {"integer": 3},
// {"real": 1.5}, {"string": "x"}, {"data": "<base64>"}, {"array": [tagged...]},
// {"dictionary": {key: tagged}}. The tag keeps kinds that JSON alone would merge (1 and 1.0,
// text and bytes). A stored value with an unknown or malformed tag is skipped on reading (it
// counts as absent); a file that is not such an object at all fails to decode.
// Pure functions; any thread.
#pragma once

#include "Platform/Result.hpp"

#include <QByteArray>
#include <QVariant>

namespace DefaultsFile {

QByteArray encode(const QVariantMap& values);
Result<QVariantMap> decode(const QByteArray& bytes);

// The same value in the representation the store keeps (qlonglong for every integer,
// QVariantList for every list).
QVariant normalized(const QVariant& value);

// Whether two values of the store are the same value of the same kind.
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace DefaultsFile
