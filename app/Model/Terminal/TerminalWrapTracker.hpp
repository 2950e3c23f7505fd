// Which rows of a libvterm 0.1.4 screen continue the row above them (the text wrapped at the
// right margin), which the library does not keep. Selections copy a wrapped line as one line.
//
// Kept in step from the screen's callbacks. libvterm reports no autowrap, so it is recognised from
// its trace: a character lands at the start of the next row with no cursor move reported since
// the previous character on the row above (every explicit move that changes the position is
// reported; the cursor resting after the last column is not a move away). An erase that reaches
// the last column of a row ends the continuation of the row below; scrolls move it with the rows.
// One set of flags for the normal and one for the alternate screen.
//
// Not thread-safe; owned by one `TerminalScreen`.
#pragma once

#include <optional>
#include <vector>

class TerminalWrapTracker {
  public:
    TerminalWrapTracker(int rows, int cols);

    void printed(int row, int startCol, int endCol);
    void blanked(int row, int col);
    void rowErased(int row);
    // A rectangle moved (scrolls, insertions, deletions).
    void moved(int destRow, int srcRow, int height, int destCol, int srcCol, int width);
    void cursorMoved(int row, int col);
    void switchScreen(bool alternate);
    // `shift` rows went up into the scrollback (positive) or came down from it (negative, their
    // flags in `restored`, top row first) while the screen changed size.
    void resize(int rows, int cols, int shift, const std::vector<bool>& restored);

    // Whether `row` continues the row above it (row 0: the last line of the scrollback).
    bool continues(int row) const;
    void setContinues(int row, bool value);

  private:
    std::vector<bool>& active() { return m_flags[m_alternate ? 1 : 0]; }
    const std::vector<bool>& active() const { return m_flags[m_alternate ? 1 : 0]; }

    int m_rows;
    int m_cols;
    std::vector<bool> m_flags[2];
    bool m_alternate = false;
    // The row of the last printed character while no cursor move has been reported since.
    std::optional<int> m_lastRow;
    int m_lastStart = 0;
    int m_lastEnd = 0;
};
