/*
 * Rewrites bytes before a libvterm 0.1.4 parser sees them, following each byte through ground,
 * escape, control-string and CSI-argument states. Inside a CSI it drops every argument after the
 * sixteenth, and it turns a plain CSI b (repeat) into CAN followed by the last printed character
 * written out the repeated number of times. note_printed tracks that character, with the combining
 * marks that follow it, as ground-state bytes go by.
 */
#include "terminal_guard.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace pivrad {
namespace {

// libvterm 0.1.4 keeps CSI_ARGS_MAX = 16 arguments.
constexpr int kMaxSeparators = 15;
constexpr unsigned char kCancel = 0x18;

size_t utf8_length(unsigned char lead) {
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    return lead >= 0xc2 && lead <= 0xdf ? 2 : 0;
}

// Marks and format characters take no cell of their own.
bool has_width(std::string_view character) {
    int32_t offset = 0;
    UChar32 cp = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(character.data()), offset,
            static_cast<int32_t>(character.size()), cp);
    if (cp < 0)
        return false;
    const int8_t type = u_charType(cp);
    return type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK && type != U_FORMAT_CHAR &&
           type != U_CONTROL_CHAR;
}

}  // namespace

std::string_view CsiGuard::filter(std::string_view bytes, std::string& storage) {
    size_t i = 0;
    Action action = Action::Keep;
    while (i < bytes.size() &&
           (action = step(static_cast<unsigned char>(bytes[i]))) == Action::Keep) {
        ++i;
    }
    // While every byte is kept, the input comes back as it is with no copy; only from the first
    // dropped or replaced byte on is the result built in storage.
    if (i == bytes.size()) {
        return bytes;
    }
    storage.assign(bytes.substr(0, i));
    for (;;) {
        if (action == Action::Keep) {
            storage += bytes[i];
        } else if (action == Action::Repeat) {
            // CAN aborts the pending CSI in the receiver's parser, so the repeat itself never
            // reaches it and the copies follow as plain text. Example: x, ESC [ 3 b becomes x, ESC
            // [ 3, CAN, xxx.
            storage += static_cast<char>(kCancel);
            append_repetition(storage);
        }
        if (++i == bytes.size())
            break;
        action = step(static_cast<unsigned char>(bytes[i]));
    }
    return storage;
}

void CsiGuard::append_repetition(std::string& out) const {
    if (last_.empty())
        return;
    // The first argument is clamped to 1..width_ (1 when width_ is 0), so an absent or zero count
    // repeats once.
    const uint32_t count = std::clamp<uint32_t>(first_, 1, std::max<uint16_t>(width_, 1));
    for (uint32_t n = 0; n < count; ++n)
        out += last_;
}

void CsiGuard::note_printed(unsigned char byte) {
    if (byte < 0x80) {
        partial_.clear();
        // A control ends mark-following but leaves last_ as it was; printable ASCII replaces it.
        marks_follow_ = byte >= 0x20 && byte < 0x7f;
        if (marks_follow_)
            last_.assign(1, static_cast<char>(byte));
        return;
    }
    if (byte < 0xc0) {  // a continuation byte
        if (partial_.empty())
            return;
        partial_ += static_cast<char>(byte);
        if (partial_.size() < utf8_length(static_cast<unsigned char>(partial_[0])))
            return;
        if (has_width(partial_)) {
            last_ = partial_;
            marks_follow_ = true;
        } else if (marks_follow_) {
            last_ += partial_;  // a mark joins the character it follows
        }
        partial_.clear();
        return;
    }
    partial_.clear();
    // A byte that cannot lead a character (0xC0, 0xC1, 0xF5 and up) starts nothing, so the
    // continuation bytes after it are ignored.
    if (utf8_length(byte) != 0)
        partial_ += static_cast<char>(byte);
}

CsiGuard::Action CsiGuard::step(unsigned char byte) {
    // ESC starts a new escape from any state: it ends a string through its ST (ESC \) and abandons
    // a half-read character.
    if (byte == 0x1b) {
        state_ = State::Escape;
        partial_.clear();
        marks_follow_ = false;
        return Action::Keep;
    }
    switch (state_) {
        case State::Ground:
            note_printed(byte);
            return Action::Keep;
        case State::String:
            if (byte == 0x07 || byte == 0x18 || byte == 0x1a)
                state_ = State::Ground;
            return Action::Keep;
        case State::Escape:
            if (byte >= 0x7f)
                return Action::Keep;  // libvterm ignores it inside an escape
            if (byte == '[') {
                state_ = State::Arguments;
                separators_ = 0;
                dropping_ = false;
                plain_ = true;
                first_ = 0;
                in_first_ = true;
            } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
                state_ = State::String;
            } else if (byte >= 0x30 || byte == 0x18 || byte == 0x1a) {
                state_ = State::Ground;  // a two-byte sequence ends here (or is aborted)
            }
            return Action::Keep;  // an intermediate byte (ESC ( 0) keeps the escape going
        case State::Arguments:
            break;
    }
    if (byte == 0x18 || byte == 0x1a || (byte >= 0x40 && byte <= 0x7e)) {
        state_ = State::Ground;  // aborted (CAN, SUB) or finished (final byte)
        return byte == 'b' && plain_ ? Action::Repeat : Action::Keep;
    }
    if (byte < 0x30 || byte > 0x3f) {
        // Controls are carried out inside the sequence; intermediates make it another one.
        plain_ = plain_ && byte < 0x20;
        return Action::Keep;
    }
    if (byte >= '0' && byte <= '9') {
        if (in_first_)
            first_ = std::min<uint32_t>(first_ * 10 + (byte - '0'), 1u << 20);
    } else if (byte == ';' || byte == ':') {
        in_first_ = false;
        // From the sixteenth separator on, every argument byte is dropped, so at most 16 arguments
        // reach the parser; the final byte is still kept.
        dropping_ = dropping_ || separators_ == kMaxSeparators;
        separators_ += dropping_ ? 0 : 1;
    } else {
        plain_ = false;  // a private marker: < = > ?
    }
    return dropping_ ? Action::Drop : Action::Keep;
}

}  // namespace pivrad
