// The rows the patch view draws, in order: one per diff line (unified) or per side-by-side row
// (split), the gap rows of folded stretches, and after a row the review notes whose last line it
// holds and the comment composer when it holds the last picked line. Row positions and heights
// are the canvas's business; this is only the order and what each row shows.
//
// Pure values and functions; any thread.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>
#include <vector>

#include "Model/Diff/PatchLayout.hpp"
#include "Model/Diff/PatchLine.hpp"
#include "Model/Diff/SplitRow.hpp"
#include "Model/Review/PatchComment.hpp"

struct PatchDisplayRow {
    enum class Kind {
        Unified,    // `left`: the line
        Split,      // `left` and `right`: the sides (-1 for a missing one)
        SplitHunk,  // `left`: a hunk row spanning both halves
        Gap,        // `gapFirst`, `gapCount`
        Note,       // `comment`: index in the existing comments
        Composer,   // `composerLines`: the lines a new comment would sit on (none: they changed)
    };

    Kind kind = Kind::Unified;
    int left = -1;
    int right = -1;
    int gapFirst = 0;
    int gapCount = 0;
    int comment = -1;
    QList<int> composerLines;

    bool isLine() const {
        return kind == Kind::Unified || kind == Kind::Split || kind == Kind::SplitHunk;
    }
    friend bool operator==(const PatchDisplayRow&, const PatchDisplayRow&) = default;
};

// A closed range of line ids, both ends included.
struct PickedLines {
    int lower = 0;
    int upper = 0;
    bool contains(int id) const { return id >= lower && id <= upper; }
    friend bool operator==(const PickedLines&, const PickedLines&) = default;
};

class PatchRowList {
  public:
    struct Input {
        const QList<PatchLine>* lines = nullptr;    // as parsed: a line's id is its index
        PatchLayout layout = PatchLayout::Unified;  // the effective layout
        bool folds = false;
        QSet<int> open;
        bool hasComments = false;
        QList<PatchComment> comments;
        std::optional<PickedLines> picked;
        // With nothing picked, the line under whose row a composer without lines stays (its
        // lines changed under it); none: no such composer.
        std::optional<int> composerAt;
    };

    // The layout actually drawn: the chosen one when there are context lines or both added and
    // removed lines, otherwise unified (a new or deleted file is always unified).
    static PatchLayout effectiveLayout(const QList<PatchLine>& lines, PatchLayout chosen);

    // The rows for `input`. `pairs` caches side-by-side pairings by run, so that picking a line
    // or opening a gap does not compare words again; it belongs to one line list.
    static std::vector<PatchDisplayRow> build(const Input& input,
                                              QHash<QString, std::vector<SplitRow::Pair>>& pairs);

  private:
    static void addRows(const Input& input, const QList<PatchLine>& run,
                        QHash<QString, std::vector<SplitRow::Pair>>& pairs,
                        std::vector<PatchDisplayRow>& out);
    static void addBelow(const Input& input, const QList<int>& ids, const QList<PatchLine>& run,
                         std::vector<PatchDisplayRow>& out);
};
