// A copy of a screen's visible cells (terminal.hpp).
#include <algorithm>
#include <utility>

#include "terminal/terminal.hpp"

namespace pivrad {

ScreenCopy::ScreenCopy(uint16_t rows, uint16_t cols)
    : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows) * cols), wraps_(rows, false) {}

// Out-of-range positions answer a default cell instead of failing; set_cell likewise ignores them.
TerminalCell ScreenCopy::cell(uint16_t row, uint16_t col) const {
    if (row >= rows_ || col >= cols_)
        return {};
    // Cells are stored row by row: with 80 columns, row 2 column 3 is index 2*80+3 = 163.
    return cells_[static_cast<size_t>(row) * cols_ + col];
}

bool ScreenCopy::row_wraps(uint16_t row) const {
    return row < rows_ && wraps_[row];
}

void ScreenCopy::set_cell(uint16_t row, uint16_t col, TerminalCell cell) {
    if (row < rows_ && col < cols_)
        cells_[static_cast<size_t>(row) * cols_ + col] = std::move(cell);
}

void ScreenCopy::set_row_wraps(uint16_t row, bool wraps) {
    if (row < rows_)
        wraps_[row] = wraps;
}

// Keeps only the top-left overlap of old and new sizes: 24x80 to 10x100 keeps rows 0-9, columns
// 0-79, and every other cell starts default.
void ScreenCopy::resize(uint16_t rows, uint16_t cols) {
    ScreenCopy resized(rows, cols);
    for (uint16_t row = 0; row < std::min(rows, rows_); ++row) {
        for (uint16_t col = 0; col < std::min(cols, cols_); ++col)
            resized.set_cell(row, col, std::move(cells_[static_cast<size_t>(row) * cols_ + col]));
        resized.set_row_wraps(row, wraps_[row]);
    }
    resized.cursor = cursor;
    // The cursor is pulled onto the new last row or column when it would fall outside, e.g. row 20
    // becomes 9 for 10 rows.
    resized.cursor.row = std::min<uint16_t>(cursor.row, rows - 1);
    resized.cursor.col = std::min<uint16_t>(cursor.col, cols - 1);
    resized.pen = pen;
    *this = std::move(resized);
}

}  // namespace pivrad
