/*
 * Works out which lines a comment's patch lines cover and phrases that span twice: translated for
 * display and in English for prompts.
 */
#include "Model/Review/PatchComment.hpp"

#include <algorithm>

namespace {

std::optional<std::pair<qint64, qint64>> bounds(const QList<qint64>& numbers) {
    if (numbers.isEmpty())
        return std::nullopt;
    // One pass yields both the smallest and the largest number.
    const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
    return std::pair{*low, *high};
}

}  // namespace

std::optional<PatchComment::Range> PatchComment::range() const {
    QList<qint64> newSide;
    QList<qint64> oldSide;
    for (const PatchLine& line : lines) {
        if (line.kind != PatchLine::Kind::Removed && line.newLine)
            newSide.append(*line.newLine);
        if (line.oldLine)
            oldSide.append(*line.oldLine);
    }
    if (auto b = bounds(newSide))
        return Range{false, b->first, b->second};
    if (auto b = bounds(oldSide))
        return Range{true, b->first, b->second};
    return std::nullopt;
}

QString PatchComment::place() const {
    const auto r = range();
    if (!r)
        return QString();
    if (r->removed) {
        return r->first == r->last ? tr("removed line %1").arg(r->first)
                                   : tr("removed lines %1–%2").arg(r->first).arg(r->last);
    }
    return r->first == r->last ? tr("line %1").arg(r->first)
                               : tr("lines %1–%2").arg(r->first).arg(r->last);
}

QString PatchComment::promptPlace() const {
    const auto r = range();
    if (!r)
        return QString();
    const QString kind = r->removed ? QStringLiteral("removed ") : QString();
    if (r->first == r->last)
        return kind + QStringLiteral("line %1").arg(r->first);
    return kind + QStringLiteral("lines %1–%2").arg(r->first).arg(r->last);
}
