// The keyboard's place in a patch: the line the cursor stands on (or the gap row of folded lines),
// the side of a side-by-side row it is on, and the anchor of a range that Shift extends. It is kept
// by line id, not by row position, so it stays on its line when the rows are rebuilt (a gap opened,
// a poll, a composer shown or closed). Only line and gap rows take the cursor; notes and the
// composer are widgets the keyboard reaches on its own.
//
// Plain value over the rows of `PatchRowList`; any thread.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Views/Diff/PatchRowList.hpp"

class PatchLineCursor {
  public:
    bool isSet() const { return m_line >= 0 || m_gap >= 0; }
    void reset() { *this = PatchLineCursor(); }

    // The line it stands on, or -1 on a gap row or when unset.
    int line() const { return m_line; }
    // The first hidden line of the gap row it stands on, or -1.
    int gap() const { return m_gap; }
    // On a gap row, the hidden line it stands for: the one nearest to where it came from (the
    // first when it came down, the last when it came up or went to the end), and the line it
    // will be on once the gap opens. -1 off a gap row.
    int gapLine() const { return m_gap >= 0 ? m_gapLine : -1; }
    // The side it keeps to in side-by-side rows: 0 for the left (old) side, 1 for the right.
    // A row that holds only one side puts the cursor on that one.
    int side() const { return m_side; }

    // The index in `rows` of the row it stands on: a gap that now holds its line when the line
    // was folded away, -1 when neither is there.
    int row(const std::vector<PatchDisplayRow>& rows) const;
    // Puts it on row `index` (a line or gap row; others are ignored) on `side` where that side
    // holds a line, else on the side that does. With `extend`, the anchor stays where it was (or
    // is set where the cursor stood); without, the range collapses. On a gap row it stands for
    // `gapLine` when the gap holds it, else for the gap's first line.
    void place(const std::vector<PatchDisplayRow>& rows, int index, int side, bool extend,
               int gapLine = -1);
    // Puts it on the row of line `line`, its range collapsed; false when no row shows it.
    bool placeOnLine(const std::vector<PatchDisplayRow>& rows, int line);
    // Moves `delta` rows up (negative) or down among the rows that take it, stopping at the
    // ends. While extending, gap rows are passed over: a range is made of shown lines.
    void move(const std::vector<PatchDisplayRow>& rows, int delta, bool extend);
    // Goes to the first (`end` false) or the last row that takes it, as Home and End do: a gap
    // row there stands for its first or its last line. While extending, as `move` does.
    void moveToEnd(const std::vector<PatchDisplayRow>& rows, bool end, bool extend);
    // On a gap row, stands on the line the gap row stands for instead: the line it will be on
    // once the gap opens.
    void enterGap() {
        if (m_gap >= 0)
            m_line = m_gapLine;
        m_gap = -1;
        m_anchor = -1;
    }
    // Moves to the other side of a side-by-side row when that side holds a line.
    void setSide(const std::vector<PatchDisplayRow>& rows, int side);
    // Follows its lines into a new parse of the patch: `find` gives the id a line has there (-1
    // when it is gone, and then the anchor goes). Once the new rows are in, `settle` puts it on
    // the gap row that holds its line or on the line a gap row it stood on now shows.
    void carry(const std::function<int(int)>& find);
    void settle(const std::vector<PatchDisplayRow>& rows);

    // Whether Shift has made a range of more than the cursor's line.
    bool extending() const { return m_anchor >= 0 && m_anchor != m_line; }
    void collapse() { m_anchor = -1; }
    // The lines from the anchor to the cursor, both included; the cursor's line alone without a
    // range; none on a gap row.
    std::optional<PickedLines> range() const;

  private:
    static bool takesCursor(const PatchDisplayRow& row);
    static int lineOn(const PatchDisplayRow& row, int side);

    int m_line = -1;
    int m_gap = -1;
    int m_gapLine = -1;
    int m_side = 0;
    int m_anchor = -1;
};
