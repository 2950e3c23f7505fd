// The filter of the daemon's log: which events pass, by level and target.
//
// A filter is a list of directives, each a level alone (the default for every target) or a target
// prefix with a level ("pivrad::server=debug"). An event is decided by the most specific directive
// whose target is a module-path prefix of the event's target; without any matching directive it
// is dropped. Built once by `init_logging`, then only read, from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/log.hpp"

namespace pivrad::log {

// The most verbose level a directive lets through; `off` lets nothing through.
enum class LevelFilter { Off, Error, Warn, Info, Debug, Trace };

struct Directive {
    std::string target;  // empty: applies to every target
    LevelFilter level = LevelFilter::Off;
};

class Filter {
  public:
    Filter() = default;  // enables nothing
    explicit Filter(std::vector<Directive> directives);

    bool enabled(Level level, std::string_view target) const;
    // The most verbose level any directive enables (`off` when none does).
    LevelFilter max_level() const;
    const std::vector<Directive>& directives() const { return directives_; }

  private:
    std::vector<Directive> directives_;
};

// Parses a comma-separated directive list; empty pieces are skipped, so "" enables nothing.
// Level names are case-insensitive. Any directive that does not parse makes the whole text fail.
std::optional<Filter> parse_filter(std::string_view text);

// The filter for a `PIVRA_LOG` value (nullptr when unset): "info" when unset, not valid UTF-8,
// or not parseable.
Filter filter_from_env(const char* value);

}  // namespace pivrad::log
