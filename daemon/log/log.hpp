// The daemon's structured log: events with a level, a target (the module path of the code that
// writes them, "pivrad" or "pivrad::server"), a message and named fields.
//
// `init_logging` installs the one process-wide destination once, before any subcommand body runs;
// events written before that, or in a process that never calls it (`doctor`), are discarded.
// Writing is safe from any thread: each event is formatted completely, then written with one
// write under the destination's lock. Failures to write are ignored; logging never stops the
// daemon. This header stays light on purpose: the logging library lives in log.cpp only.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace pivrad {

// Sets up the process-wide log once; `serve` is true for the `serve` subcommand and false for
// `bridge`. `serve` with a terminal on standard error logs there; otherwise events are appended to
// "pivrad.log" in the state directory, which is created (mode 0700) when missing. Fails with the
// system's error when the folder cannot be created or the file cannot be opened.
Status init_logging(bool serve);

namespace log {

enum class Level { Trace, Debug, Info, Warn, Error };

// One named field of an event. Text values are borrowed for the duration of the call, so fields
// are meant to be built in the argument list of a log call.
class Field {
  public:
    Field(std::string_view name, std::string_view value) : name_(name), text_(value) {}
    Field(std::string_view name, const std::string& value) : name_(name), text_(value) {}
    Field(std::string_view name, const char* value)
        : name_(name), text_(value != nullptr ? value : "") {}
    Field(std::string_view name, bool value) : name_(name), text_(value ? "true" : "false") {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Field(std::string_view name, T value)
        : name_(name), owned_(std::to_string(value)), owns_(true) {}
    Field(std::string_view name, double value);

    std::string_view name() const { return name_; }
    std::string_view value() const { return owns_ ? std::string_view(owned_) : text_; }

  private:
    std::string_view name_;
    std::string_view text_;
    std::string owned_;
    bool owns_ = false;
};

using Fields = std::initializer_list<Field>;

// Whether an event of `level` for `target` would be written; false before `init_logging`.
bool enabled(Level level, std::string_view target);

void write(Level level, std::string_view target, std::string_view message, Fields fields = {});

inline void trace(std::string_view target, std::string_view message, Fields fields = {}) {
    write(Level::Trace, target, message, fields);
}
inline void debug(std::string_view target, std::string_view message, Fields fields = {}) {
    write(Level::Debug, target, message, fields);
}
inline void info(std::string_view target, std::string_view message, Fields fields = {}) {
    write(Level::Info, target, message, fields);
}
inline void warn(std::string_view target, std::string_view message, Fields fields = {}) {
    write(Level::Warn, target, message, fields);
}
inline void error(std::string_view target, std::string_view message, Fields fields = {}) {
    write(Level::Error, target, message, fields);
}

// Sends records of code that logs through the logging library directly nowhere until
// `init_logging` runs (the library's own default would write to standard output, which carries
// the wire protocol in `bridge`). Called once at process start.
void discard_until_init();

}  // namespace log
}  // namespace pivrad
