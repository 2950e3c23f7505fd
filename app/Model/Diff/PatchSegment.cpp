/*
 * `fold` drops hunk rows, then measures each remaining line's distance to the nearest change line
 * with `distances`. Walking the lines, those within `kContext` of a change join the current
 * visible segment. Each maximal run of farther lines becomes a gap, provided it has at least
 * `kMinFolded` lines and its first id is not in `open`; otherwise it joins the visible lines.
 * Visible lines between two gaps close into their own `Lines` segment.
 */
#include "Model/Diff/PatchSegment.hpp"

#include <limits>
#include <vector>

namespace {

// Each line's distance, in positions, to the nearest change line; "unbounded" without any.
std::vector<qsizetype> distances(const QList<const PatchLine*>& body) {
    // Lines with no change on either side keep this value, so a patch with no change lines folds
    // entirely once it has four lines or more.
    const qsizetype far = std::numeric_limits<qsizetype>::max() / 2;
    std::vector<qsizetype> result(body.size(), far);
    qsizetype last = -1;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i]->isChange())
            last = i;
        if (last >= 0)
            result[i] = i - last;
    }
    last = -1;
    // The backward pass keeps the smaller distance: with changes at positions 2 and 9, position 5
    // gets min(3, 4) = 3.
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        if (body[i]->isChange())
            last = i;
        if (last >= 0)
            result[i] = std::min(result[i], last - i);
    }
    return result;
}

}  // namespace

QString PatchSegment::id() const {
    if (kind == Kind::Gap)
        return QStringLiteral("g%1").arg(first);
    // `fold` never emits an empty `Lines` segment, since `closeVisible` skips empty ones; "l-1"
    // comes only from a segment built by hand.
    return QStringLiteral("l%1").arg(lines.isEmpty() ? -1 : lines.front().id);
}

QList<PatchSegment> PatchSegment::fold(const QList<PatchLine>& lines, const QSet<int>& open) {
    QList<const PatchLine*> body;
    body.reserve(lines.size());
    for (const PatchLine& line : lines) {
        if (line.kind != PatchLine::Kind::Hunk)
            body.append(&line);
    }
    const auto distance = distances(body);
    QList<PatchSegment> segments;
    PatchSegment visible;
    auto closeVisible = [&] {
        if (!visible.lines.isEmpty())
            segments.append(std::exchange(visible, PatchSegment()));
    };
    qsizetype i = 0;
    while (i < body.size()) {
        if (distance[i] <= kContext) {
            visible.lines.append(*body[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < body.size() && distance[end] > kContext)
            ++end;
        // A run of three far lines stays shown. A run of four becomes `gap(first id, 4)`, unless
        // the user opened the gap starting at that id.
        if (end - i >= kMinFolded && !open.contains(body[i]->id)) {
            closeVisible();
            segments.append(gap(body[i]->id, int(end - i)));
        } else {
            for (; i < end; ++i)
                visible.lines.append(*body[i]);
        }
        i = end;
    }
    closeVisible();
    return segments;
}
