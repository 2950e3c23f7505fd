// The wire envelopes: reading a request line, writing replies and events, and the error codes.
//
// A request line is read straight from its text by the strict reader so that every fault has the
// protocol's text and position; replies and events are written as compact JSON lines (without
// the line feed, which the connection's writer adds). Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "base/error.hpp"
#include "wire/json.hpp"

namespace pivrad {

struct Request {
    uint64_t id = 0;
    std::string method;
    json::Value params;  // null when absent
};

// The envelope of one request line; a failure's message is the description and its position.
Result<Request> decode_request(std::string_view line);

struct RpcError {
    int32_t code = 0;
    std::string message;
};

namespace rpc {
constexpr int32_t kUnknownMethod = -32601;
constexpr int32_t kInvalidParams = -32602;
constexpr int32_t kInternal = -32603;
constexpr int32_t kNoSession = 404;
constexpr int32_t kTimedOut = 408;
constexpr int32_t kConflict = 409;
}  // namespace rpc

RpcError unknown_method(std::string_view method);
RpcError no_session(std::string_view id);
RpcError timed_out();
RpcError invalid_params(std::string text);
RpcError invalid_params(const Error& e);  // the full text of the chain
RpcError internal_error(const Error& e);  // the outermost message alone
RpcError conflict(std::string text);

// {"id":N,"result":R} and {"id":N,"error":{"code":C,"message":"M"}}; compact, invalid UTF-8
// replaced, no line feed.
std::string encode_response(uint64_t id, const nlohmann::json& result);
std::string encode_error_response(uint64_t id, const RpcError& error);
// {"event":"NAME","params":P}
std::string encode_event(std::string_view name, const nlohmann::json& params);

// Whether the compact encoding of `v` takes more than `bytes` bytes, judged from a lower bound
// that costs far less than encoding: each text's bytes and one byte for any other value, counted
// until the bound passes `bytes`.
bool encodes_larger_than(const nlohmann::json& v, std::size_t bytes);

}  // namespace pivrad
