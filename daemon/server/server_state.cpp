/*
 * Encodes an event once and hands it to the event bus that every connection shares.
 */
#include "server/server_state.hpp"

#include <nlohmann/json.hpp>

#include "wire/wire.hpp"

namespace pivrad {

void broadcast_event(ServerState& state, std::string_view name, const nlohmann::json& params) {
    // One immutable shared string serves every receiver.
    state.events.send(std::make_shared<const std::string>(encode_event(name, params)));
}

}  // namespace pivrad
