// The compact form of one scrollback line, and the cells of libvterm as the view reads them.
//
// A line is a flag byte (bit 0: the line continues the one before it, its text having wrapped)
// followed by runs of cells of one style: the style (10 bytes), the length of the run's text (2
// bytes) and the text. Each cell's text is its character in UTF-8, with a marker byte before a
// wide character (its right half is not written), before each combining mark, and in place of a
// blank cell. Blank cells of the default style at the end of the line are left out. Half of a wide
// character whose other half is gone is written as the screen shows it (a right half as a blank,
// a left half as a narrow cell), so the cells after it keep their columns.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include <vterm.h>

#include "Model/Terminal/TerminalCell.hpp"

namespace TerminalLineCodec {

// libvterm's cell as the view's cell (faint and conceal come from the font attribute, see
// TerminalStreamFilter).
void fromVTerm(const VTermScreenCell& in, TerminalCell& out);
// The view's cell as libvterm's (for lines that go back onto the screen).
void toVTerm(const TerminalCell& in, VTermScreenCell& out);

// Encodes `count` cells of libvterm. The line is written into `scratch`, which only grows (one kept
// from line to line is allocated once), and stays valid until `scratch` changes.
std::string_view encode(const VTermScreenCell* cells, int count, bool continues,
                        std::string& scratch);
// Builds a line of printable text in pieces of one style each, as libvterm would have pushed it.
class LineWriter {
  public:
    // Starts a line (one that does not continue another) in `out`.
    explicit LineWriter(std::string& out);
    // `text`: well-formed UTF-8 of characters whose width `terminal_width::common` knows.
    void text(std::string_view text, const TerminalStyle& style);
    void finish();

  private:
    std::string& m_out;
    size_t m_header = std::string::npos;
    TerminalStyle m_style;
};
// Decodes a line into `cols` cells: cut when it is wider, padded with blanks when narrower.
void decode(std::string_view line, int cols, TerminalRow& out);
bool continues(std::string_view line);

}  // namespace TerminalLineCodec
