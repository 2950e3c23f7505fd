// The text screen readers read of a patch: every line with its marker ("+", "-", " "; a hunk
// header as it stands) and a line feed, in the patch's order, each line's text as its view shows
// it (the view gives the reading: marks for characters that would hide). It is never built whole
// unless asked for: the lines' starts are summed once per line list, and a range of the text is
// made from the lines it covers only, so a caret moving through a patch of megabytes costs the
// lines it reads.
//
// Holds a pointer to the line list, which must stay alive and unchanged until the next `reset`.
// Not thread-safe (its starts are filled on first use); one thread at a time.
#pragma once

#include <QList>
#include <QString>

#include <vector>

#include "Model/Diff/PatchLine.hpp"

class PatchText {
  public:
    // A line's text as it is read; the text itself when none is given.
    using Reading = QString (*)(const QString& text);

    explicit PatchText(const QList<PatchLine>* lines = nullptr) : m_lines(lines) {}

    // How the lines' texts are read from now on.
    void setReading(Reading reading);

    // Another line list, or the same one changed in place.
    void reset(const QList<PatchLine>* lines);

    // How many characters the whole text has.
    int size() const;
    // Where line `line` starts; `size()` past the last line, 0 before the first.
    int lineStart(int line) const;
    // Where line `line` ends: the start of the next.
    int lineEnd(int line) const { return lineStart(line + 1); }
    // The line that holds `offset` (the last one for offsets at or past the end), -1 without lines.
    int lineAt(int offset) const;
    // The text from `start` to `end` (clamped to the text; a negative `end` is its end), made from
    // the lines in that range only.
    QString text(int start, int end) const;

    // One line as it is read: its marker, its text as read and the line feed.
    QString lineText(const PatchLine& line) const;

  private:
    void ensureStarts() const;

    QString read(const QString& text) const { return m_reading ? m_reading(text) : text; }

    const QList<PatchLine>* m_lines = nullptr;
    Reading m_reading = nullptr;
    mutable std::vector<int> m_starts;  // of every line, then the end; empty until needed
};
