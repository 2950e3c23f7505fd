/*
 * Wire coders for the shared records: `RpcError` is read through an `ObjectReader` that requires
 * "code" and "message". `Empty` decodes from any JSON value and encodes as an empty object.
 */
#include "Connection/CommonRecords.hpp"

#include "Connection/WireObject.hpp"

using Wire::detail::Check;
using Wire::detail::ObjectReader;

static Check readRecord(const nlohmann::json& value, RpcError& out) {
    ObjectReader reader(value);
    reader.required("code", out.code);
    reader.required("message", out.message);
    return reader.finish();
}

namespace Wire {

template <>
Result<Empty> decode<Empty>(const nlohmann::json&) {
    return Empty{};
}

template <>
Result<RpcError> decode<RpcError>(const nlohmann::json& value) {
    return detail::decodeValue<RpcError>(value);
}

nlohmann::json encode(const Empty&) {
    return nlohmann::json::object();
}

}  // namespace Wire
