/*
 * Sends every log line of the process into one LineSink: the daemon's own events through `write`,
 * and spdlog records of other code through the default logger. `init_logging` builds the sink once
 * and publishes it in `installed`; until then `enabled` and `write` see null and drop everything.
 */
#include "log.hpp"

#include <fcntl.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "log_file.hpp"
#include "log_filter.hpp"
#include "log_format.hpp"
#include "paths.hpp"

namespace pivrad {
namespace log {
namespace {

// spdlog's critical folds into error; off and any other value give nothing, which makes `sink_it_`
// drop the record.
std::optional<Level> from_spdlog(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
            return Level::trace;
        case spdlog::level::debug:
            return Level::debug;
        case spdlog::level::info:
            return Level::info;
        case spdlog::level::warn:
            return Level::warn;
        case spdlog::level::err:
        case spdlog::level::critical:
            return Level::error;
        default:
            return std::nullopt;
    }
}

spdlog::level::level_enum to_spdlog(LevelFilter level) {
    switch (level) {
        case LevelFilter::trace:
            return spdlog::level::trace;
        case LevelFilter::debug:
            return spdlog::level::debug;
        case LevelFilter::info:
            return spdlog::level::info;
        case LevelFilter::warn:
            return spdlog::level::warn;
        case LevelFilter::error:
            return spdlog::level::err;
        case LevelFilter::off:
            return spdlog::level::off;
    }
    return spdlog::level::off;
}

// The one destination of the process. Our own events arrive through `write_event`; records of
// code that logs through spdlog directly arrive through `sink_it_`, with the logger's name as
// their target. Both format the whole line first and write it with one call under the lock.
class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    LineSink(LogDestination out, Filter filter, Colour colour)
        : out_(std::move(out)), filter_(std::move(filter)), colour_(colour) {}

    const Filter& filter() const { return filter_; }
    Colour colour() const { return colour_; }

    // The timestamp and formatting happen before the lock, so the lock covers only the append.
    // `mutex_` is the mutex base_sink holds around `sink_it_`, so lines from the two paths never
    // interleave.
    void write_event(Level level, std::string_view target, std::string_view rendered) {
        std::string line =
            format_line(std::chrono::system_clock::now(), level, target, rendered, colour_);
        std::lock_guard lock(mutex_);
        out_.append(line);  // a lost log line must not disturb the daemon
    }

  protected:
    // The logger's level only cuts at the filter's maximum, so the per-target check is repeated
    // here. With "info,pivrad::server=debug", a debug record from logger "pivrad" passes the
    // logger but is dropped here.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        auto level = from_spdlog(msg.level);
        std::string_view target(msg.logger_name.data(), msg.logger_name.size());
        if (!level || !filter_.enabled(*level, target))
            return;
        std::string_view payload(msg.payload.data(), msg.payload.size());
        std::string rendered = render_event(payload, {}, colour_);
        out_.append(format_line(msg.time, *level, target, rendered, colour_));
    }
    void flush_() override {}

  private:
    LogDestination out_;
    Filter filter_;
    Colour colour_;
};

// Set once by `init_logging` and never freed: threads may write events until the process ends,
// even while static objects are being destroyed.
std::atomic<LineSink*> installed{nullptr};
// A heap shared_ptr that is never deleted, so the sink outlives static destruction even after the
// default logger drops its reference.
std::shared_ptr<LineSink>* kept_sink = nullptr;

// Colour stays on unless NO_COLOR is set to non-empty valid UTF-8; `init_logging` also requires
// `serve` and a terminal.
bool colour_wanted() {
    const char* no_colour = std::getenv("NO_COLOR");
    return no_colour == nullptr || no_colour[0] == '\0' || !is_valid_utf8(no_colour);
}

// Bridges, and `serve` without a terminal on standard error, always log to the file.
Result<LogDestination> open_destination(bool serve) {
    if (serve && isatty(STDERR_FILENO) == 1) {
        // Borrowed: standard error stays open for the life of the process.
        return LogDestination::stderr_stream();
    }
    return LogDestination::file(state_dir());
}

}  // namespace

// std::to_string prints six decimals, so 1.5 becomes "1.500000".
Field::Field(std::string_view name, double value)
    : name_(name), owned_(std::to_string(value)), owns_(true) {}

bool enabled(Level level, std::string_view target) {
    LineSink* sink = installed.load(std::memory_order_acquire);
    return sink != nullptr && sink->filter().enabled(level, target);
}

// The filter is checked before rendering, so a disabled event costs no formatting of its fields.
void write(Level level, std::string_view target, std::string_view message, Fields fields) {
    LineSink* sink = installed.load(std::memory_order_acquire);
    if (sink == nullptr || !sink->filter().enabled(level, target))
        return;
    sink->write_event(level, target, render_event(message, fields, sink->colour()));
}

// A logger constructed without sinks, so records reaching it go nowhere.
void discard_until_init() {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("pivrad"));
}

}  // namespace log

Status init_logging(bool serve) {
    using namespace log;
    static std::once_flag once;
    Status status;
    // Only the first call does the work; later calls return a default-constructed Status, even if
    // the first one failed.
    std::call_once(once, [&] {
        Filter filter = filter_from_env(std::getenv("PIVRA_LOG"));
        bool to_terminal = serve && isatty(STDERR_FILENO) == 1;
        Colour colour = to_terminal && colour_wanted() ? Colour::on : Colour::off;
        auto fd = open_destination(serve);
        if (!fd) {
            status = std::move(fd).error();
            return;
        }
        auto max_level = to_spdlog(filter.max_level());
        auto sink = std::make_shared<LineSink>(std::move(*fd), std::move(filter), colour);
        auto logger = std::make_shared<spdlog::logger>("pivrad", sink);
        logger->set_level(max_level);
        spdlog::set_default_logger(logger);
        // Published after the default logger is set. The release pairs with the acquire loads in
        // `enabled` and `write`, so readers see a fully built sink.
        installed.store(sink.get(), std::memory_order_release);
        kept_sink = new std::shared_ptr<LineSink>(std::move(sink));
    });
    return status;
}

}  // namespace pivrad
