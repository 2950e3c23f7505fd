// Finding the lines of one parse of a file's patch in a newer parse of the same file: a poll after
// the agent edited the file, or its whole-file diff arriving after the ordinary patch. A line's id
// and its new-side number move whenever a line is inserted or removed above it, so a line is found
// by itself: its kind (the side it is on), its text, the old-side number where that still holds
// (the base stays while the working tree changes), and the texts of its neighbours within its
// hunk. A line that is gone, changed, or cannot be told apart from another is not found: the
// caller never moves what the user chose onto another line unseen.
//
// Pure values and functions; any thread. Both line lists must outlive the match.
#pragma once

#include <QList>

#include <optional>
#include <utility>

#include "Model/Diff/PatchLine.hpp"

class PatchLineMatch {
  public:
    PatchLineMatch(const QList<PatchLine>& from, const QList<PatchLine>& to)
        : m_from(from), m_to(to) {}

    // The id in `to` of line `id` of `from`; none for a hunk row or a line not found.
    std::optional<int> find(int id) const;
    // The lines from `lower` to `upper` of `from` (hunk rows left out) as the closed range that
    // holds them in `to`; none when any of them is not found or they are no longer in order.
    std::optional<std::pair<int, int>> findRange(int lower, int upper) const;
    // The id in `to` of line `id`, else of the nearest line around it that is found (a few
    // lines away at most): where a place in the patch went when its own line went.
    std::optional<int> findNearest(int id) const;

  private:
    static constexpr int kNeighbours = 3;  // compared on each side
    static constexpr int kNumberWeight = kNeighbours * 2 + 1;
    static constexpr int kNearest = 20;

    // How many lines next to `a` in `from` and `b` in `to` read the same, counted outwards on
    // each side up to the first that differs or the hunk's end.
    int agreement(int a, int b) const;

    const QList<PatchLine>& m_from;
    const QList<PatchLine>& m_to;
};
