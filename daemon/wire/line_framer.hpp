// The framing of the wire protocol: one message per line. The daemon reads requests and `pivra`
// reads replies and events through this one splitter, which takes bytes as they arrive and hands
// out each complete line.
//
// A line ends at "\n"; a "\r" right before it belongs to the ending. Each byte is looked at once,
// however many reads a long line takes, and is held once: the framer's buffer grows without a
// copy of what it holds where the system allows (a large block is moved by remapping its pages),
// and a long line can be taken out of it whole (`take`). Not thread-safe: one reader owns a framer.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace pivrad {

// Bytes on the heap, grown with realloc. Move-only.
class ByteBuffer {
  public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {data_, size_}; }

    // Throws std::bad_alloc when the memory cannot be had, as a std::string would.
    void append(std::string_view bytes);
    // Drops the first `n` bytes.
    void drop_front(std::size_t n);
    // Gives back the memory beyond the bytes held.
    void shrink_to_fit();

  private:
    void reallocate(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A line taken out of a framer: it owns its bytes, so that whoever decodes it may free them as
// soon as it is done and may hand it to another thread.
class TakenLine {
  public:
    TakenLine() = default;
    TakenLine(ByteBuffer bytes, std::size_t offset, std::size_t size)
        : bytes_(std::move(bytes)), offset_(offset), size_(size) {}

    std::string_view view() const { return bytes_.view().substr(offset_, size_); }
    std::size_t size() const { return size_; }

  private:
    ByteBuffer bytes_;
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
};

class LineFramer {
  public:
    // Adds what was read. Lines handed out before become invalid.
    void append(std::string_view bytes);

    // The next complete line, without its ending; nothing until one is complete.
    std::optional<std::string_view> next();

    // At the end of the input: the unterminated rest as a last line, when there is one.
    std::optional<std::string_view> rest();

    // Takes `line`, the last line `next` or `rest` handed out, out of the framer, which keeps only
    // what follows it (a copy of those bytes; they are fewer than the last append's). The
    // framer's buffer goes with the line, which is not copied.
    TakenLine take(std::string_view line);

    // The bytes of the line that is not complete yet.
    std::size_t partial_size() const { return buffer_.size() - start_; }

    // Gives back the memory of a long line once it has been handed out.
    void release_spare();

  private:
    ByteBuffer buffer_;
    std::size_t start_ = 0;    // where the first line not yet handed out begins
    std::size_t scanned_ = 0;  // no "\n" lies between start_ and here
};

}  // namespace pivrad
