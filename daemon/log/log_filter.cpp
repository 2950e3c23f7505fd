/*
 * Parses PIVRA_LOG-style directive lists into a Filter and decides each event by the longest
 * matching target prefix. `filter_from_env` falls back to a lone "info" directive whenever the
 * value is missing, not UTF-8 or unparseable. `max_level` lets a caller cut early, before
 * `enabled` does the per-target check.
 */
#include "log/log_filter.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "base/unicode.hpp"

namespace pivrad::log {
namespace {

std::string_view trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// std::equal with four iterators needs equal lengths, so "inf" fails. Only the input is
// lowercased, so "WARN" matches warn.
std::optional<LevelFilter> parse_level(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, LevelFilter>, 6> names{{
        {"trace", LevelFilter::Trace},
        {"debug", LevelFilter::Debug},
        {"info", LevelFilter::Info},
        {"warn", LevelFilter::Warn},
        {"error", LevelFilter::Error},
        {"off", LevelFilter::Off},
    }};
    for (const auto& [name, level] : names) {
        bool same = std::equal(
            name.begin(), name.end(), text.begin(), text.end(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        if (same)
            return level;
    }
    return std::nullopt;
}

std::optional<Directive> parse_directive(std::string_view text) {
    size_t eq = text.find('=');
    // A piece without '=' is a level for every target, stored with an empty target.
    if (eq == std::string_view::npos) {
        auto level = parse_level(text);
        if (!level)
            return std::nullopt;
        return Directive{"", *level};
    }
    std::string_view target = trim(text.substr(0, eq));
    auto level = parse_level(trim(text.substr(eq + 1)));
    // An empty target, as in "=debug", makes the whole directive fail.
    if (target.empty() || !level)
        return std::nullopt;
    return Directive{std::string(target), *level};
}

// "pivrad" covers "pivrad" and "pivrad::server" but not "pivradx".
bool covers(std::string_view prefix, std::string_view target) {
    if (prefix.empty())
        return true;
    if (!target.starts_with(prefix))
        return false;
    return target.size() == prefix.size() || target.substr(prefix.size()).starts_with("::");
}

LevelFilter as_filter(Level level) {
    switch (level) {
        case Level::Trace:
            return LevelFilter::Trace;
        case Level::Debug:
            return LevelFilter::Debug;
        case Level::Info:
            return LevelFilter::Info;
        case Level::Warn:
            return LevelFilter::Warn;
        case Level::Error:
            return LevelFilter::Error;
    }
    return LevelFilter::Off;
}

}  // namespace

Filter::Filter(std::vector<Directive> directives) : directives_(std::move(directives)) {}

// Example: with directives "info,pivrad::server=debug" and a Debug event for
// "pivrad::server::conn", both directives cover it, the longer target wins, and Debug <= Debug
// passes. For target "pivrad" only the empty target covers it, and Debug > Info drops it.
bool Filter::enabled(Level level, std::string_view target) const {
    const Directive* best = nullptr;
    for (const Directive& d : directives_) {
        // Later directives of equal specificity replace earlier ones.
        if (covers(d.target, target) &&
            (best == nullptr || d.target.size() >= best->target.size())) {
            best = &d;
        }
    }
    // LevelFilter counts up from Off, so a level passes when it is no more verbose than the
    // directive's.
    return best != nullptr && as_filter(level) <= best->level;
}

LevelFilter Filter::max_level() const {
    // Starting at Off makes an empty list yield Off.
    LevelFilter most = LevelFilter::Off;
    for (const Directive& d : directives_)
        most = std::max(most, d.level);
    return most;
}

std::optional<Filter> parse_filter(std::string_view text) {
    std::vector<Directive> directives;
    while (true) {
        size_t comma = text.find(',');
        // substr with npos takes the rest of the text, so the last piece goes through the same
        // steps.
        std::string_view piece = trim(text.substr(0, comma));
        if (!piece.empty()) {
            auto directive = parse_directive(piece);
            if (!directive)
                return std::nullopt;
            directives.push_back(std::move(*directive));
        }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return Filter(std::move(directives));
}

Filter filter_from_env(const char* value) {
    if (value != nullptr && is_valid_utf8(value)) {
        if (auto parsed = parse_filter(value))
            return std::move(*parsed);
    }
    return Filter({Directive{"", LevelFilter::Info}});
}

}  // namespace pivrad::log
