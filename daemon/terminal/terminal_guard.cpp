/*
 * Filters program output before libvterm, keeping escape and CSI state across calls so that a
 * sequence's separators past the 15th, with the argument bytes after them, are dropped while its
 * final byte still passes.
 */
#include "terminal/terminal_guard.hpp"

namespace pivrad {
namespace {

// libvterm 0.1.4 keeps CSI_ARGS_MAX = 16 arguments.
constexpr int kMaxSeparators = 15;

}  // namespace

std::string_view CsiArgumentGuard::filter(std::string_view bytes, std::string& storage) {
    size_t i = 0;
    while (i < bytes.size() && keep(static_cast<unsigned char>(bytes[i]))) {
        ++i;
    }
    if (i == bytes.size()) {
        return bytes;
    }
    storage.assign(bytes.substr(0, i));
    // The byte at i was already run through keep and refused; starting past it keeps the state
    // from advancing twice on one byte.
    for (++i; i < bytes.size(); ++i) {
        if (keep(static_cast<unsigned char>(bytes[i]))) {
            storage += bytes[i];
        }
    }
    return storage;
}

bool CsiArgumentGuard::keep(unsigned char byte) {
    if (byte == 0x1b) {
        state_ = State::Escape;
        return true;
    }
    switch (state_) {
        case State::Ground:
            return true;
        case State::Escape:
            state_ = byte == '[' ? State::Arguments : State::Ground;
            separators_ = 0;
            dropping_ = false;
            return true;
        case State::Arguments:
            break;
    }
    if (byte == 0x18 || byte == 0x1a || (byte >= 0x40 && byte <= 0x7e)) {
        state_ = State::Ground;  // aborted (CAN, SUB) or finished (final byte)
        return true;
    }
    if (byte < 0x30 || byte > 0x3f) {
        return true;  // controls and intermediates do not end the sequence
    }
    if (byte == ';' || byte == ':') {
        // The 16th separator starts the dropping: with 17 arguments, 16 separators, the last
        // separator and its digits go, leaving 16.
        dropping_ = dropping_ || separators_ == kMaxSeparators;
        separators_ += dropping_ ? 0 : 1;
    }
    return !dropping_;
}

}  // namespace pivrad
