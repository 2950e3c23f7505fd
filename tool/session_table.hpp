// The table that `pivra list` prints: one row per session with its id, status, name and folder,
// in the daemon's order (oldest first), under a header, columns padded to their widest entry.
// Pure functions; control characters in names and folders are shown as "?" so that a session's
// name cannot drive the terminal.
#pragma once

#include <string>
#include <vector>

#include "base/error.hpp"
#include "wire/json.hpp"

namespace pivra {

struct SessionRow {
    std::string id;
    std::string status;
    std::string name;
    std::string folder;
};

// The rows of a "session.list" result; fails when it is not a list of sessions.
pivrad::Result<std::vector<SessionRow>> session_rows(const pivrad::json::Value& list);

std::string format_session_table(const std::vector<SessionRow>& rows);

}  // namespace pivra
