// Reads files whose names come from outside the app (a project's own files, a hand-edited
// setting): only regular files, never more than a caller's limit, and never waiting on a FIFO or a
// device, whose open or read could block for ever.
//
// Blocking file I/O on a local disk: any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace RegularFile {

// What a file longer than the limit gives: its first bytes, or nothing.
enum class Overlong { Cut, Refuse };

// The bytes of the regular file at `path` (symbolic links followed), at most `limit` of them;
// none when it is no regular file, cannot be read, or is longer than `limit` and `overlong` is
// `Refuse`. The kind and the size are checked on the descriptor that is read, so a file swapped
// for a FIFO after a check is still never waited on.
std::optional<QByteArray> read(const QString& path, qint64 limit, Overlong overlong);

// Whether `path`, with every symbolic link resolved, lies inside the folder `root` (resolved the
// same way); false when either does not exist.
bool isInside(const QString& path, const QString& root);

}  // namespace RegularFile
