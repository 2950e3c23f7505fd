/*
 * Keeps the keyboard cursor on a patch by line id rather than by row index. Each call takes the
 * current row list, finds the cursor's row again through `row`, and rewrites the line, gap, side
 * and anchor fields. `place` is the common writer behind `move`, `moveToEnd` and `settle`, while
 * `placeOnLine` and `setSide` set the fields directly. After a new parse, `carry` runs before the
 * new rows are built and `settle` after them, because `carry` leaves `m_gap` holding a line id
 * until `settle` finds the gap row that now holds it.
 */
#include "Views/Diff/PatchLineCursor.hpp"

#include <algorithm>

using RowKind = PatchDisplayRow::Kind;

bool PatchLineCursor::takesCursor(const PatchDisplayRow& row) {
    return row.isLine() || row.kind == RowKind::Gap;
}

int PatchLineCursor::lineOn(const PatchDisplayRow& row, int side) {
    if (row.kind == RowKind::Split) {
        const int wanted = side == 1 ? row.right : row.left;
        // A one-sided split row, such as left 7 and right -1, gives 7 for either side, so a row
        // with a line never yields -1.
        return wanted >= 0 ? wanted : (side == 1 ? row.left : row.right);
    }
    return row.isLine() ? row.left : -1;
}

int PatchLineCursor::row(const std::vector<PatchDisplayRow>& rows) const {
    int folded = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PatchDisplayRow& r = rows[i];
        // A matching gap row or line row returns at once. A gap whose span holds `m_line` is only
        // remembered (the last such), so a row that still shows the line wins over a gap that
        // folds it.
        if (r.kind == RowKind::Gap) {
            if (m_gap >= 0 && r.gapFirst == m_gap)
                return int(i);
            if (m_line >= r.gapFirst && m_line < r.gapFirst + r.gapCount)
                folded = int(i);
        } else if (m_line >= 0 && r.isLine() && (r.left == m_line || r.right == m_line)) {
            return int(i);
        }
    }
    return folded;
}

void PatchLineCursor::place(const std::vector<PatchDisplayRow>& rows, int index, int side,
                            bool extend, int gapLine) {
    if (index < 0 || index >= int(rows.size()) || !takesCursor(rows[index]))
        return;
    const PatchDisplayRow& r = rows[index];
    // When the cursor stood on a gap row, `m_line` is -1 here, so no range starts.
    if (extend && m_anchor < 0)
        m_anchor = m_line;
    if (!extend)
        m_anchor = -1;
    // A gap row never carries a range, and `m_side` is left as it was for when the cursor leaves
    // the gap.
    if (r.kind == RowKind::Gap) {
        m_line = -1;
        m_gap = r.gapFirst;
        // A `gapLine` outside the gap falls back to its first hidden line: a gap of 40 with count
        // 5 holds 40 to 44, so 45 gives 40.
        m_gapLine =
            gapLine >= r.gapFirst && gapLine < r.gapFirst + r.gapCount ? gapLine : r.gapFirst;
        m_anchor = -1;
        return;
    }
    m_gap = -1;
    m_line = lineOn(r, side);
    // The side asked for is kept even where the row holds only the other one, so that moving
    // on lands on the same side again.
    m_side = side;
}

bool PatchLineCursor::placeOnLine(const std::vector<PatchDisplayRow>& rows, int line) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const PatchDisplayRow& r = rows[i];
        if (!r.isLine() || (r.left != line && r.right != line))
            continue;
        m_gap = -1;
        m_anchor = -1;
        m_line = line;
        // Only split rows change the side; a unified or hunk row keeps the one it had.
        if (r.kind == RowKind::Split)
            m_side = line == r.right ? 1 : 0;
        return true;
    }
    return false;
}

void PatchLineCursor::move(const std::vector<PatchDisplayRow>& rows, int delta, bool extend) {
    int index = row(rows);
    if (index < 0 || delta == 0)
        return;
    const int step = delta > 0 ? 1 : -1;
    int target = index;
    // Only rows that take the cursor count, so notes and composers are stepped over. From row 3
    // with delta 2, where row 4 is a note and rows 5 and 6 are lines, the target is 6. At either
    // end the loop stops on the last row it reached.
    for (int i = index + step, left = std::abs(delta); i >= 0 && i < int(rows.size()) && left > 0;
         i += step) {
        if (!takesCursor(rows[i]) || (extend && rows[i].kind == RowKind::Gap))
            continue;
        target = i;
        --left;
    }
    if (target == index)
        return;
    // Coming up into a gap, it stands for the gap's last line: the one next to where it was.
    const PatchDisplayRow& r = rows[target];
    // A move that starts on a gap row passes no extend, so a range is never opened from a gap.
    place(rows, target, m_side, extend && m_line >= 0,
          r.kind == RowKind::Gap && step < 0 ? r.gapFirst + r.gapCount - 1 : -1);
}

void PatchLineCursor::moveToEnd(const std::vector<PatchDisplayRow>& rows, bool end, bool extend) {
    // A delta of the row count always reaches the first or last shown line, and it goes through
    // `move` so gap rows are skipped and the anchor is kept.
    if (extend && m_line >= 0)
        return move(rows, end ? int(rows.size()) : -int(rows.size()), true);
    const int count = int(rows.size());
    for (int k = 0; k < count; ++k) {
        const int i = end ? count - 1 - k : k;
        if (!takesCursor(rows[i]))
            continue;
        place(rows, i, m_side, false,
              rows[i].kind == RowKind::Gap && end ? rows[i].gapFirst + rows[i].gapCount - 1 : -1);
        return;
    }
}

void PatchLineCursor::setSide(const std::vector<PatchDisplayRow>& rows, int side) {
    const int index = row(rows);
    // Hunk rows and unified rows have a single side, so nothing changes on them.
    if (index < 0 || rows[index].kind != RowKind::Split)
        return;
    const int line = side == 1 ? rows[index].right : rows[index].left;
    if (line < 0)
        return;
    m_line = line;
    m_side = side;
    m_anchor = -1;
}

void PatchLineCursor::carry(const std::function<int(int)>& find) {
    if (m_line >= 0)
        m_line = find(m_line);
    // If `find` gives -1 for the gap's line, `m_gap` becomes -1 too, and the cursor ends unset
    // when it has no line.
    if (m_gap >= 0) {
        m_gapLine = find(m_gapLine);
        m_gap = m_gapLine;  // the gap that holds it is found once the rows are in
    }
    // The anchor goes when the cursor's own line was lost, and also when `find` gives -1 for the
    // anchor itself.
    m_anchor = m_anchor >= 0 && m_line >= 0 ? find(m_anchor) : -1;
}

void PatchLineCursor::settle(const std::vector<PatchDisplayRow>& rows) {
    const int line = m_gap >= 0 ? m_gapLine : m_line;
    if (line < 0)
        return;
    // A gap that was opened now shows the line, so the cursor moves onto that line row. Otherwise
    // it looks for a gap that holds the line, which also covers a line that was folded away. When
    // neither row exists, the fields stay as they are.
    if (m_gap >= 0 && placeOnLine(rows, line))
        return;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PatchDisplayRow& r = rows[i];
        if (r.kind == RowKind::Gap && line >= r.gapFirst && line < r.gapFirst + r.gapCount) {
            place(rows, int(i), m_side, false, line);
            return;
        }
    }
}

std::optional<PickedLines> PatchLineCursor::range() const {
    if (m_line < 0)
        return std::nullopt;
    if (m_anchor < 0)
        return PickedLines{m_line, m_line};
    // The ends are ordered whichever way Shift went: anchor 12 with the cursor on 9 gives 9 to 12.
    return PickedLines{std::min(m_anchor, m_line), std::max(m_anchor, m_line)};
}
