// The fixed orders and cuts of the lists the daemon sends, writes or works through: session lists
// by creation time, folder entries by lower-cased name, the sample of an untracked folder, the
// logind configuration files, and the choice of agent sessions for restored opencode sessions.
// Every order is a stable sort: equal keys keep the order in which they were gathered. Byte
// order: the first differing byte decides as an unsigned value; a prefix comes first.
// Pure functions except `read_logind_config` and the folder comparison of
// `choose_opencode_sessions`, which read the file system. Any thread; no locks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

constexpr std::size_t kMaxFolderEntries = 2000;
constexpr std::size_t kUntrackedSampleSize = 200;

// Oldest first by `created_at` (of `SessionInfo` or `SavedSession`); equal times keep their order.
template <class T>
void sort_by_created_at(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.created_at < b.created_at; });
}

// Orders folder entries by their names lower-cased with the Unicode default full mapping,
// compared as UTF-8 bytes (names equal after lower-casing keep listing order), then keeps the
// first 2000. Answers `truncated`: true only when more than 2000 were given.
bool sort_folder_entries(std::vector<FolderEntry>& entries);

// The first 200 of `paths` in byte order.
std::vector<std::string> untracked_sample(std::vector<std::string> paths);

// The logind configuration files in reading order: "/etc/systemd/logind.conf", then the .conf
// files of "/usr/lib/systemd/logind.conf.d", "/usr/local/lib/systemd/logind.conf.d" and
// "/etc/systemd/logind.conf.d", each folder's files by name in byte order. A folder that cannot
// be read adds nothing; the main file is listed whether or not it exists.
std::vector<std::string> read_logind_config();
// The same list with every path under `root` (tests); "" is the real root.
std::vector<std::string> logind_config_paths(const std::string& root);

// The environment map of `pairs` (`Env`, env.hpp, iterates names in byte order): a name given
// more than once keeps the value given last, as a stable sort by name keeping the last of each
// run would.
Env env_from_pairs(std::vector<std::pair<std::string, std::string>> pairs);

// A restored opencode session that still waits for the agent's own session id.
struct PendingAgentSession {
    std::string id;           // the daemon's session id
    std::string cwd;          // the folder it was started in
    uint64_t created_at = 0;  // seconds since the epoch
};

// True when `a` and `b` name the same folder: equal component by component, or equal once both
// are resolved to canonical absolute paths.
bool same_folder(const std::string& a, const std::string& b);

// Chooses an agent session for each pending session, per folder: newest pending session first;
// its candidates are the listed sessions of the same folder created at most 5 seconds before it
// (or later) whose ids are not claimed yet; it takes the one with the greatest `updated` (the one
// listed last on a tie), which becomes claimed. Answers pending id -> chosen agent session id;
// pending sessions without candidates are absent. `claimed` holds the ids taken from the start.
std::map<std::string, std::string> choose_opencode_sessions(
    const std::vector<PendingAgentSession>& pending, const std::vector<OpenCodeSession>& listed,
    std::set<std::string> claimed);

}  // namespace pivrad
