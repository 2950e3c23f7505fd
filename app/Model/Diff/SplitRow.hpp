// The side-by-side layout of parsed patch rows: context and hunk rows stand on both sides, and a
// run of removed lines is paired with the run of added lines that directly follows it. Within such
// a block the first removed line that resembles an added line (equal, or similar by `WordDiff`)
// anchors the pairing; the lines before the anchor are zipped in order and the rest is paired the
// same way. Blocks of more than 2500 line pairs are zipped without any comparison.
//
// Pure functions; any thread.
#pragma once

#include <QList>

#include <optional>
#include <vector>

#include "Model/Diff/PatchLine.hpp"
#include "Model/Diff/WordDiff.hpp"

struct SplitRow {
    int id = 0;  // the left line's id when there is one, else the right line's
    std::optional<PatchLine> left;
    std::optional<PatchLine> right;

    // The rows of `lines` (a parse result or any run of it) in display order.
    static QList<SplitRow> rows(const QList<PatchLine>& lines);

    // One row by position in the given list (-1 for a missing side), with the word changes the
    // pairing already computed for an anchor row, so that nothing is compared twice.
    struct Pair {
        qsizetype left = -1;
        qsizetype right = -1;
        bool compared = false;  // `changes` holds the comparison's outcome
        std::optional<WordDiff::Changes> changes;
    };
    static std::vector<Pair> pairs(const QList<PatchLine>& lines);

    // Sets `changes` of every removed and added line that stand side by side and are similar.
    static void markWordChanges(QList<PatchLine>& lines);

    friend bool operator==(const SplitRow&, const SplitRow&) = default;

  private:
    static constexpr qsizetype kMaxComparedPairs = 2500;

    static void pair(const QList<PatchLine>& lines, qsizetype removed, qsizetype removedEnd,
                     qsizetype added, qsizetype addedEnd, std::vector<Pair>& out);
    // `compared`: the anchor search has compared every pair zipped here and found none alike.
    static void inOrder(qsizetype removed, qsizetype removedEnd, qsizetype added,
                        qsizetype addedEnd, bool compared, std::vector<Pair>& out);
};
