/*
 * Keeps, for the normal and the alternate screen, the faint and conceal bits of each cell and a
 * continuation flag for each row, updated from the screen's callbacks. printed stamps the current
 * pen on cells and marks a row as continuing when a print starts at its column 0 right after a
 * print on the row above; cursor_moved, moved, switch_screen and resize forget or shift that last
 * printed row. Every write and read goes to the grid of the active screen.
 */
#include "terminal/terminal_overlay.hpp"

#include <algorithm>
#include <cstring>

namespace pivrad {
namespace {

// Bit values in Grid::extras: bits() packs a pen into them and cell() unpacks them, so a faint,
// concealed pen is stored as 3.
constexpr uint8_t kFaint = 1;
constexpr uint8_t kConceal = 2;

uint8_t bits(ExtraPen pen) {
    return static_cast<uint8_t>((pen.faint ? kFaint : 0) | (pen.conceal ? kConceal : 0));
}

}  // namespace

ScreenOverlay::ScreenOverlay(int rows, int cols) : rows_(rows), cols_(cols) {
    blank(grids_[0], rows, cols);
    blank(grids_[1], rows, cols);
}

void ScreenOverlay::blank(Grid& grid, int rows, int cols) {
    grid.extras.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0);
    grid.continues.assign(static_cast<size_t>(rows), false);
}

void ScreenOverlay::printed(int row, int start_col, int end_col) {
    if (!inside(row, start_col)) {
        return;
    }
    Grid& grid = active();
    // A print at column 0 of the row just below the last print, with no cursor move reported
    // between, can only come from an autowrap.
    if (start_col == 0 && last_printed_row_ && *last_printed_row_ + 1 == row) {
        grid.continues[static_cast<size_t>(row)] = true;
    }
    const auto first = static_cast<size_t>(row) * static_cast<size_t>(cols_);
    // end_col can pass the right edge (a wide character at the margin); only columns inside the
    // grid are written.
    for (int col = start_col; col < std::min(end_col, cols_); ++col) {
        grid.extras[first + static_cast<size_t>(col)] = bits(pen_);
    }
    last_printed_row_ = row;
    last_printed_start_ = start_col;
    last_printed_end_ = end_col;
}

void ScreenOverlay::blanked(int row, int col) {
    if (!inside(row, col)) {
        return;
    }
    Grid& grid = active();
    grid.extras[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)] =
        0;
    // Erasing the last column breaks the wrap into the row below; the bottom row has none below
    // it.
    if (col == cols_ - 1 && row + 1 < rows_) {
        grid.continues[static_cast<size_t>(row) + 1] = false;
    }
}

void ScreenOverlay::row_erased(int row) {
    if (inside(row, 0))
        active().continues[static_cast<size_t>(row)] = false;
}

void ScreenOverlay::moved(OverlayRect dest, OverlayRect src) {
    // Clamped to both rectangles and to the grid from each start, so a rectangle reaching past an
    // edge copies only what fits.
    const int height = std::min({dest.end_row - dest.start_row, src.end_row - src.start_row,
                                 rows_ - dest.start_row, rows_ - src.start_row});
    const int width = std::min({dest.end_col - dest.start_col, src.end_col - src.start_col,
                                cols_ - dest.start_col, cols_ - src.start_col});
    if (height <= 0 || width <= 0 || dest.start_row < 0 || src.start_row < 0 ||
        dest.start_col < 0 || src.start_col < 0) {
        return;
    }
    Grid& grid = active();
    // Rows are copied top first when the block moves up and bottom first when it moves down, so
    // overlapping rows are read before they are overwritten.
    const bool upwards = dest.start_row <= src.start_row;
    for (int i = 0; i < height; ++i) {
        const int offset = upwards ? i : height - 1 - i;
        uint8_t* base = grid.extras.data();
        std::memmove(base + static_cast<size_t>(dest.start_row + offset) * cols_ + dest.start_col,
                     base + static_cast<size_t>(src.start_row + offset) * cols_ + src.start_col,
                     static_cast<size_t>(width));
    }
    // Example: a scroll up by one on 25 rows moves rows 1..24 to 0..23 with shift -1; row 0 takes
    // row 1's flag, and so on, and row 24, left behind, is cleared.
    const int shift = dest.start_row - src.start_row;
    if (shift == 0) {
        return;
    }
    // Whole rows moved: their continuation goes with them; rows left behind start afresh.
    // In place, in the order that reads each row before it is written.
    if (dest.start_col == 0 && width == cols_) {
        auto& flags = grid.continues;
        for (int k = 0; k < height; ++k) {
            const int i = shift < 0 ? k : height - 1 - k;
            flags[static_cast<size_t>(dest.start_row + i)] =
                flags[static_cast<size_t>(src.start_row + i)];
        }
        for (int row = src.start_row; row < src.start_row + height; ++row) {
            if (row < dest.start_row || row >= dest.start_row + height)
                flags[static_cast<size_t>(row)] = false;
        }
    }
    // The last printed row follows its text; if other text was moved over it, a wrap from it can
    // no longer be inferred.
    if (last_printed_row_) {
        const int row = *last_printed_row_;
        if (row >= src.start_row && row < src.start_row + height) {
            last_printed_row_ = row + shift;
        } else if (row >= dest.start_row && row < dest.start_row + height) {
            last_printed_row_.reset();
        }
    }
}

void ScreenOverlay::cursor_moved(int row, int col) {
    // Where the cursor rests after the row's last character, libvterm waits to wrap: in the
    // last column, or on a wide character that fills the last two. That is no move away.
    const bool resting =
        last_printed_row_ && row == *last_printed_row_ &&
        (col == cols_ - 1 || (col == last_printed_start_ && last_printed_end_ >= cols_));
    if (!resting) {
        last_printed_row_.reset();
    }
}

void ScreenOverlay::switch_screen(bool alternate) {
    alternate_ = alternate;
    // Only the alternate grid is cleared on entry; the normal grid keeps its cells for the switch
    // back.
    if (alternate) {
        blank(grids_[1], rows_, cols_);
    }
    last_printed_row_.reset();
}

void ScreenOverlay::resize(int rows, int cols) {
    for (Grid& grid : grids_) {
        Grid resized;
        blank(resized, rows, cols);
        // The top-left overlap of the old and new sizes is kept; new cells and rows start blank
        // and not continuing.
        for (int row = 0; row < std::min(rows, rows_); ++row) {
            std::memcpy(resized.extras.data() + static_cast<size_t>(row) * cols,
                        grid.extras.data() + static_cast<size_t>(row) * cols_,
                        static_cast<size_t>(std::min(cols, cols_)));
            resized.continues[static_cast<size_t>(row)] = grid.continues[static_cast<size_t>(row)];
        }
        grid = std::move(resized);
    }
    rows_ = rows;
    cols_ = cols;
    last_printed_row_.reset();
}

ExtraPen ScreenOverlay::cell(int row, int col) const {
    if (!inside(row, col)) {
        return {};
    }
    const uint8_t value = active().extras[static_cast<size_t>(row) * static_cast<size_t>(cols_) +
                                          static_cast<size_t>(col)];
    return ExtraPen{.faint = (value & kFaint) != 0, .conceal = (value & kConceal) != 0};
}

bool ScreenOverlay::continues(int row) const {
    // Row 0 has nothing above it and never continues; rows outside the grid read as not
    // continuing.
    return row > 0 && row < rows_ && active().continues[static_cast<size_t>(row)];
}

}  // namespace pivrad
