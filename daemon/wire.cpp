/*
 * Turns one request line into a Request and builds the reply, error and event lines the daemon
 * writes back. decode_request reads the record's members through the strict reader and then
 * requires the rest of the line to be whitespace, so text after the object is refused. Each
 * RpcError helper pairs one protocol code with its message. The encoders write payloads through
 * dump, so no reply is refused for its text.
 */
#include "wire.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "json_reader.hpp"

namespace pivrad {
namespace {

using json::Field;
using json::Reader;
using json::Step;

// The members of a Request. read_record hands each member's value to the matching lambda, which
// stores it and answers an empty Step or the reader's fault.
constexpr std::array<Field<Request>, 3> kRequestFields{{
    {"id", true,
     [](Reader& r, Request& out) -> Step {
         // Any unsigned 64-bit number is accepted; a negative, fractional or non-number id fails
         // with a text that names "u64".
         auto id = json::read_unsigned(r, UINT64_MAX, "u64");
         if (!id) return std::move(id).fault();
         out.id = *id;
         return {};
     }},
    {"method", true,
     [](Reader& r, Request& out) -> Step {
         auto method = json::read_string(r);
         if (!method) return std::move(method).fault();
         out.method = std::move(*method);
         return {};
     }},
    {"params", false,
     [](Reader& r, Request& out) -> Step {
         // The params are kept as a whole Value tree of any kind, for the method's own decoder to
         // check.
         auto params = r.value();
         if (!params) return std::move(params).fault();
         out.params = std::move(*params);
         return {};
     }},
}};

// Compact, with invalid UTF-8 replaced rather than refused: a reply must always be writable.
std::string dump(const nlohmann::json& v) {
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Result<Request> decode_request(std::string_view line) {
    Reader r(line);
    auto request = json::read_record(r, "Request", kRequestFields);
    if (!request) return Error(request.fault().text());
    // A whole valid object followed by anything but whitespace fails here, with "trailing
    // characters".
    if (auto s = r.end(); !s) return Error(s.fault().text());
    return std::move(*request);
}

RpcError unknown_method(std::string_view method) {
    return {rpc::kUnknownMethod, "unknown method " + std::string(method)};
}

RpcError no_session(std::string_view id) { return {rpc::kNoSession, "no session " + std::string(id)}; }

RpcError timed_out() { return {rpc::kTimedOut, "timed out"}; }

RpcError invalid_params(std::string text) { return {rpc::kInvalidParams, std::move(text)}; }

RpcError invalid_params(const Error& e) { return {rpc::kInvalidParams, e.full_text()}; }

RpcError internal_error(const Error& e) { return {rpc::kInternal, e.message()}; }

RpcError conflict(std::string text) { return {rpc::kConflict, std::move(text)}; }

// The envelopes are assembled by hand: their member order ("id" before "error", "event" before
// "params") is not the byte order that nlohmann's objects would give.
std::string encode_response(uint64_t id, const nlohmann::json& result) {
    return "{\"id\":" + std::to_string(id) + ",\"result\":" + dump(result) + "}";
}

std::string encode_error_response(uint64_t id, const RpcError& error) {
    // The message goes through dump, so quotes and control bytes in it are escaped as JSON.
    return "{\"id\":" + std::to_string(id) + ",\"error\":{\"code\":" + std::to_string(error.code) +
           ",\"message\":" + dump(error.message) + "}}";
}

std::string encode_event(std::string_view name, const nlohmann::json& params) {
    // The name is copied into a json string so that dump quotes and escapes it like the message
    // above.
    return "{\"event\":" + dump(std::string(name)) + ",\"params\":" + dump(params) + "}";
}

}  // namespace pivrad
