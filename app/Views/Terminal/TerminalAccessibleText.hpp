// The text assistive technology reads of a terminal, kept as it was last told: the lines of the
// scrollback that are kept, oldest first, then the rows of the screen, joined by line breaks.
// Each line is its cells' text without the blanks at its end, except on the cursor's row the
// blanks before the cursor (a prompt keeps its space), and the caret is where the cursor is.
//
// It is one growing text, as a desktop terminal's is: output that scrolls the screen adds its new
// lines at the end and leaves every older line at its offset, so a reader hears the new lines
// and nothing it heard before. Lines leave only from the top (when the scrollback lets them go
// or is cleared) and from the end (when the screen gets fewer rows).
//
// `update` follows the screen and tells each change as one stretch per run of changed lines. Its
// work is bounded by the screen rows that may have changed and the lines that came and went, not
// by the length of the text, except once after the screen was reset. Not thread-safe; the
// screen's thread (the GUI thread).
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "Model/Terminal/TerminalScreen.hpp"
#include "Model/Terminal/TerminalSelection.hpp"

// The one stretch that differs between two texts: at `position`, `removed` became `inserted`.
// The longest common start is taken first, then the longest common end of what is left.
struct TerminalTextChange {
    int position = 0;
    QString removed;
    QString inserted;

    static TerminalTextChange between(const QString& before, const QString& after);
    friend bool operator==(const TerminalTextChange&, const TerminalTextChange&) = default;
};

class TerminalAccessibleText {
  public:
    // Brings the text up to what `screen` holds now and returns the changes that did it, in
    // order: each one applies to the text as the one before it left it. `changedRows` flags the
    // screen rows that may have changed since the last update (the screen's damage); an empty
    // list stands for all of them. Lines that went into or came back from the scrollback, and the
    // cursor's rows, are compared whatever it says.
    QList<TerminalTextChange> update(const TerminalScreen& screen,
                                     const std::vector<uint8_t>& changedRows = {});
    // The screen was reset and numbers its lines anew: the next update compares the whole text.
    void screenWasReset() { m_reset = true; }
    // What a reader is told of `changes`, the last update's, when they drew the terminal from a
    // replay of its output (an attach's snapshot): the changes themselves while they are no more
    // than a screenful of cells, and otherwise the screen's rows as what appeared, so that the
    // lines that were already there (a long history above them) are taken in without being read
    // out.
    QList<TerminalTextChange> asShown(const TerminalScreen& screen,
                                      QList<TerminalTextChange> changes) const;

    int size() const;
    // The text from `start` to `end`, both clamped into it.
    QString text(int start, int end) const;
    int caret() const { return m_caret; }
    // Where the whole lines from `count` before the line at `offset` to `count` after it start
    // and end (with the line break after the last of them).
    std::pair<int, int> linesAround(int offset, int count) const;

    // The offset of a cell (the text's start or end for a line before or after it), and the cell
    // at an offset; the lines' columns are read from `screen`.
    int offsetOf(const TerminalScreen& screen, TerminalPoint point) const;
    TerminalPoint pointOf(const TerminalScreen& screen, int offset) const;

  private:
    int lineCount() const { return int(m_lines.size()); }
    int64_t lineEnd() const { return m_firstId + lineCount(); }
    qsizetype startOf(int line) const { return m_starts[size_t(line)] - m_starts.front(); }
    // The line that holds `offset` (a line break belongs to the line before it).
    int lineAt(int offset) const;
    // The starts of the lines after `line`, from the lengths before them.
    void restartAfter(int line);
    void appendLine(QString text);
    QString joined(int from, int to) const;

    void rebuild(const TerminalScreen& screen, QList<TerminalTextChange>& changes);
    void compareLines(const TerminalScreen& screen, const std::vector<uint8_t>& changedRows,
                      QList<TerminalTextChange>& changes);
    void replaceRun(int from, const QList<QString>& lines, QList<TerminalTextChange>& changes);
    void placeCaret(const TerminalScreen& screen);

    // Line `i` is the line the screen numbers `m_firstId + i` (`TerminalScreen::lineId`); it
    // starts at `m_starts[i] - m_starts.front()` in the text.
    std::deque<QString> m_lines;
    std::deque<qsizetype> m_starts;
    int64_t m_firstId = 0;
    // The first line that was a row of the screen at the last update; those before it were in the
    // scrollback and do not change there.
    int64_t m_screenTop = 0;
    int64_t m_caretLine = -1;
    int m_caret = 0;
    bool m_reset = true;
};
