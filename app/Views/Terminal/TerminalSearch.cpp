/*
 * Searches the terminal's rows and scrollback case-insensitively for text, and finds web or mail
 * addresses under a point. Each row is read through `TerminalScreen::line` and flattened to a
 * string that records the column of every UTF-16 unit, so a match found in the text maps back to
 * cells. Results carry line ids from `lineId` rather than row indices, and `find` turns its
 * starting id back into a row with `indexOfId`.
 */
#include "Views/Terminal/TerminalSearch.hpp"

#include <QRegularExpression>

#include "Views/Terminal/TerminalScreen.hpp"

namespace TerminalSearch {
namespace {

// A row's text with the column of each UTF-16 unit.
struct RowText {
    QString text;
    std::vector<int> cols;
};

RowText rowText(const TerminalScreen& screen, int index) {
    RowText out;
    TerminalRow row;
    screen.line(index, row);
    for (int col = 0; col < static_cast<int>(row.size()); ++col) {
        const QString cell = row[static_cast<size_t>(col)].text();
        out.text += cell;
        // A cell with text spanning several units (a surrogate pair, combining marks) maps each of
        // them to its column; an empty cell adds none.
        out.cols.insert(out.cols.end(), static_cast<size_t>(cell.size()), col);
    }
    return out;
}

// Matches of `needle` in row `index`, in order.
std::vector<Match> matchesIn(const TerminalScreen& screen, int index, const QString& needle) {
    std::vector<Match> found;
    const RowText row = rowText(screen, index);
    const int64_t id = screen.lineId(index);
    // Restarting one unit after the last hit finds overlapping matches too.
    for (qsizetype at = row.text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = row.text.indexOf(needle, at + 1, Qt::CaseInsensitive)) {
        const int first = row.cols[static_cast<size_t>(at)];
        // The column after the match's last unit's cell, so the end column is exclusive.
        const int last = row.cols[static_cast<size_t>(at + needle.size() - 1)] + 1;
        found.push_back({{id, first}, {id, last}});
    }
    return found;
}

}  // namespace

std::optional<Match> find(const TerminalScreen& screen, const QString& needle, TerminalPoint from,
                          bool backwards) {
    if (needle.isEmpty())
        return std::nullopt;
    // Rows are numbered from -scrollbackSize to rows-1: with 5 lines kept and 3 rows that is -5 to
    // 2, so `count` is 8.
    const int first = -screen.scrollbackSize();
    const int count = screen.rows() - first;
    const int64_t start =
        std::clamp<int64_t>(screen.indexOfId(from.line), first, screen.rows() - 1);
    // One more than a full turn: the starting row is looked at on both sides of `from`.
    for (int step = 0; step <= count; ++step) {
        int64_t index = backwards ? start - step : start + step;
        // Wraps the index into that range: going backwards from -5, step 1 gives -6, and -5 + ((-1
        // % 8) + 8) % 8 is row 2.
        index = first + ((index - first) % count + count) % count;
        auto matches = matchesIn(screen, static_cast<int>(index), needle);
        if (backwards)
            std::reverse(matches.begin(), matches.end());
        for (const auto& match : matches) {
            const bool beyond = backwards ? match.first < from : from < match.first;
            // On the first row only matches past `from` count; on the last step, back at the
            // starting row, any match counts.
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
        // Index of the address's last unit; the link's end column is one past it.
        const auto end = begin + static_cast<size_t>(url.size()) - 1;
        const TerminalPoint first = line.positions[begin];
        const TerminalPoint last = line.positions[end];
        if (point >= first && point <= last)
            return Link{url, {first, {last.line, last.col + 1}}};
    }
    return std::nullopt;
}

}  // namespace TerminalSearch
