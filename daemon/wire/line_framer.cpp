/*
 * Holds incoming bytes in one realloc-grown heap buffer and splits them into lines. LineFramer
 * keeps two offsets into that buffer: start_, the first byte not yet handed out, and scanned_, how
 * far the search for "\n" has got. append compacts the handed-out prefix away before adding bytes.
 * next and rest advance both offsets. take swaps the whole buffer out along with a line, and
 * release_spare shrinks a buffer that a long line left large.
 */
#include "wire/line_framer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace pivrad {

ByteBuffer::~ByteBuffer() {
    std::free(data_);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

// realloc moves a block that has pages of its own by remapping them: a line of megabytes that
// grows is neither copied nor, for a moment, held twice.
void ByteBuffer::reallocate(std::size_t capacity) {
    // A zero capacity frees the block rather than calling realloc with size 0, whose result varies
    // between systems; shrink_to_fit on an empty buffer takes this path.
    if (capacity == 0) {
        std::free(std::exchange(data_, nullptr));
        capacity_ = 0;
        return;
    }
    void* moved = std::realloc(data_, capacity);
    if (moved == nullptr)
        throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    capacity_ = capacity;
}

void ByteBuffer::append(std::string_view bytes) {
    if (bytes.empty())
        return;
    // Growth at least doubles: with 10 bytes held in 16 and 20 appended, the capacity becomes
    // max(30, 32) = 32.
    if (bytes.size() > capacity_ - size_)
        reallocate(std::max(size_ + bytes.size(), capacity_ * 2));
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void ByteBuffer::drop_front(std::size_t n) {
    if (n == 0)
        return;
    std::memmove(data_, data_ + n, size_ - n);
    size_ -= n;
}

void ByteBuffer::shrink_to_fit() {
    if (size_ < capacity_)
        reallocate(size_);
}

void LineFramer::append(std::string_view bytes) {
    // The prefix before start_ is dropped before the new bytes land, and scanned_ moves back by
    // the same amount, so the part already searched keeps its place.
    buffer_.drop_front(start_);
    scanned_ -= start_;
    start_ = 0;
    buffer_.append(bytes);
}

std::optional<std::string_view> LineFramer::next() {
    const std::string_view held = buffer_.view();
    auto nl = held.find('\n', scanned_);
    if (nl == std::string_view::npos) {
        scanned_ = held.size();  // a long line is searched once, not once per read
        return std::nullopt;
    }
    std::string_view line = held.substr(start_, nl - start_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    start_ = scanned_ = nl + 1;
    return line;
}

std::optional<std::string_view> LineFramer::rest() {
    if (start_ == buffer_.size())
        return std::nullopt;
    std::string_view line = buffer_.view().substr(start_);
    start_ = scanned_ = buffer_.size();
    return line;
}

TakenLine LineFramer::take(std::string_view line) {
    ByteBuffer following;
    following.append(buffer_.view().substr(start_));
    // `line` must point into buffer_; its offset stays valid after buffer_ moves into the
    // TakenLine.
    const std::size_t offset = static_cast<std::size_t>(line.data() - buffer_.data());
    TakenLine taken(std::exchange(buffer_, std::move(following)), offset, line.size());
    scanned_ -= start_;
    start_ = 0;
    return taken;
}

void LineFramer::release_spare() {
    // Shrinks only a buffer over 1 MiB whose pending partial line fills under a quarter of it,
    // e.g. 4 MiB of capacity with 100 KiB pending.
    if (buffer_.capacity() > (1u << 20) && partial_size() < buffer_.capacity() / 4) {
        buffer_.drop_front(start_);
        scanned_ -= start_;
        start_ = 0;
        buffer_.shrink_to_fit();
    }
}

}  // namespace pivrad
