#include "Model/Diff/PatchSyntax.hpp"

#include <memory>
#include <optional>

namespace {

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

void store(PatchSyntaxMap& map, const Side& side, const QList<QList<PatchSyntaxSpan>>& spans) {
    const qsizetype count = std::min(side.ids.size(), spans.size());
    for (qsizetype i = 0; i < count; ++i)
        map.insert(side.ids[i], spans[i]);
}

}  // namespace

void highlightPatch(const QList<PatchLine>& lines, const PatchSpansFunction& spans,
                    std::function<void(PatchSyntaxMap)> done) {
    // Both sides are asked at once; the map is made when the second answer is in.
    struct Pending {
        Side sides[2];
        std::optional<QList<QList<PatchSyntaxSpan>>> answers[2];
        std::function<void(PatchSyntaxMap)> done;
    };
    auto pending = std::make_shared<Pending>();
    pending->sides[0] = sideOf(lines, PatchLine::Kind::Removed);
    pending->sides[1] = sideOf(lines, PatchLine::Kind::Added);
    pending->done = std::move(done);
    for (int side : {0, 1}) {
        spans(pending->sides[side].texts, [pending, side](QList<QList<PatchSyntaxSpan>> answer) {
            pending->answers[side] = std::move(answer);
            if (!pending->answers[0] || !pending->answers[1])
                return;
            PatchSyntaxMap map;
            store(map, pending->sides[0], *pending->answers[0]);
            store(map, pending->sides[1], *pending->answers[1]);
            pending->done(std::move(map));
        });
    }
}
