// What libvterm 0.1.4's screen does not keep per cell and per row: the faint and conceal
// attributes of each cell, and whether a row continues the one above it (the text wrapped at the
// right margin). One grid for the normal and one for the alternate screen.
//
// Kept in step from the screen's own callbacks: a printed character, a cell blanked by an
// erase, a moved rectangle (scrolls, insertions, deletions), a cursor move, a screen switch and
// a resize. libvterm reports no autowrap, so it is recognised from its trace: a character
// lands at the start of the next row with no cursor move reported since the previous character
// on the row above (every explicit cursor move that changes the position is reported). The
// continuation rules follow later libvterm versions: an erase that reaches the last column of a
// row ends the continuation of the row below; scrolls move it with the rows.
//
// Belongs to the terminal module (terminal.hpp); not thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terminal/terminal_modes.hpp"

namespace pivrad {

struct OverlayRect {
    int start_row, end_row, start_col, end_col;
};

class ScreenOverlay {
  public:
    ScreenOverlay(int rows, int cols);

    // The extra pen of characters printed from now on.
    void set_pen(ExtraPen pen) { pen_ = pen; }

    void printed(int row, int start_col, int end_col);
    // The cell is empty now (erased); when it is a row's last, the row below stops continuing.
    void blanked(int row, int col);
    // The whole row was erased: it no longer continues the row above.
    void row_erased(int row);
    void moved(OverlayRect dest, OverlayRect src);
    void cursor_moved(int row, int col);
    // Entering the alternate screen starts it blank, as libvterm does.
    void switch_screen(bool alternate);
    void resize(int rows, int cols);

    ExtraPen cell(int row, int col) const;
    // Whether `row` continues the row above it.
    bool continues(int row) const;

  private:
    struct Grid {
        std::vector<uint8_t> extras;  // rows * cols: bit 0 faint, bit 1 conceal
        std::vector<bool> continues;  // rows
    };

    Grid& active() { return grids_[alternate_ ? 1 : 0]; }
    const Grid& active() const { return grids_[alternate_ ? 1 : 0]; }
    bool inside(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_;
    }
    static void blank(Grid& grid, int rows, int cols);

    int rows_;
    int cols_;
    Grid grids_[2];
    bool alternate_ = false;
    ExtraPen pen_;
    // The row of the last printed character while no cursor move has been reported since.
    std::optional<int> last_printed_row_;
    int last_printed_start_ = 0;  // its columns
    int last_printed_end_ = 0;
};

}  // namespace pivrad
