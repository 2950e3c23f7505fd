/*
 * Keeps a terminal's accessible text as a deque of line strings plus a deque of their running
 * start offsets, and keeps it in step with a `TerminalScreen` by the screen's line ids. `update`
 * first drops the lines the scrollback let go of from the front. It then re-reads the lines that
 * may differ, replaces each run of changed ones, trims or appends lines at the end and places the
 * caret; a reset, or a first id that went back, rebuilds the whole text instead. `lineText` turns
 * a screen line into text and, when asked, per-column offsets, which `placeCaret`, `offsetOf` and
 * `pointOf` use to map between cells and offsets. Starts are read relative to `m_starts.front()`,
 * so dropping lines from the top needs no renumbering.
 */
#include "Views/Terminal/TerminalAccessibleText.hpp"

#include <algorithm>

namespace {

// A cell's text as `TerminalCell::text` gives it, written at `out`, which has room for
// `TerminalCell::kMaxChars` characters of two halves each; where the text ends.
QChar* writeCell(QChar* out, const TerminalCell& cell) {
    // The second cell of a wide character writes nothing, so the character is written once and
    // both of its columns start at the same offset.
    if (cell.isWideTail())
        return out;
    // A blank cell gives one space, which `lineText` may trim off later.
    if (cell.isBlank()) {
        *out++ = QLatin1Char(' ');
        return out;
    }
    for (char32_t c : cell.chars) {
        if (c == 0)
            break;
        // Values above the Unicode range and lone surrogate code points have no UTF-16 form, so
        // each one becomes U+FFFD.
        if (c > 0x10ffff || (c >= 0xd800 && c < 0xe000)) {
            *out++ = QChar(QChar::ReplacementCharacter);
        } else if (QChar::requiresSurrogates(c)) {
            *out++ = QChar(QChar::highSurrogate(c));
            *out++ = QChar(QChar::lowSurrogate(c));
        } else {
            *out++ = QChar(char16_t(c));
        }
    }
    return out;
}

// The text of line `id` of `screen`; with `columns`, where each of its columns starts in the
// text, with one more entry: the text's length.
QString lineText(const TerminalScreen& screen, int64_t id, TerminalRow& cells,
                 QList<int>* columns = nullptr) {
    const int64_t index = screen.indexOfId(id);
    // The clamp keeps the index passed to `line` between one before the scrollback's first line
    // and one past the screen's last row.
    screen.line(int(std::clamp<int64_t>(index, -screen.scrollbackSize() - 1, screen.rows())),
                cells);
    const TerminalCursor cursor = screen.cursor();
    // Only the cursor's line gets a cursor column; -1 elsewhere never matches a column, so `keep`
    // stays 0 and all trailing blanks go.
    const int cursorCol =
        index == cursor.row ? std::clamp(cursor.col, 0, int(cells.size()) - 1) : -1;
    if (columns) {
        columns->clear();
        columns->reserve(qsizetype(cells.size()) + 1);
    }
    // Room for the worst case: every cell at its full `kMaxChars` characters, each a surrogate
    // pair; the unused part is cut off below.
    QString text(qsizetype(cells.size()) * 2 * TerminalCell::kMaxChars, Qt::Uninitialized);
    QChar* const begin = text.data();
    QChar* end = begin;
    // The blanks at a row's end are no text, except those before the cursor.
    qsizetype keep = 0;
    for (int col = 0; col < int(cells.size()); ++col) {
        // `keep` is where the cursor's cell starts, so blanks before the cursor survive the trim.
        // Example: "$" plus blanks with the cursor at column 2 sets keep = 2 and leaves "$ ".
        if (col == cursorCol)
            keep = end - begin;
        if (columns)
            *columns << int(end - begin);
        end = writeCell(end, cells[size_t(col)]);
    }
    qsizetype length = end - begin;
    while (length > keep && begin[length - 1] == QLatin1Char(' '))
        --length;
    text.truncate(length);
    text.squeeze();  // kept for as long as the line is: no room for a whole row
    if (columns) {
        // Columns in the trimmed blanks all map to the line's end, so every entry is a valid
        // offset into the returned text.
        for (int& start : *columns)
            start = std::min(start, int(length));
        *columns << int(length);
    }
    return text;
}

}  // namespace

// Example: "abc" to "axc" gives start 1 and end 1, so the result is {1, "b", "x"}.
TerminalTextChange TerminalTextChange::between(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    // A surrogate pair is never split.
    if (start > 0 && start < shorter && before.at(start - 1).isHighSurrogate())
        --start;
    qsizetype end = 0;
    // The common end is limited to what the common start left, so the two never overlap. Example:
    // "aa" to "aaa" gives start 2 and end 0, so the result is {2, "", "a"}.
    while (end < shorter - start &&
           before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    if (end > 0 && end < shorter - start && before.at(before.size() - end).isLowSurrogate())
        --end;
    return {int(start), before.mid(start, before.size() - start - end),
            after.mid(start, after.size() - start - end)};
}

QList<TerminalTextChange> TerminalAccessibleText::update(const TerminalScreen& screen,
                                                         const std::vector<uint8_t>& changedRows) {
    QList<TerminalTextChange> changes;
    const int64_t first = screen.lineId(-screen.scrollbackSize());
    const int64_t top = screen.lineId(0);
    const int64_t end = screen.lineId(screen.rows());
    // Lines leave the scrollback only at its top, so its first line never goes back, unless the
    // screen started anew.
    if (m_reset || first < m_firstId) {
        rebuild(screen, changes);
        m_screenTop = top;
        placeCaret(screen);
        return changes;
    }
    // Lines the scrollback let go of (or all of it, cleared): from the top.
    if (const int gone = int(std::min(first, lineEnd()) - m_firstId); gone > 0) {
        const bool all = gone == lineCount();
        changes << TerminalTextChange{0, joined(0, gone) + (all ? "" : "\n"), {}};
        // Nothing else has to move: `startOf` subtracts `m_starts.front()`, so the remaining lines
        // keep their starts.
        m_lines.erase(m_lines.begin(), m_lines.begin() + gone);
        m_starts.erase(m_starts.begin(), m_starts.begin() + gone);
    }
    m_firstId = first;
    // Lines are compared before the end is trimmed or extended, so only the lines held both before
    // and now are read here.
    compareLines(screen, changedRows, changes);
    // Rows a shorter screen no longer has, from the end.
    if (lineEnd() > end) {
        const int from = int(end - m_firstId);
        // The removal starts at the line break before line `from`, hence one before its start.
        changes << TerminalTextChange{int(startOf(from)) - 1, "\n" + joined(from, lineCount()), {}};
        m_lines.erase(m_lines.begin() + from, m_lines.end());
        m_starts.erase(m_starts.begin() + from, m_starts.end());
    }
    // New lines, at the end: scrolled in, or rows a taller screen added.
    if (lineEnd() < end) {
        const int position = size();
        const int from = lineCount();
        TerminalRow cells;
        for (int64_t id = lineEnd(); id < end; ++id)
            appendLine(lineText(screen, id, cells));
        const QString inserted = joined(from, lineCount());
        // A line break goes before the new lines only when earlier lines exist to end.
        changes << TerminalTextChange{position, {}, from > 0 ? "\n" + inserted : inserted};
    }
    m_screenTop = top;
    placeCaret(screen);
    return changes;
}

QList<TerminalTextChange> TerminalAccessibleText::asShown(const TerminalScreen& screen,
                                                          QList<TerminalTextChange> changes) const {
    // One screenful counts each row's cells plus a line break; e.g. 24 rows of 80 columns give 24
    // × 81 = 1944.
    const qsizetype screenful = qsizetype(screen.rows()) * (screen.cols() + 1);
    qsizetype changed = 0;
    for (const TerminalTextChange& change : std::as_const(changes))
        changed += change.removed.size() + change.inserted.size();
    if (changed <= screenful || m_lines.empty())
        return changes;
    // The text from the start of the screen's top row to the end is reported as one insertion; the
    // lines above it are not reported.
    const int top = int(std::clamp<int64_t>(screen.lineId(0) - m_firstId, 0, lineCount() - 1));
    const int start = int(startOf(top));
    return {TerminalTextChange{start, {}, text(start, size())}};
}

void TerminalAccessibleText::rebuild(const TerminalScreen& screen,
                                     QList<TerminalTextChange>& changes) {
    // The old text is kept so that the rebuild reports only the stretch that differs from it.
    const QString before = joined(0, lineCount());
    m_lines.clear();
    m_starts.clear();
    m_firstId = screen.lineId(-screen.scrollbackSize());
    TerminalRow cells;
    for (int64_t id = m_firstId; id < screen.lineId(screen.rows()); ++id)
        appendLine(lineText(screen, id, cells));
    m_reset = false;
    TerminalTextChange change = TerminalTextChange::between(before, joined(0, lineCount()));
    if (!change.removed.isEmpty() || !change.inserted.isEmpty())
        changes << std::move(change);
}

void TerminalAccessibleText::compareLines(const TerminalScreen& screen,
                                          const std::vector<uint8_t>& changedRows,
                                          QList<TerminalTextChange>& changes) {
    const int64_t top = screen.lineId(0);
    const int64_t cursorLine = screen.lineId(screen.cursor().row);
    // The comparison starts at the older of the last and the present screen top, so lines that
    // scrolled into the scrollback since the last update are compared too, but never before the
    // first kept line.
    const int64_t from = std::max(m_firstId, std::min(m_screenTop, top));
    const int64_t to = std::min(lineEnd(), screen.lineId(screen.rows()));
    TerminalRow cells;
    QList<QString> run;
    int64_t runStart = 0;
    for (int64_t id = from; id < to; ++id) {
        const int64_t row = id - top;
        // A line that stayed in the scrollback keeps its text; one that went up into it, or came
        // back from it onto a taller screen, may have changed on the way.
        const bool mayDiffer = id < m_screenTop || row < 0 || changedRows.empty() ||
                               size_t(row) >= changedRows.size() || changedRows[size_t(row)] ||
                               id == cursorLine || id == m_caretLine;
        if (mayDiffer) {
            QString now = lineText(screen, id, cells);
            if (now != m_lines[size_t(id - m_firstId)]) {
                if (run.isEmpty())
                    runStart = id;
                run << std::move(now);
                continue;
            }
        }
        // A line that is unchanged or not compared ends the run; `std::exchange` hands over the
        // run and leaves `run` empty for the next one.
        if (!run.isEmpty())
            replaceRun(int(runStart - m_firstId), std::exchange(run, {}), changes);
    }
    if (!run.isEmpty())
        replaceRun(int(runStart - m_firstId), run, changes);
}

void TerminalAccessibleText::replaceRun(int from, const QList<QString>& lines,
                                        QList<TerminalTextChange>& changes) {
    const int to = from + int(lines.size());
    const QString before = joined(from, to);
    for (int i = from; i < to; ++i)
        m_lines[size_t(i)] = lines.at(i - from);
    TerminalTextChange change = TerminalTextChange::between(before, joined(from, to));
    // `between` gives a position inside the joined run, so the run's start is added; the starts
    // after the run are then recomputed from the new lengths.
    change.position += int(startOf(from));
    restartAfter(from);
    changes << std::move(change);
}

void TerminalAccessibleText::placeCaret(const TerminalScreen& screen) {
    const TerminalCursor cursor = screen.cursor();
    m_caretLine = screen.lineId(cursor.row);
    const int64_t line = m_caretLine - m_firstId;
    // A cursor outside the kept lines puts the caret at the end of the text.
    if (line < 0 || line >= lineCount()) {
        m_caret = size();
        return;
    }
    TerminalRow cells;
    QList<int> columns;
    lineText(screen, m_caretLine, cells, &columns);
    // A cursor column past the row falls on the last entry, which is the line's length.
    const int within = columns.value(std::clamp(cursor.col, 0, int(columns.size()) - 1));
    m_caret = int(startOf(int(line)) + std::min(qsizetype(within), m_lines[size_t(line)].size()));
}

void TerminalAccessibleText::restartAfter(int line) {
    for (size_t i = size_t(line) + 1; i < m_lines.size(); ++i)
        m_starts[i] = m_starts[i - 1] + m_lines[i - 1].size() + 1;
}

void TerminalAccessibleText::appendLine(QString text) {
    m_starts.push_back(m_lines.empty() ? 0 : m_starts.back() + m_lines.back().size() + 1);
    m_lines.push_back(std::move(text));
}

QString TerminalAccessibleText::joined(int from, int to) const {
    QString text;
    if (from >= to)
        return text;
    // The exact length of the joined lines, taken from their starts: everything up to the last
    // line's start, plus that line.
    text.reserve(m_starts[size_t(to - 1)] - m_starts[size_t(from)] +
                 m_lines[size_t(to - 1)].size());
    for (int i = from; i < to; ++i) {
        if (i > from)
            text += QLatin1Char('\n');
        text += m_lines[size_t(i)];
    }
    return text;
}

int TerminalAccessibleText::size() const {
    // The text ends with the last line; there is no line break after it.
    return m_lines.empty() ? 0 : int(startOf(lineCount() - 1) + m_lines.back().size());
}

QString TerminalAccessibleText::text(int start, int end) const {
    end = std::clamp(end, 0, size());
    // `end` is clamped first and `start` into [0, end], so a start past the end gives an empty
    // text.
    start = std::clamp(start, 0, end);
    QString out;
    if (start == end)
        return out;
    out.reserve(end - start);
    const qsizetype base = m_starts.front();
    auto line = size_t(lineAt(start));
    qsizetype at = start;
    while (at < end) {
        const QString& lineText = m_lines[line];
        const qsizetype within = at - (m_starts[line] - base);
        // `within` equal to the line's length means `at` sits on the line break after that line.
        if (within < lineText.size()) {
            const qsizetype count = std::min(lineText.size() - within, qsizetype(end) - at);
            out += QStringView(lineText).mid(within, count);
            at += count;
        } else {
            out += QLatin1Char('\n');  // the break after the line
            ++at;
            ++line;
        }
    }
    return out;
}

int TerminalAccessibleText::offsetOf(const TerminalScreen& screen, TerminalPoint point) const {
    if (point.line < m_firstId)
        return 0;
    if (point.line >= lineEnd())
        return size();
    const auto line = size_t(point.line - m_firstId);
    TerminalRow cells;
    QList<int> columns;
    lineText(screen, point.line, cells, &columns);
    const int within = columns.value(std::clamp(point.col, 0, int(columns.size()) - 1));
    return int(startOf(int(line)) + std::min(qsizetype(within), m_lines[line].size()));
}

TerminalPoint TerminalAccessibleText::pointOf(const TerminalScreen& screen, int offset) const {
    if (m_lines.empty())
        return {m_firstId, 0};
    offset = std::clamp(offset, 0, size());
    // `at` is the offset in the starts' own absolute numbering.
    const qsizetype at = offset + m_starts.front();
    const auto line = size_t(lineAt(offset));
    TerminalRow cells;
    QList<int> columns;
    lineText(screen, m_firstId + int64_t(line), cells, &columns);
    const int within = int(at - m_starts[line]);
    // The column is the first one whose start is at or after the offset; an offset at the end of a
    // line with trimmed blanks gives the first trimmed column.
    const int col = int(std::lower_bound(columns.begin(), columns.end(), within) - columns.begin());
    return {m_firstId + int64_t(line), col};
}

int TerminalAccessibleText::lineAt(int offset) const {
    // The last line that starts at or before the offset holds it; a break's offset is below the
    // next line's start, so the break belongs to the line before it.
    const auto after =
        std::upper_bound(m_starts.begin(), m_starts.end(), offset + m_starts.front());
    return std::max(int(after - m_starts.begin()) - 1, 0);
}

std::pair<int, int> TerminalAccessibleText::linesAround(int offset, int count) const {
    if (m_lines.empty())
        return {0, 0};
    const int line = lineAt(std::clamp(offset, 0, size()));
    const int first = std::max(line - count, 0);
    const int last = std::min(line + count, lineCount() - 1);
    // The line break after the last line is counted only when another line follows it.
    const qsizetype end = startOf(last) + m_lines[size_t(last)].size() + (last + 1 < lineCount());
    return {int(startOf(first)), int(end)};
}
