#include "Model/Diff/PatchSyntax.hpp"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// How far a window's parse may start above its first line, in lines of one side.
constexpr qsizetype kLookback = 200;

struct Side {
    QList<int> ids;
    QStringList texts;
};

Side sideOf(const QList<PatchLine>& lines, PatchLine::Kind change) {
    Side side;
    for (const PatchLine& line : lines) {
        if (line.kind == PatchLine::Kind::Context || line.kind == change) {
            side.ids << line.id;
            side.texts << line.text;
        }
    }
    return side;
}

// A line that starts at the first column with something other than a closing bracket: most
// likely outside every block, comment and string, so a parse starting there reads what follows
// as the whole file's parse does.
bool startsAtTopLevel(const QString& text) {
    if (text.isEmpty() || text.front().isSpace())
        return false;
    const QChar first = text.front();
    return first != u'}' && first != u')' && first != u']';
}

// The lines of `side` from a top-level start above the window through its last line.
Side windowOf(const Side& side, PatchLineWindow window) {
    const auto begin = std::lower_bound(side.ids.begin(), side.ids.end(), window.first);
    const auto end = std::upper_bound(side.ids.begin(), side.ids.end(), window.last);
    const qsizetype first = begin - side.ids.begin();
    const qsizetype last = end - side.ids.begin();
    if (first >= last)
        return {};
    const qsizetype lowest = std::max<qsizetype>(0, first - kLookback);
    qsizetype start = lowest;
    for (qsizetype i = first; i >= lowest; --i) {
        if (startsAtTopLevel(side.texts[i])) {
            start = i;
            break;
        }
    }
    return {side.ids.mid(start, last - start), side.texts.mid(start, last - start)};
}

void store(PatchSyntaxMap& map, const Side& side, const QList<QList<PatchSyntaxSpan>>& spans) {
    const qsizetype count = std::min(side.ids.size(), spans.size());
    for (qsizetype i = 0; i < count; ++i)
        map.insert(side.ids[i], spans[i]);
}

}  // namespace

void highlightPatch(const QList<PatchLine>& lines, const PatchSpansFunction& spans,
                    std::function<void(PatchSyntaxMap)> done,
                    std::optional<PatchLineWindow> window) {
    // Both sides are asked at once; the map is made when the second answer is in.
    struct Pending {
        Side sides[2];
        std::optional<QList<QList<PatchSyntaxSpan>>> answers[2];
        std::function<void(PatchSyntaxMap)> done;
    };
    auto pending = std::make_shared<Pending>();
    pending->sides[0] = sideOf(lines, PatchLine::Kind::Removed);
    pending->sides[1] = sideOf(lines, PatchLine::Kind::Added);
    if (window) {
        for (Side& side : pending->sides)
            side = windowOf(side, *window);
    }
    pending->done = std::move(done);
    for (int side : {0, 1}) {
        auto answered = [pending, side](QList<QList<PatchSyntaxSpan>> answer) {
            pending->answers[side] = std::move(answer);
            if (!pending->answers[0] || !pending->answers[1])
                return;
            PatchSyntaxMap map;
            store(map, pending->sides[0], *pending->answers[0]);
            store(map, pending->sides[1], *pending->answers[1]);
            pending->done(std::move(map));
        };
        // A window may hold no line of a side: nothing to ask for.
        if (pending->sides[side].texts.isEmpty())
            answered({});
        else
            spans(pending->sides[side].texts, std::move(answered));
    }
}
