// The patch model's rows: one file's unified diff text parsed into hunk headers, unchanged
// (context) lines, removed and added lines, each with its old and new line numbers, and with the
// characters that changed inside a removed line and the added line it stands beside.
//
// Every view and analysis of a change rests on this: the patch view draws the rows, review
// comments keep copies of picked rows, and a row's `id` (its index in the parse, hunk rows
// included) is how open gaps, picked ranges and syntax spans refer to it. Side-by-side pairing is
// `SplitRow`, folding `PatchSegment`, the word comparison `WordDiff`.
//
// Offsets count user-perceived characters (`PatchCharacters`). Pure values and functions; any
// thread. Nothing is cached between calls.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A half-open range of character offsets within one line's text.
struct TextRange {
    qsizetype lower = 0;
    qsizetype upper = 0;

    qsizetype length() const { return upper - lower; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct PatchLine {
    enum class Kind { Context, Added, Removed, Hunk };

    int id = 0;  // position in the parse, counted from 0
    Kind kind = Kind::Context;
    std::optional<qint64> oldLine;  // on context and removed rows
    std::optional<qint64> newLine;  // on context and added rows
    QString text;                   // without the marker; a hunk row's whole header line
    QList<TextRange> changes;       // changed characters against the paired line

    bool isChange() const { return kind == Kind::Added || kind == Kind::Removed; }

    // The rows of one file's unified diff, word changes filled in. Never fails: text that is not a
    // diff gives no rows (nothing before the first "@@" line counts) or fewer.
    static QList<PatchLine> parse(QStringView patch);

    friend bool operator==(const PatchLine&, const PatchLine&) = default;
};
