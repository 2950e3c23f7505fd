// One newline-delimited JSON connection to the daemon, over its socket or over the pipes of
// `pivrad bridge`, as the app speaks it; and the fast decoding of "session.output" events.
//
// The driver is single-threaded: a connection is used from one thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_proc.hpp"

namespace pivra_bench {

using Json = nlohmann::json;

class LineConn {
  public:
    LineConn(UniqueFd read_fd, UniqueFd write_fd);
    static LineConn connect_unix(const std::string& path);

    int read_fd() const { return read_.get(); }
    void send_line(std::string_view line);
    // Sends {"id":N,"method":M,"params":P} and answers N.
    uint64_t send(const std::string& method, const Json& params);
    // Sends and waits for the reply; lines that come meanwhile are dropped. Fails on an error
    // reply, a time-out or the end of the connection.
    Json call(const std::string& method, const Json& params, std::chrono::milliseconds limit = 20s);
    // The next whole line, valid until the next call; nullopt at the deadline or the end.
    std::optional<std::string_view> next_line(Clock::time_point deadline);

  private:
    bool fill(Clock::time_point deadline);
    UniqueFd read_;
    UniqueFd write_;
    std::string buffer_;
    std::size_t start_ = 0;  // where the unread part of buffer_ begins
    // What one read takes, allocated once: growing buffer_ by a read's room would zero that room
    // for every read, a cost of the measuring client that every echo through it would include.
    std::vector<char> chunk_;
    uint64_t next_id_ = 1;
};

// When `line` is a "session.output" event, appends its decoded bytes to `out` and answers true.
// Fails on a malformed payload (that would be a daemon fault worth stopping for).
bool decode_output_event(std::string_view line, std::string& out);

// Standard base64 of `bytes` (the request side: session.write payloads).
std::string base64_encode(std::string_view bytes);

// True when `needle` ends within `tail` + `fresh`, where `tail` holds the last bytes seen before
// `fresh`; `tail` is then updated to the last `needle.size()` bytes.
bool seen_across(std::string& tail, std::string_view fresh, std::string_view needle);

}  // namespace pivra_bench
