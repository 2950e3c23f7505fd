// The lines that scrolled off the top of a terminal's normal screen, oldest first, at most
// `limit()` of them: when a line comes in over the limit, the oldest goes.
//
// Lines are kept compact (`TerminalLineCodec`): text as UTF-8 with the style once per run of
// equal cells and trailing blanks left out, about 1 byte per cell of plain text, so 10,000 lines
// of 120 columns take about 2 MiB. Not thread-safe; owned by one `TerminalScreen`.
#pragma once

#include <deque>
#include <string>

class TerminalScrollback {
  public:
    explicit TerminalScrollback(int limit) : m_limit(limit > 0 ? limit : 0) {}

    int size() const { return static_cast<int>(m_lines.size()); }
    int limit() const { return m_limit; }
    // Drops the oldest lines beyond the new limit at once.
    void setLimit(int limit);

    // Appends the newest line (encoded); returns how many old lines went.
    int push(std::string line);
    // Takes the newest line back (for a screen that grows taller); empty when there is none.
    bool popNewest(std::string& line);
    // Line `i`, 0 being the oldest kept.
    const std::string& line(int i) const { return m_lines[static_cast<size_t>(i)]; }
    void clear();
    // Bytes held by the lines' text and style, for memory figures.
    size_t encodedBytes() const;

  private:
    int m_limit;
    std::deque<std::string> m_lines;
};
