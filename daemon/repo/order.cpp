/*
 * Helpers for other parts of the daemon: ordering and capping folder entries, a sorted sample of
 * untracked paths, and the logind configuration files under a root. Also an Env built from name
 * and value pairs, and a test of whether two paths name one folder. choose_opencode_sessions pairs
 * pending agent sessions with listed OpenCode sessions in the same folder, never handing one
 * listed session out twice. Folder comparisons share a per-call cache of canonical paths, so each
 * path is resolved at most once.
 */
#include "repo/order.hpp"

#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "base/path_compare.hpp"
#include "base/unicode.hpp"

namespace pivrad {

namespace {

// The .conf files of `folder`, by name in byte order; none when it cannot be read.
std::vector<std::string> conf_files(const std::string& folder) {
    // Names stay bare while sorting, so order is by file-name bytes; entries that are not regular
    // files, or whose type check fails, are skipped, and a listing error ends the loop with what
    // was found.
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().native();
        std::error_code sec;
        if (name.ends_with(".conf") && std::filesystem::is_regular_file(it->path(), sec)) {
            names.push_back(std::move(name));
        }
    }
    std::stable_sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const auto& name : names) {
        paths.push_back(folder + "/" + name);
    }
    return paths;
}

// Allows five seconds of slack before creation, clamped at zero, then converts to milliseconds,
// saturating at the maximum: created_at 100 gives 95000, and created_at 3 gives 0.
uint64_t threshold_ms(uint64_t created_at) {
    const uint64_t seconds = created_at < 5 ? 0 : created_at - 5;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    return seconds > kMax / 1000 ? kMax : seconds * 1000;
}

// Canonical absolute paths, resolved once each.
class CanonicalCache {
  public:
    // Failed resolutions are cached as nothing too, so a missing path is not retried within one
    // cache's life; the returned references stay valid because std::map nodes do not move.
    const std::optional<std::string>& get(const std::string& path) {
        auto it = cache_.find(path);
        if (it == cache_.end()) {
            std::error_code ec;
            auto canon = std::filesystem::canonical(path, ec);
            it = cache_.emplace(path, ec ? std::nullopt : std::optional(canon.native())).first;
        }
        return it->second;
    }

  private:
    std::map<std::string, std::optional<std::string>> cache_;
};

// Matching path components answer without touching the disk; only otherwise are both resolved, and
// two paths that cannot be resolved never count as equal.
bool same_folder_cached(const std::string& a, const std::string& b, CanonicalCache& cache) {
    if (same_path_components(a, b)) {
        return true;
    }
    const auto& ca = cache.get(a);
    const auto& cb = cache.get(b);
    return ca && cb && *ca == *cb;
}

}  // namespace

// Stable by full lower-cased name, capped at kMaxFolderEntries, answering whether any were
// dropped.
bool sort_folder_entries(std::vector<FolderEntry>& entries) {
    struct Keyed {
        std::string key;
        FolderEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (auto& e : entries) {
        std::string key = to_lower_full(e.name);
        keyed.push_back({std::move(key), std::move(e)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    const bool truncated = keyed.size() > kMaxFolderEntries;
    keyed.resize(std::min(keyed.size(), kMaxFolderEntries));
    entries.clear();
    for (auto& k : keyed) {
        entries.push_back(std::move(k.entry));
    }
    return truncated;
}

// Sorted by bytes before cutting, so the sample is the same whatever order the paths came in.
std::vector<std::string> untracked_sample(std::vector<std::string> paths) {
    std::stable_sort(paths.begin(), paths.end());
    paths.resize(std::min(paths.size(), kUntrackedSampleSize));
    return paths;
}

// The main file comes first, listed whether or not it exists, then the drop-in folders in the
// fixed order shown, each folder's files by name; a missing folder adds nothing. root prefixes
// every path, e.g. "/mnt" gives "/mnt/etc/systemd/logind.conf".
std::vector<std::string> logind_config_paths(const std::string& root) {
    std::vector<std::string> paths{root + "/etc/systemd/logind.conf"};
    for (const char* folder :
         {"/usr/lib/systemd/logind.conf.d", "/usr/local/lib/systemd/logind.conf.d",
          "/etc/systemd/logind.conf.d"}) {
        auto files = conf_files(root + folder);
        paths.insert(paths.end(), files.begin(), files.end());
    }
    return paths;
}

std::vector<std::string> read_logind_config() {
    return logind_config_paths("");
}

// A later pair with the same name replaces an earlier one.
Env env_from_pairs(std::vector<std::pair<std::string, std::string>> pairs) {
    Env env;
    for (auto& [name, value] : pairs) {
        env.insert_or_assign(std::move(name), std::move(value));
    }
    return env;
}

bool same_folder(const std::string& a, const std::string& b) {
    CanonicalCache cache;
    return same_folder_cached(a, b, cache);
}

// Pending sessions are grouped by their cwd text and groups are served in that text's order,
// newest pending first within a group. Each takes, among unclaimed listed sessions in its folder
// created no earlier than five seconds before it, the most recently updated one; with >= a tie
// goes to the later listed. E.g. a pending session created at 100 with listed sessions created at
// 94000 and 96000 can take only the second. claimed is a copy that grows as choices are made.
std::map<std::string, std::string> choose_opencode_sessions(
    const std::vector<PendingAgentSession>& pending, const std::vector<OpenCodeSession>& listed,
    std::set<std::string> claimed) {
    std::map<std::string, std::vector<PendingAgentSession>> by_folder;
    for (const auto& p : pending) {
        by_folder[p.cwd].push_back(p);
    }
    CanonicalCache cache;
    std::map<std::string, std::string> chosen;
    for (auto& [folder, group] : by_folder) {
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a.created_at > b.created_at; });
        std::vector<const OpenCodeSession*> here;
        for (const auto& rec : listed) {
            if (same_folder_cached(folder, rec.directory, cache)) {
                here.push_back(&rec);
            }
        }
        for (const auto& p : group) {
            const uint64_t threshold = threshold_ms(p.created_at);
            const OpenCodeSession* best = nullptr;
            for (const OpenCodeSession* rec : here) {
                if (rec->created >= threshold && !claimed.contains(rec->id) &&
                    (best == nullptr || rec->updated >= best->updated)) {
                    best = rec;
                }
            }
            if (best != nullptr) {
                chosen[p.id] = best->id;
                claimed.insert(best->id);
            }
        }
    }
    return chosen;
}

}  // namespace pivrad
