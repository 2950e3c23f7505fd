#include "Model/Terminal/TerminalWrapTracker.hpp"

#include <algorithm>

TerminalWrapTracker::TerminalWrapTracker(int rows, int cols) : m_rows(rows), m_cols(cols) {
    m_flags[0].assign(static_cast<size_t>(rows), false);
    m_flags[1].assign(static_cast<size_t>(rows), false);
}

void TerminalWrapTracker::printed(int row, int startCol, int endCol) {
    if (row < 0 || row >= m_rows)
        return;
    if (startCol == 0 && m_lastRow && *m_lastRow + 1 == row)
        active()[static_cast<size_t>(row)] = true;
    m_lastRow = row;
    m_lastStart = startCol;
    m_lastEnd = endCol;
}

void TerminalWrapTracker::blanked(int row, int col) {
    if (col == m_cols - 1 && row >= 0 && row + 1 < m_rows)
        active()[static_cast<size_t>(row) + 1] = false;
}

void TerminalWrapTracker::rowErased(int row) {
    if (row >= 0 && row < m_rows)
        active()[static_cast<size_t>(row)] = false;
}

void TerminalWrapTracker::moved(int destRow, int srcRow, int height, int destCol, int srcCol,
                                int width) {
    const int shift = destRow - srcRow;
    if (shift == 0 || height <= 0 || destRow < 0 || srcRow < 0)
        return;
    // Whole rows moved: their continuation goes with them; rows left behind start afresh.
    // In place, in the order that reads each row before it is written (every line feed at the
    // bottom row moves the screen).
    if (destCol == 0 && srcCol == 0 && width >= m_cols) {
        std::vector<bool>& flags = active();
        const int moved = std::min({height, m_rows - destRow, m_rows - srcRow});
        for (int k = 0; k < moved; ++k) {
            const int i = shift < 0 ? k : moved - 1 - k;
            flags[static_cast<size_t>(destRow + i)] = flags[static_cast<size_t>(srcRow + i)];
        }
        for (int row = srcRow; row < std::min(srcRow + height, m_rows); ++row) {
            if (row < destRow || row >= destRow + moved)
                flags[static_cast<size_t>(row)] = false;
        }
    }
    if (m_lastRow) {
        const int row = *m_lastRow;
        if (row >= srcRow && row < srcRow + height)
            m_lastRow = row + shift;
        else if (row >= destRow && row < destRow + height)
            m_lastRow.reset();
    }
}

void TerminalWrapTracker::cursorMoved(int row, int col) {
    // Where the cursor rests after the row's last character, libvterm waits to wrap: in the
    // last column, or on a wide character that fills the last two. That is no move away.
    const bool resting = m_lastRow && row == *m_lastRow &&
                         (col == m_cols - 1 || (col == m_lastStart && m_lastEnd >= m_cols));
    if (!resting)
        m_lastRow.reset();
}

void TerminalWrapTracker::switchScreen(bool alternate) {
    m_alternate = alternate;
    if (alternate)
        m_flags[1].assign(static_cast<size_t>(m_rows), false);
    m_lastRow.reset();
}

void TerminalWrapTracker::resize(int rows, int cols, int shift, const std::vector<bool>& restored) {
    for (int screen = 0; screen < 2; ++screen) {
        const std::vector<bool>& old = m_flags[screen];
        std::vector<bool> next(static_cast<size_t>(rows), false);
        // Only the normal screen trades rows with the scrollback.
        const int by = screen == 0 ? shift : 0;
        for (int row = 0; row < rows; ++row) {
            const int from = row + by;
            if (from >= 0 && from < m_rows)
                next[static_cast<size_t>(row)] = old[static_cast<size_t>(from)];
            else if (screen == 0 && from < 0 && row < static_cast<int>(restored.size()))
                next[static_cast<size_t>(row)] = restored[static_cast<size_t>(row)];
        }
        m_flags[screen] = std::move(next);
    }
    m_rows = rows;
    m_cols = cols;
    m_lastRow.reset();
}

bool TerminalWrapTracker::continues(int row) const {
    return row >= 0 && row < m_rows && active()[static_cast<size_t>(row)];
}

void TerminalWrapTracker::setContinues(int row, bool value) {
    if (row >= 0 && row < m_rows)
        active()[static_cast<size_t>(row)] = value;
}
