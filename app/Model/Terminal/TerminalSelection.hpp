// The text the user selected in a terminal, by characters, words or lines, and the text it
// copies: a line that wrapped at the right margin comes out as one line, the right half of a
// wide character adds nothing, and the blanks at the end of a line are left out.
//
// Points are (line id, column) with the lasting line numbers of `TerminalScreen::lineId`, so a
// selection stays on its text while the text scrolls into the scrollback. GUI thread.
#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class TerminalScreen;

struct TerminalPoint {
    int64_t line = 0;
    int col = 0;

    auto operator<=>(const TerminalPoint&) const = default;
};

class TerminalSelection {
  public:
    enum class Unit { Character, Word, Line };

    // Starts a selection at `point` (a press, a double or a triple click).
    void start(const TerminalScreen& screen, TerminalPoint point, Unit unit);
    // Moves its loose end to `point`.
    void extend(const TerminalScreen& screen, TerminalPoint point);
    // Selects exactly [from, to) (find results).
    void set(TerminalPoint from, TerminalPoint to);
    void clear();

    bool isEmpty() const { return !(m_from < m_to); }
    // The selected columns [first, second) of line `lineId` in a screen `cols` wide.
    std::pair<int, int> columns(int64_t lineId, int cols) const;
    TerminalPoint from() const { return m_from; }
    TerminalPoint to() const { return m_to; }
    QString text(const TerminalScreen& screen) const;

  private:
    // The bounds of the unit around `point`: [first, second).
    std::pair<TerminalPoint, TerminalPoint> unitAround(const TerminalScreen& screen,
                                                       TerminalPoint point) const;
    void update(const TerminalScreen& screen);

    Unit m_unit = Unit::Character;
    TerminalPoint m_anchor;
    TerminalPoint m_head;
    TerminalPoint m_from;
    TerminalPoint m_to;
};

// Reads text from a terminal screen.
namespace TerminalText {
// The text of lines [from, to) with the column bounds of the selection rules above.
QString between(const TerminalScreen& screen, TerminalPoint from, TerminalPoint to);
// The logical line (its wrapped rows joined) around line `lineId`: its text, and for each
// character of the text its (line id, column).
struct LogicalLine {
    QString text;
    std::vector<TerminalPoint> positions;
};
LogicalLine logicalLine(const TerminalScreen& screen, int64_t lineId);
}  // namespace TerminalText
