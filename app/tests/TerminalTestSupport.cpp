/*
 * Reads a TerminalScreen only through its public accessors, in three ways: the text of one line, a
 * dump of every line for failure messages, and a yes-or-no comparison of two screens. lineText is
 * the piece the other two build on. Each walk covers indices from -scrollbackSize() up to rows() -
 * 1, where negative indices are scrollback lines, oldest first.
 */
#include "TerminalTestSupport.hpp"

#include <sstream>

namespace terminaltest {

// Each cell's text is joined in column order and the trailing spaces are cut, so a blank row gives
// "".
std::string lineText(const TerminalScreen& screen, int index) {
    TerminalRow row;
    screen.line(index, row);
    QString text;
    for (const auto& cell : row)
        text += cell.text();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text.toStdString();
}

std::string dump(const TerminalScreen& screen) {
    std::ostringstream out;
    TerminalRow row;
    for (int i = -screen.scrollbackSize(); i < screen.rows(); ++i) {
        screen.line(i, row);
        // "+" marks a line that continues the one above it. Each cell's style flags and foreground
        // colour follow in hex.
        out << i << (screen.continues(i) ? " +" : "  ") << " |" << lineText(screen, i) << "| ";
        for (const auto& cell : row)
            out << std::hex << cell.style.flags << ':' << int(cell.style.fg.kind)
                << int(cell.style.fg.index) << ' ';
        out << std::dec << '\n';
    }
    const auto cursor = screen.cursor();
    out << "cursor " << cursor.row << ',' << cursor.col << (cursor.visible ? "" : " hidden");
    return out.str();
}

bool sameContent(const TerminalScreen& a, const TerminalScreen& b) {
    // Sizes, cursor and modes are compared before any cells. Once the scrollback sizes are known
    // to be equal, a's range is valid for b too.
    if (a.rows() != b.rows() || a.cols() != b.cols() || a.scrollbackSize() != b.scrollbackSize() ||
        a.alternateScreen() != b.alternateScreen())
        return false;
    const auto ca = a.cursor();
    const auto cb = b.cursor();
    if (ca.row != cb.row || ca.col != cb.col || ca.visible != cb.visible)
        return false;
    if (!(a.modes() == b.modes()))
        return false;
    TerminalRow ra;
    TerminalRow rb;
    for (int i = -a.scrollbackSize(); i < a.rows(); ++i) {
        a.line(i, ra);
        b.line(i, rb);
        if (ra != rb || a.continues(i) != b.continues(i))
            return false;
    }
    return true;
}

}  // namespace terminaltest
