#include "wire/indented_json.hpp"

namespace pivrad {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of `s`, or 0 when none starts there; in
// the latter case `bad` is the length of the maximal invalid prefix that one U+FFFD replaces.
size_t utf8_sequence(std::string_view s, size_t& bad) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(0);
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    size_t i = 1;
    for (; i < len && i < s.size(); ++i) {
        unsigned char c = byte(i);
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF))
            break;
    }
    if (i == len)
        return len;
    bad = i;
    return 0;
}

}  // namespace

void append_json_string(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t bad = 0;
            size_t len = utf8_sequence(s.substr(i), bad);
            out += len > 0 ? s.substr(i, len) : kReplacement;
            i += len > 0 ? len : bad;
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void IndentedJson::start_item() {
    if (counts_.back()++ > 0)
        out_ += ',';
    out_ += '\n';
    out_.append(2 * counts_.size(), ' ');
}

void IndentedJson::before_value() {
    if (after_key_) {
        after_key_ = false;
    } else if (!counts_.empty()) {
        start_item();  // an element of the open array
    }
}

void IndentedJson::key(std::string_view name) {
    start_item();
    append_json_string(out_, name);
    out_ += ": ";
    after_key_ = true;
}

void IndentedJson::open(char bracket) {
    before_value();
    out_ += bracket;
    counts_.push_back(0);
}

void IndentedJson::close(char bracket) {
    size_t items = counts_.back();
    counts_.pop_back();
    if (items > 0) {
        out_ += '\n';
        out_.append(2 * counts_.size(), ' ');
    }
    out_ += bracket;
}

void IndentedJson::string(std::string_view s) {
    before_value();
    append_json_string(out_, s);
}

void IndentedJson::number(uint64_t n) {
    before_value();
    out_ += std::to_string(n);
}

void IndentedJson::null() {
    before_value();
    out_ += "null";
}

}  // namespace pivrad
