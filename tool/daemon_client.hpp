// `pivra`'s connection to the daemon of its host: requests out as JSON lines, replies and events
// in through the daemon's own strict reader.
//
// Connecting follows the bridge's rules (daemon_start.hpp): when nobody answers on the socket,
// the `pivrad` beside this program is started and waited for. Everything blocks the calling
// thread; `pivra` has no other. One object per connection, used from one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "base/error.hpp"
#include "base/unique_fd.hpp"
#include "wire/json.hpp"
#include "wire/line_framer.hpp"

namespace pivra {

// The `pivrad` in this program's own folder, as every layout ships the two together.
pivrad::Result<std::string> pivrad_beside_self();

class DaemonClient {
  public:
    // Connects to `socket_path`, starting the daemon when nobody answers. Fails with "cannot
    // reach the daemon on " + the path, the reason as its cause.
    static pivrad::Result<DaemonClient> connect(const std::string& socket_path);

    int fd() const { return fd_.get(); }

    // Sends one request; answers its id.
    pivrad::Result<uint64_t> send(std::string_view method, const nlohmann::json& params);

    // Sends one request and waits for its reply, dropping the events that come first. An error
    // reply fails with its message ("no session 1a2b3c4d").
    pivrad::Result<pivrad::json::Value> call(std::string_view method, const nlohmann::json& params);

    // One read of what the daemon sent; fails once the daemon closed the connection.
    pivrad::Status fill();

    // The next complete line read so far, parsed; lines that do not parse are skipped.
    std::optional<pivrad::json::Value> take_message();

  private:
    explicit DaemonClient(pivrad::UniqueFd fd) : fd_(std::move(fd)) {}

    pivrad::UniqueFd fd_;
    pivrad::LineFramer lines_;
    uint64_t next_id_ = 1;
};

// The text member `name` of `value`, or nothing.
std::optional<std::string> text_member(const pivrad::json::Value& value, std::string_view name);

}  // namespace pivra
