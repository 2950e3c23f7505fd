/*
 * Guards the id-to-session map with a shared mutex: lookups and snapshots take the shared side,
 * and insertion takes the exclusive side. The kept unrestored records sit behind their own guard.
 * Changes to what the saved list holds are signalled through `list_changed` only after the map
 * lock is released.
 */
#include "session/session_table.hpp"

namespace pivrad {

SessionPtr SessionTable::find(const std::string& id) const {
    std::shared_lock lock(mutex_);
    auto it = map_.find(id);
    return it == map_.end() ? nullptr : it->second;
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

void SessionTable::insert(SessionPtr session) {
    {
        std::unique_lock lock(mutex_);
        std::string id = session->id;
        // The id is copied first because moving `session` into the map leaves the parameter empty.
        map_[id] = std::move(session);
    }
    list_changed();
}

void SessionTable::set_unrestored(std::vector<SavedSession> kept) {
    unrestored_.set(std::move(kept));
}

bool SessionTable::forget_unrestored(const std::string& id) {
    bool dropped = unrestored_.with([&](std::vector<SavedSession>& kept) {
        return std::erase_if(kept, [&](const SavedSession& s) { return s.id == id; }) > 0;
    });
    if (dropped)
        list_changed();
    return dropped;
}

}  // namespace pivrad
