/*
 * Talks to the daemon over one socket: send writes each request as one JSON line with a fresh id,
 * fill appends one recv's worth of bytes to the line framer, and take_message parses complete
 * lines out of it. call combines them, sending and then alternating take_message and fill until
 * the reply with its id arrives; the attach loop instead polls fd and drives fill and take_message
 * itself.
 */
#include "daemon_client.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/daemon_start.hpp"
#include "wire/wire.hpp"

namespace pivra {

using pivrad::Error;
using pivrad::Result;
using pivrad::Status;

Result<std::string> pivrad_beside_self() {
    Result<std::string> self = pivrad::own_executable();
    if (!self)
        return std::move(self).error();
    // Only the execute permission is checked; a missing file and one that cannot be executed both
    // fail.
    std::filesystem::path beside = std::filesystem::path(*self).parent_path() / "pivrad";
    if (::access(beside.c_str(), X_OK) != 0)
        return Error("pivrad was not found beside " + *self);
    return beside.string();
}

Result<DaemonClient> DaemonClient::connect(const std::string& socket_path) {
    Result<pivrad::UniqueFd> fd = pivrad::connect_or_start(socket_path, &pivrad_beside_self);
    if (!fd)
        return std::move(fd).error().context("cannot reach the daemon on " + socket_path);
    return DaemonClient(std::move(*fd));
}

Result<uint64_t> DaemonClient::send(std::string_view method, const nlohmann::json& params) {
    // Ids start at 1 and grow with each request, so call can match a reply to its request.
    uint64_t id = next_id_++;
    nlohmann::json request = {{"id", id}, {"method", method}};
    if (!params.is_null())
        request["params"] = params;
    // error_handler_t::replace keeps invalid UTF-8 in params from throwing; the bad bytes are
    // replaced.
    std::string line = request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line.push_back('\n');
    size_t done = 0;
    while (done < line.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE; a short send
        // loops on the rest.
        ssize_t n = ::send(fd_.get(), line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::from_errno(errno).context("cannot send to the daemon");
        done += static_cast<size_t>(n);
    }
    return id;
}

Status DaemonClient::fill() {
    char chunk[65536];
    ssize_t n = 0;
    do {
        n = ::recv(fd_.get(), chunk, sizeof chunk, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return Error::from_errno(errno).context("cannot read from the daemon");
    // A zero-byte recv is end of stream, reported as a failure so that callers stop.
    if (n == 0)
        return Error("the daemon closed the connection");
    lines_.append(std::string_view(chunk, static_cast<size_t>(n)));
    return {};
}

std::optional<pivrad::json::Value> DaemonClient::take_message() {
    // Lines that do not parse are consumed and skipped, so one bad line never stalls the ones
    // after it.
    while (std::optional<std::string_view> line = lines_.next()) {
        if (Result<pivrad::json::Value> parsed = pivrad::json::parse(*line))
            return std::move(*parsed);
    }
    return std::nullopt;
}

Result<pivrad::json::Value> DaemonClient::call(std::string_view method,
                                               const nlohmann::json& params) {
    Result<uint64_t> id = send(method, params);
    if (!id)
        return std::move(id).error();
    for (;;) {
        while (std::optional<pivrad::json::Value> message = take_message()) {
            const pivrad::json::Value* reply_id = message->find("id");
            // Events and replies to other ids are dropped, not kept for later.
            if (reply_id == nullptr || reply_id->kind() != pivrad::json::Value::Kind::Unsigned ||
                reply_id->as_unsigned() != *id)
                continue;
            if (const pivrad::json::Value* error = message->find("error")) {
                return Error(text_member(*error, "message")
                                 .value_or("the daemon refused " + std::string(method)));
            }
            const pivrad::json::Value* result = message->find("result");
            // A reply with neither error nor result yields an empty Value.
            return result != nullptr ? *result : pivrad::json::Value();
        }
        if (Status read = fill(); !read)
            return std::move(read).error();
    }
}

std::optional<std::string> text_member(const pivrad::json::Value& value, std::string_view name) {
    const pivrad::json::Value* member = value.find(name);
    if (member == nullptr || member->kind() != pivrad::json::Value::Kind::String)
        return std::nullopt;
    return member->as_string();
}

}  // namespace pivra
