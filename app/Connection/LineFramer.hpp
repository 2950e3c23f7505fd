// Cuts a byte stream into newline-terminated lines: the framing of the bridge's standard output.
//
// A line is handed on without its newline and otherwise unchanged (a carriage return before the
// newline stays, an empty line is a line); bytes after the last newline wait for the next chunk.
// Lines have no length limit. Plain value; one user at a time.
#pragma once

#include <QByteArray>

#include <functional>

class LineFramer {
  public:
    // Appends `chunk` and calls `onLine` for every line it completes, in order. `onLine` may not
    // feed this framer again.
    void append(const QByteArray& chunk, const std::function<void(const QByteArray&)>& onLine);
    // Bytes received after the last newline.
    const QByteArray& rest() const { return m_buffer; }

  private:
    QByteArray m_buffer;
};
