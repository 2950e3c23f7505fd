// The folders where dropped images and copies of files that another program only lent us are
// kept: `pivra-drops/<session id>/<8 hex digits>` in the user's private runtime folder
// ($XDG_RUNTIME_DIR, made 0700 by the system), never in a shared temporary folder. A `pivra-drops`
// that is a symbolic link or belongs to another user is refused; ours is kept at mode 0700.
//
// A session's drop folders go with the session: `prune` removes those of every session that is
// no longer listed (the root model calls it whenever this computer's daemon lists its sessions
// afresh or removes one, so folders left by a session removed while the app was not running go
// at the next start).
//
// Any thread; each `create` makes a new folder.
#pragma once

#include <QSet>
#include <QString>

#include "Platform/Result.hpp"

namespace DropFolder {

// A new, empty drop folder of `sessionID` (its absolute path).
Result<QString> create(const QString& sessionID);
// The same under `runtimeDir` (tests).
Result<QString> createIn(const QString& runtimeDir, const QString& sessionID);
// Removes the drop folders of sessions not in `sessions`, and anything else in `pivra-drops`.
void prune(const QSet<QString>& sessions);
void pruneIn(const QString& runtimeDir, const QSet<QString>& sessions);
// The user's runtime folder: $XDG_RUNTIME_DIR, else Qt's private per-user runtime folder.
QString runtimeDirectory();

}  // namespace DropFolder
