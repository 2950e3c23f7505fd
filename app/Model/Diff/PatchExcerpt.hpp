// Where some lines of one parse of a file's patch sit, kept small enough to outlive that parse:
// the lines themselves and up to three neighbours on each side within their hunk, renumbered from
// 0. A later parse of the file (a poll after the agent edited it, the whole-file diff, a page shown
// again) finds them as `PatchLineMatch` finds any line; nothing else of the old parse is kept.
//
// A patch shows only the lines around changes: an unchanged line outside every hunk of a newer
// patch is not in it, yet it is still in the file, where the hunks above it moved it. `unshownIn`
// tells such lines apart from lines that changed or went, with the numbers they have now.
//
// Pure values and functions; any thread.
#pragma once

#include <QList>

#include <optional>
#include <utility>

#include "Model/Diff/PatchLine.hpp"

struct PatchExcerpt {
    QList<PatchLine> lines;  // a line's id is its index here
    int lower = 0;           // the lines meant: `lower` to `upper` of `lines`, hunk rows left out
    int upper = -1;

    // The lines `lower` to `upper` of `parse` (ids as in `parse`) with their neighbours.
    static PatchExcerpt of(const QList<PatchLine>& parse, int lower, int upper);

    bool isEmpty() const { return upper < lower; }
    // Copies of the lines meant, hunk rows left out.
    QList<PatchLine> meant() const;

    // The closed range of ids in `to` that holds the lines meant; none when any is not found.
    std::optional<std::pair<int, int>> findIn(const QList<PatchLine>& to) const;
    // The id in `to` of the last line meant, else of the nearest line around it that is found.
    std::optional<int> findNearestIn(const QList<PatchLine>& to) const;

    struct Unshown {
        QList<PatchLine> lines;  // the lines meant, numbered as they are now
        int after = 0;           // the id in `to` of the last row above where they sit
    };
    // The lines meant when `to` leaves them out because they did not change: every one is an
    // unchanged line whose old-side number no hunk of `to` covers. None when any of them may have
    // changed, or `to` has no rows.
    std::optional<Unshown> unshownIn(const QList<PatchLine>& to) const;

    friend bool operator==(const PatchExcerpt&, const PatchExcerpt&) = default;
};
