#include "Model/Terminal/TerminalSearch.hpp"

#include <QRegularExpression>

#include "Model/Terminal/TerminalScreen.hpp"

namespace TerminalSearch {
namespace {

// The first row of each logical line (rows joined where the text wrapped), top to bottom.
std::vector<int> lineStarts(const TerminalScreen& screen) {
    std::vector<int> starts;
    for (int index = -screen.scrollbackSize(); index < screen.rows(); ++index) {
        if (starts.empty() || !screen.continues(index))
            starts.push_back(index);
    }
    return starts;
}

// Matches of `needle` in the logical line starting at row `index`, in order.
std::vector<Match> matchesIn(const TerminalScreen& screen, int index, const QString& needle) {
    std::vector<Match> found;
    const auto line = TerminalText::logicalLine(screen, screen.lineId(index));
    for (qsizetype at = line.text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = line.text.indexOf(needle, at + 1, Qt::CaseInsensitive)) {
        const TerminalPoint first = line.positions[static_cast<size_t>(at)];
        const TerminalPoint last = line.positions[static_cast<size_t>(at + needle.size() - 1)];
        found.push_back({first, {last.line, last.col + 1}});
    }
    return found;
}

}  // namespace

std::optional<Match> find(const TerminalScreen& screen, const QString& needle, TerminalPoint from,
                          bool backwards) {
    if (needle.isEmpty())
        return std::nullopt;
    const std::vector<int> starts = lineStarts(screen);
    const int count = static_cast<int>(starts.size());
    const int64_t fromIndex =
        std::clamp<int64_t>(screen.indexOfId(from.line), starts.front(), screen.rows() - 1);
    // The logical line that holds `from`.
    const int home = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), fromIndex) -
                                      starts.begin() - 1);
    // One more than a full turn: the starting line is looked at on both sides of `from`.
    for (int step = 0; step <= count; ++step) {
        const int at = ((backwards ? home - step : home + step) % count + count) % count;
        auto matches = matchesIn(screen, starts[static_cast<size_t>(at)], needle);
        if (backwards)
            std::reverse(matches.begin(), matches.end());
        for (const auto& match : matches) {
            const bool beyond = backwards ? match.first < from : from < match.first;
            if (step > 0 || beyond)
                return match;
        }
    }
    return std::nullopt;
}

std::optional<Link> linkAt(const TerminalScreen& screen, TerminalPoint point) {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|mailto:)[^\s<>"'`{}|\\^]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto line = TerminalText::logicalLine(screen, point.line);
    auto it = pattern.globalMatch(line.text);
    while (it.hasNext()) {
        const auto match = it.next();
        QString url = match.captured();
        // Sentence punctuation after an address is not part of it; a closing bracket is when
        // the address opened one.
        while (!url.isEmpty()) {
            const QChar last = url.back();
            const bool unbalanced = (last == u')' && url.count(u'(') < url.count(u')')) ||
                                    (last == u']' && url.count(u'[') < url.count(u']'));
            if (!QStringLiteral(".,;:!?").contains(last) && !unbalanced)
                break;
            url.chop(1);
        }
        if (url.size() <= 8)
            continue;
        const auto begin = static_cast<size_t>(match.capturedStart());
        const auto end = begin + static_cast<size_t>(url.size()) - 1;
        const TerminalPoint first = line.positions[begin];
        const TerminalPoint last = line.positions[end];
        if (point >= first && point <= last)
            return Link{url, {first, {last.line, last.col + 1}}};
    }
    return std::nullopt;
}

}  // namespace TerminalSearch
