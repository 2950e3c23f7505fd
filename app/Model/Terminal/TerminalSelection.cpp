/*
 * Reads text out of a terminal screen by lasting line ids, and keeps a selection as an anchor, a
 * moving head and the ordered bounds [from, to). `start` and `extend` set the points and then call
 * `update`. `update` orders them, widens word and line units through `unitAround` and
 * `logicalLine`, and moves a bound off the right half of a wide character. Both text readers turn
 * ids into screen indexes with `indexOfId`, skip lines the screen no longer holds, and join rows
 * marked as continuing.
 */
#include "Model/Terminal/TerminalSelection.hpp"

#include <algorithm>

#include "Model/Terminal/TerminalScreen.hpp"

namespace {

// Indexes run from minus the scrollback size up to the last screen row. With 100 scrollback lines
// and 24 rows, that is -100 through 23.
bool inRange(const TerminalScreen& screen, int64_t index) {
    return index >= -screen.scrollbackSize() && index < screen.rows();
}

// Characters that belong to a word for double-click selection: paths, URLs and identifiers
// select as one.
bool isWordCharacter(QChar c) {
    static const QString extra = QStringLiteral("-_.~/:@%+#=?&$");
    return c.isLetterOrNumber() || c.isMark() || extra.contains(c);
}

}  // namespace

namespace TerminalText {

QString between(const TerminalScreen& screen, TerminalPoint from, TerminalPoint to) {
    QString out;
    TerminalRow row;
    for (int64_t id = from.line; id <= to.line; ++id) {
        const int64_t index = screen.indexOfId(id);
        const int endCol = id == to.line ? to.col : screen.cols();
        if (id == to.line && endCol <= 0 && id != from.line)
            break;
        // A line that left the scrollback adds nothing, not even a newline.
        if (!inRange(screen, index))
            continue;
        screen.line(static_cast<int>(index), row);
        const int startCol = id == from.line ? from.col : 0;
        QString piece;
        for (int col = std::max(startCol, 0); col < std::min<int>(endCol, row.size()); ++col)
            piece += row[static_cast<size_t>(col)].text();
        // `more` holds when a later line adds text. When the next row continues this one, the
        // trailing blanks stay, because they belong to the wrapped text, and no newline is added.
        const bool more = id < to.line && (id + 1 < to.line || to.col > 0);
        const bool joined = more && screen.continues(static_cast<int>(index) + 1);
        if (!joined) {
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
        }
        out += piece;
        if (more && !joined)
            out += QLatin1Char('\n');
    }
    return out;
}

LogicalLine logicalLine(const TerminalScreen& screen, int64_t lineId) {
    LogicalLine result;
    int64_t first = screen.indexOfId(lineId);
    if (!inRange(screen, first))
        return result;
    // Walks back to the row that starts the logical line, stopping at the oldest scrollback row.
    while (first > -screen.scrollbackSize() && screen.continues(static_cast<int>(first)))
        --first;
    TerminalRow row;
    for (int64_t index = first; index < screen.rows(); ++index) {
        if (index > first && !screen.continues(static_cast<int>(index)))
            break;
        screen.line(static_cast<int>(index), row);
        for (int col = 0; col < static_cast<int>(row.size()); ++col) {
            const QString text = row[static_cast<size_t>(col)].text();
            result.text += text;
            // Each UTF-16 unit of a cell's text gets its own entry, so `positions` stays parallel
            // to `text` even for surrogate pairs or combined characters.
            for (int i = 0; i < text.size(); ++i)
                result.positions.push_back({screen.lineId(static_cast<int>(index)), col});
        }
    }
    return result;
}

}  // namespace TerminalText

void TerminalSelection::start(const TerminalScreen& screen, TerminalPoint point, Unit unit) {
    m_unit = unit;
    m_anchor = point;
    m_head = point;
    // Anchor and head start equal. A press in character units therefore selects nothing yet, while
    // word and line units cover the unit at the point at once.
    update(screen);
}

void TerminalSelection::extend(const TerminalScreen& screen, TerminalPoint point) {
    m_head = point;
    update(screen);
}

// `update` is skipped here, so the bounds are neither widened nor moved off wide characters.
void TerminalSelection::set(TerminalPoint from, TerminalPoint to) {
    m_unit = Unit::Character;
    m_anchor = m_from = from;
    m_head = m_to = to;
}

void TerminalSelection::clear() {
    m_from = m_to = m_anchor = m_head = TerminalPoint{};
}

std::pair<TerminalPoint, TerminalPoint> TerminalSelection::unitAround(const TerminalScreen& screen,
                                                                      TerminalPoint point) const {
    if (m_unit == Unit::Line) {
        const auto line = TerminalText::logicalLine(screen, point.line);
        // A line the screen no longer holds still selects as the single line of the point.
        if (line.positions.empty())
            return {{point.line, 0}, {point.line + 1, 0}};
        return {{line.positions.front().line, 0}, {line.positions.back().line + 1, 0}};
    }
    const auto line = TerminalText::logicalLine(screen, point.line);
    const auto at = std::find_if(line.positions.begin(), line.positions.end(),
                                 [&](const TerminalPoint& p) { return p >= point; });
    // A point with no character of its own, such as one past the line's text, selects just its own
    // cell.
    if (at == line.positions.end() || *at != point)
        return {point, {point.line, point.col + 1}};
    int first = static_cast<int>(at - line.positions.begin());
    int last = first;
    // A word character grows the selection both ways over its neighbours. Any other character
    // selects alone.
    if (isWordCharacter(line.text[first])) {
        while (first > 0 && isWordCharacter(line.text[first - 1]))
            --first;
        while (last + 1 < line.text.size() && isWordCharacter(line.text[last + 1]))
            ++last;
    }
    const TerminalPoint end = line.positions[static_cast<size_t>(last)];
    return {line.positions[static_cast<size_t>(first)], {end.line, end.col + 1}};
}

void TerminalSelection::update(const TerminalScreen& screen) {
    if (m_unit == Unit::Character) {
        m_from = std::min(m_anchor, m_head);
        m_to = std::max(m_anchor, m_head);
    } else {
        // The union of the units at both ends keeps whole words or lines at each end while
        // dragging in either direction.
        const auto a = unitAround(screen, m_anchor);
        const auto b = unitAround(screen, m_head);
        m_from = std::min(a.first, b.first);
        m_to = std::max(a.second, b.second);
    }
    // A bound inside a wide character takes the whole character.
    TerminalRow row;
    const int64_t fromIndex = screen.indexOfId(m_from.line);
    // A wide character at columns 4 and 5 moves a start at (L,5) back to (L,4). An end at (L,5)
    // moves to (L,6), so both halves are taken.
    if (inRange(screen, fromIndex) && m_from.col > 0) {
        screen.line(static_cast<int>(fromIndex), row);
        if (m_from.col < static_cast<int>(row.size()) &&
            row[static_cast<size_t>(m_from.col)].isWideTail())
            --m_from.col;
    }
    const int64_t toIndex = screen.indexOfId(m_to.line);
    if (inRange(screen, toIndex) && m_to.col > 0) {
        screen.line(static_cast<int>(toIndex), row);
        if (m_to.col < static_cast<int>(row.size()) &&
            row[static_cast<size_t>(m_to.col)].isWideTail())
            ++m_to.col;
    }
}

std::pair<int, int> TerminalSelection::columns(int64_t lineId, int cols) const {
    // Lines strictly inside the selection cover all columns [0, cols). Lines outside it, or any
    // line of an empty selection, give {0, 0}.
    if (isEmpty() || lineId < m_from.line || lineId > m_to.line)
        return {0, 0};
    const int first = lineId == m_from.line ? m_from.col : 0;
    const int last = lineId == m_to.line ? m_to.col : cols;
    return {first, last};
}

QString TerminalSelection::text(const TerminalScreen& screen) const {
    if (isEmpty())
        return {};
    return TerminalText::between(screen, m_from, m_to);
}
