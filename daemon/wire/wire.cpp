#include "wire/wire.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "wire/json_reader.hpp"

namespace pivrad {
namespace {

using json::Field;
using json::Parsed;
using json::Reader;

Parsed<json::Value> read_params(Reader& r) {
    return r.value();
}

constexpr std::array<Field<Request>, 3> kRequestFields{{
    {"id", true, json::read_into<&Request::id, json::read_u64>},
    {"method", true, json::read_into<&Request::method, json::read_string>},
    {"params", false, json::read_into<&Request::params, read_params>},
}};

// Compact, with invalid UTF-8 replaced rather than refused: a reply must always be writable.
std::string dump(const nlohmann::json& v) {
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes a lower bound of the encoded size of `v` off `left`; false once the bound is more.
bool fits(const nlohmann::json& v, std::size_t& left) {
    const std::size_t own = v.is_string() ? v.get_ref<const std::string&>().size() + 2 : 1;
    if (own > left)
        return false;
    left -= own;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::size_t key = it.key().size() + 3;
            if (key > left)
                return false;
            left -= key;
            if (!fits(it.value(), left))
                return false;
        }
    } else if (v.is_array()) {
        for (const nlohmann::json& item : v) {
            if (!fits(item, left))
                return false;
        }
    }
    return true;
}

}  // namespace

Result<Request> decode_request(std::string_view line) {
    Reader r(line);
    auto request = json::read_record(r, "Request", kRequestFields);
    if (!request)
        return Error(request.fault().text());
    if (auto s = r.end(); !s)
        return Error(s.fault().text());
    return std::move(*request);
}

RpcError unknown_method(std::string_view method) {
    return {rpc::kUnknownMethod, "unknown method " + json::echoed(method)};
}

RpcError no_session(std::string_view id) {
    return {rpc::kNoSession, "no session " + json::echoed(id)};
}

RpcError timed_out() {
    return {rpc::kTimedOut, "timed out"};
}

RpcError invalid_params(std::string text) {
    return {rpc::kInvalidParams, std::move(text)};
}

RpcError invalid_params(const Error& e) {
    return {rpc::kInvalidParams, e.full_text()};
}

RpcError internal_error(const Error& e) {
    return {rpc::kInternal, e.message()};
}

RpcError conflict(std::string text) {
    return {rpc::kConflict, std::move(text)};
}

// The envelopes are assembled by hand: their member order ("id" before "error", "event" before
// "params") is not the byte order that nlohmann's objects would give.
std::string encode_response(uint64_t id, const nlohmann::json& result) {
    return "{\"id\":" + std::to_string(id) + ",\"result\":" + dump(result) + "}";
}

std::string encode_error_response(uint64_t id, const RpcError& error) {
    return "{\"id\":" + std::to_string(id) + ",\"error\":{\"code\":" + std::to_string(error.code) +
           ",\"message\":" + dump(error.message) + "}}";
}

std::string encode_event(std::string_view name, const nlohmann::json& params) {
    return "{\"event\":" + dump(std::string(name)) + ",\"params\":" + dump(params) + "}";
}

bool encodes_larger_than(const nlohmann::json& v, std::size_t bytes) {
    return !fits(v, bytes);
}

}  // namespace pivrad
