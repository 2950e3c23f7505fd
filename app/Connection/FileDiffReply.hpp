// The app's record of git.file_diff's result (Wire.hpp's rules), D: the file's `DiffFile` and
// whether the daemon sent its changes only. A file too large to send whole comes as its changes
// with git's usual context, marked "changes_only": true; older daemons never mark it (they cut the
// whole file at their limit instead). Plain value; safe on any thread.
#pragma once

#include "Connection/GitRecords.hpp"

struct FileDiffReply {
    DiffFile file;
    bool changesOnly = false;  // "changes_only"; absent: false
};

namespace Wire {
template <>
Result<FileDiffReply> decode<FileDiffReply>(const nlohmann::json& value);
}  // namespace Wire
