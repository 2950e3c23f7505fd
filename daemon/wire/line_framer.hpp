// The framing of the wire protocol: one message per line. The daemon reads requests and `pivra`
// reads replies and events through this one splitter, which takes bytes as they arrive and hands
// out each complete line.
//
// A line ends at "\n"; a "\r" right before it belongs to the ending. Each byte is looked at once,
// however many reads a long line takes. Not thread-safe: one reader owns a framer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pivrad {

class LineFramer {
  public:
    // Adds what was read. Lines handed out before become invalid.
    void append(std::string_view bytes);

    // The next complete line, without its ending; nothing until one is complete.
    std::optional<std::string_view> next();

    // At the end of the input: the unterminated rest as a last line, when there is one.
    std::optional<std::string_view> rest();

    // The bytes of the line that is not complete yet.
    std::size_t partial_size() const { return buffer_.size() - start_; }

    // Gives back the memory of a long line once it has been handed out.
    void release_spare();

  private:
    std::string buffer_;
    std::size_t start_ = 0;    // where the first line not yet handed out begins
    std::size_t scanned_ = 0;  // no "\n" lies between start_ and here
};

}  // namespace pivrad
