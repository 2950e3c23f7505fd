// A writer of indented JSON text whose members keep the order in which they are written.
//
// The sessions file and the printed doctor report share this layout: two spaces per level, each
// member or element on its own line, an empty container written on its opener's line, and
// strings escaped minimally. Invalid UTF-8 in a string is written as U+FFFD so that the text
// always reads back. One writer builds one document; not shared between threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pivrad {

// Appends `s` as a JSON string: quotes and backslashes escaped, \b \f \n \r \t for those controls,
// \u00xx (lower-case) for the other controls below U+0020, everything else as raw UTF-8 (invalid
// sequences replaced by U+FFFD).
void append_json_string(std::string& out, std::string_view s);

class IndentedJson {
  public:
    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // The name of the next member of the open object; its value follows.
    void key(std::string_view name);

    void string(std::string_view s);
    void number(uint64_t n);
    void null();

    // The text written so far; the writer is spent afterwards.
    std::string take() && { return std::move(out_); }

  private:
    void open(char bracket);
    void close(char bracket);
    void start_item();  // separator, line feed and indentation of a new member or element
    void before_value();

    std::string out_;
    std::vector<size_t> counts_;  // items written so far in each open container
    bool after_key_ = false;
};

}  // namespace pivrad
