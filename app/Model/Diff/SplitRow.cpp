/*
 * Lays out parsed patch lines side by side. `pairs` walks the list, giving each context or hunk
 * line a row of its own, and hands each removed run and the added run after it to `pair`. `pair`
 * repeatedly looks for an anchor (the first removed line equal or similar to an added line), zips
 * the lines before it with `inOrder`, and continues after it. `rows` turns the pairs into
 * `SplitRow` values. `markWordChanges` reuses the anchor comparisons, so no pair is compared
 * twice.
 */
#include "Model/Diff/SplitRow.hpp"

namespace {

using Kind = PatchLine::Kind;

}  // namespace

std::vector<SplitRow::Pair> SplitRow::pairs(const QList<PatchLine>& lines) {
    std::vector<Pair> out;
    out.reserve(lines.size());
    qsizetype i = 0;
    while (i < lines.size()) {
        if (!lines[i].isChange()) {
            // A line that is not a change stands on both sides at its own index.
            out.push_back({i, i, false, std::nullopt});
            ++i;
            continue;
        }
        const qsizetype removed = i;
        while (i < lines.size() && lines[i].kind == Kind::Removed)
            ++i;
        const qsizetype added = i;
        while (i < lines.size() && lines[i].kind == Kind::Added)
            ++i;
        // The added run starts right where the removed run ends, which is why `added` also serves
        // as the removed end. A block may have an empty removed or added run.
        pair(lines, removed, added, added, i, out);
    }
    return out;
}

void SplitRow::pair(const QList<PatchLine>& lines, qsizetype removed, qsizetype removedEnd,
                    qsizetype added, qsizetype addedEnd, std::vector<Pair>& out) {
    // For example, 60 removed by 50 added lines is 3000 pairs, more than the limit, so they are
    // zipped without any comparison.
    if ((removedEnd - removed) * (addedEnd - added) > kMaxComparedPairs)
        return inOrder(removed, removedEnd, added, addedEnd, false, out);
    // Each line is cut into tokens once for all the comparisons of its block.
    std::vector<WordDiff::Tokenized> tokens;
    tokens.reserve(addedEnd - removed);
    // A block of a single pair compares each line only once, so the bounds would not pay for
    // themselves.
    const bool manyPairs = (removedEnd - removed) * (addedEnd - added) > 1;
    for (qsizetype i = removed; i < addedEnd; ++i) {
        tokens.push_back(WordDiff::tokenize(lines[i].text));
        if (manyPairs)
            WordDiff::prepareBounds(tokens.back());
    }
    const qsizetype first = removed;
    auto tokenized = [&](qsizetype i) -> const WordDiff::Tokenized& { return tokens[i - first]; };
    while ((removedEnd - removed) * (addedEnd - added) <= kMaxComparedPairs) {
        std::optional<Pair> anchor;
        // Removed lines are tried in order, each against the added lines in order, so the anchor
        // is the earliest removed line that has a similar partner.
        for (qsizetype r = removed; r < removedEnd && !anchor; ++r) {
            for (qsizetype a = added; a < addedEnd && !anchor; ++a) {
                if (lines[r].text == lines[a].text)
                    anchor = Pair{r, a, true, std::nullopt};
                else if (auto changes = WordDiff::changes(tokenized(r), tokenized(a)))
                    anchor = Pair{r, a, true, std::move(changes)};
            }
        }
        // Every pair zipped from here on was compared by the search and found unlike.
        if (!anchor)
            return inOrder(removed, removedEnd, added, addedEnd, true, out);
        // Each line zipped here was compared with every added line and found unlike, so these rows
        // are marked as compared.
        inOrder(removed, anchor->left, added, anchor->right, true, out);
        removed = anchor->left + 1;
        added = anchor->right + 1;
        out.push_back(std::move(*anchor));
    }
    inOrder(removed, removedEnd, added, addedEnd, false, out);
}

void SplitRow::inOrder(qsizetype removed, qsizetype removedEnd, qsizetype added, qsizetype addedEnd,
                       bool compared, std::vector<Pair>& out) {
    // The shorter side is padded with -1: 3 removed and 1 added lines give (r0, a0), (r1, -1),
    // (r2, -1).
    const qsizetype count = std::max(removedEnd - removed, addedEnd - added);
    for (qsizetype k = 0; k < count; ++k) {
        Pair row;
        row.left = removed + k < removedEnd ? removed + k : -1;
        row.right = added + k < addedEnd ? added + k : -1;
        row.compared = compared;
        out.push_back(row);
    }
}

QList<SplitRow> SplitRow::rows(const QList<PatchLine>& lines) {
    QList<SplitRow> result;
    const auto layout = pairs(lines);
    result.reserve(qsizetype(layout.size()));
    for (const Pair& p : layout) {
        SplitRow row;
        if (p.left >= 0)
            row.left = lines[p.left];
        if (p.right >= 0)
            row.right = lines[p.right];
        // No pair has both sides missing, so a row always takes one of the two ids.
        row.id = row.left ? row.left->id : row.right->id;
        result.append(std::move(row));
    }
    return result;
}

void SplitRow::markWordChanges(QList<PatchLine>& lines) {
    for (Pair& p : pairs(lines)) {
        // Only a removed line facing an added line can carry word changes. A context row has the
        // same line on both sides.
        if (p.left < 0 || p.right < 0 || lines[p.left].kind != Kind::Removed ||
            lines[p.right].kind != Kind::Added)
            continue;
        // Rows zipped without comparison are compared now. For compared rows, the stored result is
        // reused, and no result means the lines were unlike.
        if (!p.compared)
            p.changes = WordDiff::changes(lines[p.left].text, lines[p.right].text);
        if (p.changes) {
            lines[p.left].changes = std::move(p.changes->oldRanges);
            lines[p.right].changes = std::move(p.changes->newRanges);
        }
    }
}
