/*
 * Writes JSON text for IndentedJson. Each open container keeps a count of its items. start_item
 * uses that count to put a comma before every item but the first, and indents two spaces per open
 * container. close drops the count and puts the bracket on a new line only when something was
 * written inside. after_key_ tells before_value that a value follows its key on the same line, so
 * it takes no separator.
 */
#include "wire/indented_json.hpp"

#include "base/unicode.hpp"

namespace pivrad {

void append_json_string(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // The loop runs over utf8_lossy's output, so bytes at 0x80 and above are copied as they are.
    for (char byte : utf8_lossy(s)) {
        auto c = static_cast<unsigned char>(byte);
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
    // Post-increment: the first item sees 0, so it gets no comma.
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

// A container must be open. An empty one keeps "{}" or "[]" on its opener's line.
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
