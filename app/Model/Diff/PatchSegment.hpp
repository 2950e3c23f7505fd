// Folding of a parsed patch: long runs of unchanged lines far from any change (more than three
// lines away) become gap rows that the user can open; three unchanged lines stay visible on each
// side of every change, and stretches of fewer than four far lines are never folded. Hunk rows are
// left out, so the last line of one hunk and the first of the next count as neighbours.
//
// Pure values and functions; any thread.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "Model/Diff/PatchLine.hpp"

struct PatchSegment {
    enum class Kind { Lines, Gap };

    Kind kind = Kind::Lines;
    QList<PatchLine> lines;  // `Lines`: the lines shown as they are
    int first = 0;           // `Gap`: the id of the first folded line
    int count = 0;           // `Gap`: how many lines are folded

    // "l" and the first line's id ("l-1" when empty), or "g" and the gap's first id.
    QString id() const;

    static PatchSegment gap(int first, int count) { return {Kind::Gap, {}, first, count}; }

    // The segments of `lines`; `open` holds the first ids of the gaps the user has opened.
    static QList<PatchSegment> fold(const QList<PatchLine>& lines, const QSet<int>& open);

    friend bool operator==(const PatchSegment&, const PatchSegment&) = default;

  private:
    static constexpr int kContext = 3;    // unchanged lines kept beside each change
    static constexpr int kMinFolded = 4;  // the shortest stretch that folds
};
