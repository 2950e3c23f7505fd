#include "wire/line_framer.hpp"

namespace pivrad {

void LineFramer::append(std::string_view bytes) {
    buffer_.erase(0, start_);
    scanned_ -= start_;
    start_ = 0;
    buffer_.append(bytes);
}

std::optional<std::string_view> LineFramer::next() {
    auto nl = buffer_.find('\n', scanned_);
    if (nl == std::string::npos) {
        scanned_ = buffer_.size();  // a long line is searched once, not once per read
        return std::nullopt;
    }
    std::string_view line(buffer_.data() + start_, nl - start_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    start_ = scanned_ = nl + 1;
    return line;
}

std::optional<std::string_view> LineFramer::rest() {
    if (start_ == buffer_.size())
        return std::nullopt;
    std::string_view line(buffer_.data() + start_, buffer_.size() - start_);
    start_ = scanned_ = buffer_.size();
    return line;
}

void LineFramer::release_spare() {
    if (buffer_.capacity() > (1u << 20) && partial_size() < buffer_.capacity() / 4) {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
        buffer_.shrink_to_fit();
    }
}

}  // namespace pivrad
