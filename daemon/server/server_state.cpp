#include "server/server_state.hpp"

#include <nlohmann/json.hpp>

#include "wire/wire.hpp"

namespace pivrad {

SessionPtr SessionTable::find(const std::string& id) const {
    std::shared_lock lock(mutex_);
    auto it = map_.find(id);
    return it == map_.end() ? nullptr : it->second;
}

void SessionTable::insert(SessionPtr session) {
    std::unique_lock lock(mutex_);
    std::string id = session->id;
    map_[id] = std::move(session);
}

SessionPtr SessionTable::remove(const std::string& id) {
    std::unique_lock lock(mutex_);
    auto it = map_.find(id);
    if (it == map_.end())
        return nullptr;
    SessionPtr s = std::move(it->second);
    map_.erase(it);
    return s;
}

bool SessionTable::contains(const std::string& id) const {
    std::shared_lock lock(mutex_);
    return map_.count(id) != 0;
}

std::vector<SessionPtr> SessionTable::snapshot() const {
    std::shared_lock lock(mutex_);
    std::vector<SessionPtr> out;
    out.reserve(map_.size());
    for (const auto& [id, s] : map_)
        out.push_back(s);
    return out;
}

void broadcast_event(ServerState& state, std::string_view name, const nlohmann::json& params) {
    state.events.send(std::make_shared<const std::string>(encode_event(name, params)));
}

std::string sibling_with_extension(const std::string& socket_path, std::string_view ext) {
    auto slash = socket_path.rfind('/');
    std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    std::string_view name = std::string_view(socket_path).substr(name_start);
    auto dot = name.rfind('.');
    std::string_view stem =
        (dot == std::string_view::npos || dot == 0) ? name : name.substr(0, dot);
    return socket_path.substr(0, name_start) + std::string(stem) + "." + std::string(ext);
}

}  // namespace pivrad
