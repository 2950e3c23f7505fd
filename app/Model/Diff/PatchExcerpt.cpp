#include "Model/Diff/PatchExcerpt.hpp"

#include <algorithm>

#include "Model/Diff/PatchLineMatch.hpp"

using Kind = PatchLine::Kind;

namespace {

// As many as `PatchLineMatch` compares on each side.
constexpr int kNeighbours = 3;

}  // namespace

PatchExcerpt PatchExcerpt::of(const QList<PatchLine>& parse, int lower, int upper) {
    PatchExcerpt excerpt;
    lower = std::max(lower, 0);
    upper = std::min(upper, int(parse.size()) - 1);
    if (lower > upper)
        return excerpt;
    int first = lower;
    while (first > 0 && lower - first < kNeighbours && parse[first - 1].kind != Kind::Hunk)
        --first;
    int last = upper;
    while (last + 1 < parse.size() && last - upper < kNeighbours &&
           parse[last + 1].kind != Kind::Hunk)
        ++last;
    excerpt.lines = parse.mid(first, last - first + 1);
    for (int i = 0; i < excerpt.lines.size(); ++i)
        excerpt.lines[i].id = i;
    excerpt.lower = lower - first;
    excerpt.upper = upper - first;
    return excerpt;
}

QList<PatchLine> PatchExcerpt::meant() const {
    QList<PatchLine> out;
    for (int id = std::max(lower, 0); id <= upper && id < lines.size(); ++id) {
        if (lines[id].kind != Kind::Hunk)
            out << lines[id];
    }
    return out;
}

std::optional<std::pair<int, int>> PatchExcerpt::findIn(const QList<PatchLine>& to) const {
    if (isEmpty())
        return std::nullopt;
    return PatchLineMatch(lines, to).findRange(lower, upper);
}

std::optional<int> PatchExcerpt::findNearestIn(const QList<PatchLine>& to) const {
    if (isEmpty())
        return std::nullopt;
    return PatchLineMatch(lines, to).findNearest(upper);
}

std::optional<PatchExcerpt::Unshown> PatchExcerpt::unshownIn(const QList<PatchLine>& to) const {
    const QList<PatchLine> wanted = meant();
    if (wanted.isEmpty() || to.isEmpty())
        return std::nullopt;
    for (const PatchLine& line : wanted) {
        if (line.kind != Kind::Context || !line.oldLine)
            return std::nullopt;
    }
    const qint64 first = *wanted.front().oldLine;
    const qint64 last = *wanted.back().oldLine;

    // The hunks of `to` in order: each the old-side lines it covers (none for one that only adds
    // lines) and how many lines it adds more than it removes. Every line outside them reads the
    // same on both sides, moved by what the hunks above it added and removed.
    struct Hunk {
        int header = 0;
        int end = 0;  // its last row
        std::optional<qint64> oldFirst, oldLast;
        std::optional<qint64> newFirst;
        qint64 growth = 0;
    };
    QList<Hunk> hunks;
    for (const PatchLine& line : to) {
        if (line.kind == Kind::Hunk || hunks.isEmpty()) {
            hunks.append(Hunk{line.id, line.id, {}, {}, {}, 0});
            if (line.kind == Kind::Hunk)
                continue;
        }
        Hunk& hunk = hunks.last();
        hunk.end = line.id;
        if (line.oldLine) {
            hunk.oldFirst = hunk.oldFirst ? std::min(*hunk.oldFirst, *line.oldLine) : *line.oldLine;
            hunk.oldLast = hunk.oldLast ? std::max(*hunk.oldLast, *line.oldLine) : *line.oldLine;
        }
        if (line.newLine && !hunk.newFirst)
            hunk.newFirst = line.newLine;
        hunk.growth += line.kind == Kind::Added ? 1 : line.kind == Kind::Removed ? -1 : 0;
    }

    qint64 shift = 0;
    int after = to.front().id;
    for (const Hunk& hunk : hunks) {
        bool above = false;
        if (hunk.oldFirst) {
            if (*hunk.oldLast >= first && *hunk.oldFirst <= last)
                return std::nullopt;  // the hunk shows these lines' place: they changed or went
            above = *hunk.oldLast < first;
        } else if (hunk.newFirst) {
            // Only added lines: they stand after old line `newFirst - shift - 1`.
            above = *hunk.newFirst - shift - 1 < first;
        }
        if (!above)
            break;
        shift += hunk.growth;
        after = hunk.end;
    }
    Unshown unshown;
    unshown.after = after;
    for (PatchLine line : wanted) {
        line.newLine = *line.oldLine + shift;
        unshown.lines << line;
    }
    return unshown;
}
