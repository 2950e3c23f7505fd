/*
 * Turns a parsed line list into the ordered display rows. `build` splits the list into folded gaps
 * and shown runs, `addRows` emits one row per line or per side-by-side pair, and `addBelow`
 * follows each such row with its notes and its composer. Split pairings are kept in the caller's
 * `pairs` hash keyed by run, so one hash serves one line list. Rows hold line ids, while pair
 * entries are indices into their run.
 */
#include "Views/Diff/PatchRowList.hpp"

#include "Model/Diff/PatchSegment.hpp"

using Kind = PatchLine::Kind;
using Row = PatchDisplayRow;

PatchLayout PatchRowList::effectiveLayout(const QList<PatchLine>& lines, PatchLayout chosen) {
    bool added = false;
    bool removed = false;
    for (const PatchLine& line : lines) {
        // Any context line keeps the chosen layout at once. Without context lines, an empty list
        // or one holding only added or only removed lines falls back to unified.
        if (line.kind == Kind::Context)
            return chosen;
        added = added || line.kind == Kind::Added;
        removed = removed || line.kind == Kind::Removed;
    }
    return added && removed ? chosen : PatchLayout::Unified;
}

std::vector<PatchDisplayRow> PatchRowList::build(
    const Input& input, QHash<QString, std::vector<SplitRow::Pair>>& pairs) {
    std::vector<Row> out;
    const QList<PatchLine>& lines = *input.lines;
    out.reserve(lines.size() + 8);
    if (!input.folds) {
        addRows(input, lines, pairs, out);
        return out;
    }
    // Each folded stretch becomes one gap row holding its first hidden id and count. Each shown
    // stretch is laid out as a run of its own, so pairing never crosses a gap.
    for (const PatchSegment& segment : PatchSegment::fold(lines, input.open)) {
        if (segment.kind == PatchSegment::Kind::Gap) {
            Row gap;
            gap.kind = Row::Kind::Gap;
            gap.gapFirst = segment.first;
            gap.gapCount = segment.count;
            out.push_back(gap);
        } else {
            addRows(input, segment.lines, pairs, out);
        }
    }
    return out;
}

void PatchRowList::addRows(const Input& input, const QList<PatchLine>& run,
                           QHash<QString, std::vector<SplitRow::Pair>>& pairs,
                           std::vector<PatchDisplayRow>& out) {
    if (input.layout == PatchLayout::Unified) {
        for (const PatchLine& line : run) {
            Row row;
            row.left = line.id;
            out.push_back(row);
            addBelow(input, {line.id}, run, out);
        }
        return;
    }
    // A run is identified by its first and last id and its length: runs of one line list never
    // share all three.
    const QString key =
        run.isEmpty()
            ? QString()
            : QStringLiteral("%1-%2-%3").arg(run.front().id).arg(run.back().id).arg(run.size());
    auto cached = pairs.find(key);
    // Pairs are computed once per run key and reused by later builds that meet the same run.
    if (cached == pairs.end())
        cached = pairs.insert(key, SplitRow::pairs(run));
    for (const SplitRow::Pair& p : *cached) {
        Row row;
        QList<int> ids;
        // `p.left` and `p.right` index into `run`, with -1 for a missing side. A hunk header on
        // the left becomes one row spanning both halves.
        if (p.left >= 0 && run[p.left].kind == Kind::Hunk) {
            row.kind = Row::Kind::SplitHunk;
            row.left = run[p.left].id;
            ids << row.left;
        } else {
            row.kind = Row::Kind::Split;
            row.left = p.left >= 0 ? run[p.left].id : -1;
            row.right = p.right >= 0 ? run[p.right].id : -1;
            if (row.left >= 0)
                ids << row.left;
            if (row.right >= 0 && row.right != row.left)
                ids << row.right;
        }
        out.push_back(row);
        addBelow(input, ids, run, out);
    }
}

void PatchRowList::addBelow(const Input& input, const QList<int>& ids, const QList<PatchLine>& run,
                            std::vector<PatchDisplayRow>& out) {
    // With comments off, neither notes nor a composer are added.
    if (!input.hasComments)
        return;
    for (qsizetype i = 0; i < input.comments.size(); ++i) {
        const auto& commentLines = input.comments[i].lines;
        // Notes follow in the order of `comments`, and a comment with no lines is never shown.
        if (!commentLines.isEmpty() && ids.contains(commentLines.back().id)) {
            Row note;
            note.kind = Row::Kind::Note;
            note.comment = int(i);
            out.push_back(note);
        }
    }
    Row composer;
    composer.kind = Row::Kind::Composer;
    // With nothing picked, a composer without lines sits under the row that holds `composerAt`, if
    // any.
    if (!input.picked) {
        if (input.composerAt && ids.contains(*input.composerAt))
            out.push_back(composer);
        return;
    }
    // The composer goes only under the row holding the range's last line: a pick of 10 to 14 puts
    // it after the row of 14.
    if (!ids.contains(input.picked->upper))
        return;
    // Only this run's lines are gathered and hunk headers are left out, so a range crossing a gap
    // keeps just the lines of the run it ends in.
    for (const PatchLine& line : run) {
        if (input.picked->contains(line.id) && line.kind != Kind::Hunk)
            composer.composerLines << line.id;
    }
    out.push_back(composer);
}
