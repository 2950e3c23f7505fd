// The folders where dropped images and copies of files that another program only lent us are
// kept: `pivra-drops/<8 hex digits>` in the user's private runtime folder ($XDG_RUNTIME_DIR, made
// 0700 by the system), never in a shared temporary folder. A `pivra-drops` that is a symbolic link
// or belongs to another user is refused; ours is kept at mode 0700. The app never deletes them
// (the runtime folder goes at logout).
//
// Any thread; each call makes a new folder.
#pragma once

#include <QString>

#include "Platform/Result.hpp"

namespace DropFolder {

// A new, empty drop folder (its absolute path).
Result<QString> create();
// The same under `runtimeDir` (tests).
Result<QString> createIn(const QString& runtimeDir);
// The user's runtime folder: $XDG_RUNTIME_DIR, else Qt's private per-user runtime folder.
QString runtimeDirectory();

}  // namespace DropFolder
