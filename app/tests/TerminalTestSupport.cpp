#include "TerminalTestSupport.hpp"

#include <algorithm>
#include <sstream>

namespace terminaltest {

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

std::string difference(const TerminalScreen& a, const TerminalScreen& b) {
    std::ostringstream out;
    if (a.rows() != b.rows() || a.cols() != b.cols() || a.scrollbackSize() != b.scrollbackSize())
        out << "sizes " << a.rows() << 'x' << a.cols() << '+' << a.scrollbackSize() << " and "
            << b.rows() << 'x' << b.cols() << '+' << b.scrollbackSize() << '\n';
    const auto ca = a.cursor();
    const auto cb = b.cursor();
    if (ca.row != cb.row || ca.col != cb.col || ca.visible != cb.visible)
        out << "cursors " << ca.row << ',' << ca.col << " and " << cb.row << ',' << cb.col << '\n';
    TerminalRow ra;
    TerminalRow rb;
    const int first = -std::min(a.scrollbackSize(), b.scrollbackSize());
    for (int i = first; i < std::min(a.rows(), b.rows()); ++i) {
        a.line(i, ra);
        b.line(i, rb);
        if (a.continues(i) != b.continues(i))
            out << "line " << i << " wraps in one only\n";
        for (size_t col = 0; col < std::min(ra.size(), rb.size()); ++col) {
            if (ra[col] == rb[col])
                continue;
            const auto describe = [](const TerminalCell& cell) {
                std::ostringstream d;
                d << '\'' << cell.text().toStdString() << "' w" << int(cell.width) << " flags "
                  << cell.style.flags << " fg " << int(cell.style.fg.kind) << '/'
                  << int(cell.style.fg.index) << " bg " << int(cell.style.bg.kind) << '/'
                  << int(cell.style.bg.index);
                return d.str();
            };
            out << "line " << i << " |" << lineText(a, i) << "| col " << col << ": "
                << describe(ra[col]) << " and " << describe(rb[col]) << '\n';
            break;
        }
    }
    return out.str();
}

bool sameContent(const TerminalScreen& a, const TerminalScreen& b) {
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
