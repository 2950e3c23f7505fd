// How much of a file's change its patch shows. The daemon cuts a patch past its size limit at a
// line boundary and sends no patch at all for the files past its budget for one reply, while the
// file's counts stay those of the whole change; so a patch holding fewer added or removed lines
// than the file's counts was cut, and a text file's empty patch was left out (a real patch always
// has at least its "diff --git" header).
//
// Pure value; any thread. Counting reads the patch once (a patch is at most a few hundred KB).
#pragma once

#include "Connection/GitRecords.hpp"

struct PatchShown {
    enum class Kind { Whole, Cut, LeftOut };

    Kind kind = Kind::Whole;
    qint64 additions = 0;  // the added lines the patch holds
    qint64 deletions = 0;  // the removed lines the patch holds

    // Binary files and folders have no patch to cut: always whole.
    static PatchShown of(const DiffFile& file);

    friend bool operator==(const PatchShown&, const PatchShown&) = default;
};
