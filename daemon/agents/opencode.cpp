/*
 * Matches daemon sessions that lack an opencode conversation id to conversations that opencode
 * itself lists. discover_opencode_session groups the requests by folder text, expands "~" once per
 * group and has listed_sessions run and decode one listing per folder. It then passes that group
 * to choose_opencode_sessions with the ids already in use. A listing that cannot be run or decoded
 * becomes an empty list, so only that folder's requests go unanswered. `claimed` is taken by
 * value, so claims made for one group do not reach the next group's call.
 */
#include "agents/opencode.hpp"

#include <algorithm>
#include <limits>

#include "base/path_compare.hpp"
#include "base/process_util.hpp"
#include "proc/child_run.hpp"
#include "wire/records.hpp"

namespace pivrad {

namespace {

// Far above 200 listed sessions; a program that prints more is not giving us a listing.
constexpr size_t kMaxListing = 64u << 20;

// The listing of one folder's group, or nothing.
std::vector<OpenCodeSession> listed_sessions(const Env& login_env, const std::string& folder) {
    // No opencode on the path, a failed start and a time-out all end here as an empty listing.
    auto output = run_opencode_listing(login_env, folder);
    if (!output)
        return {};
    // Decoding is all or nothing, so a listing with any unexpected record is dropped whole rather
    // than used in part.
    auto sessions = decode_opencode_sessions(*output);
    if (!sessions.ok())
        return {};
    return std::move(*sessions);
}

// The earliest accepted opencode creation time in milliseconds, 5 seconds before the pending
// session. For example, created_at 1000 gives 995000; values under 5 give 0; a product that would
// overflow is clamped to the maximum.
uint64_t threshold_ms(uint64_t created_at) {
    const uint64_t seconds = created_at < 5 ? 0 : created_at - 5;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    return seconds > kMax / 1000 ? kMax : seconds * 1000;
}

}  // namespace

std::map<std::string, std::string> choose_opencode_sessions(
    const std::vector<PendingAgentSession>& pending, const std::vector<OpenCodeSession>& listed,
    std::set<std::string> claimed) {
    std::map<std::string, std::vector<PendingAgentSession>> by_folder;
    for (const auto& p : pending)
        by_folder[p.cwd].push_back(p);
    std::map<std::string, std::string> chosen;
    for (auto& [folder, group] : by_folder) {
        // Newest first, so the most recent pending session picks before older ones; the stable
        // sort keeps input order between equal creation times.
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a.created_at > b.created_at; });
        // Pointers into `listed`, which outlives this loop.
        std::vector<const OpenCodeSession*> here;
        for (const auto& rec : listed) {
            if (same_folder(folder, rec.directory))
                here.push_back(&rec);
        }
        for (const auto& p : group) {
            const uint64_t threshold = threshold_ms(p.created_at);
            const OpenCodeSession* best = nullptr;
            for (const OpenCodeSession* rec : here) {
                // Using >= rather than > lets the record listed later win a tie on `updated`.
                if (rec->created >= threshold && !claimed.contains(rec->id) &&
                    (best == nullptr || rec->updated >= best->updated)) {
                    best = rec;
                }
            }
            if (best != nullptr) {
                chosen[p.id] = best->id;
                // Claiming at once keeps an older pending session of the group from receiving the
                // same conversation.
                claimed.insert(best->id);
            }
        }
    }
    return chosen;
}

std::optional<std::string> run_opencode_listing(const Env& login_env, const std::string& folder,
                                                std::chrono::milliseconds time_limit) {
    auto program = find_on_path_from(login_env, "opencode", folder);
    if (!program)
        return std::nullopt;
    ChildOptions options;
    options.program = *program;
    // At most 200 conversations are asked for, so an older conversation beyond that count can
    // never be matched.
    options.argv = {"opencode", "session", "list", "--format", "json", "--max-count", "200"};
    options.env = login_env;
    options.dir = folder;
    // A group of its own, so that a time-out also kills whatever it started.
    options.group = ChildGroup::OwnGroup;
    options.err = OutputTo::Null;
    // opencode may be a launcher whose listing comes from a program it started: the listing is
    // whole only at the pipe's end. Whatever still holds the pipe at the limit goes with the group.
    options.until = CollectUntil::OutputEnd;
    options.time_limit = time_limit;
    options.output_cap = kMaxListing;
    options.name = "opencode";
    auto ran = run_child(options);
    if (!ran)
        return std::nullopt;
    return std::move(ran->out);
}

std::map<std::string, std::string> discover_opencode_session(
    const Env& login_env, const std::vector<PendingAgentSession>& requests,
    const std::set<std::string>& in_use) {
    std::map<std::string, std::vector<PendingAgentSession>> groups;
    for (const PendingAgentSession& r : requests)
        groups[r.cwd].push_back(r);
    std::map<std::string, std::string> found;
    for (auto& [folder_text, group] : groups) {
        // Written back into every request of the group, so choose_opencode_sessions compares
        // listings against the expanded folder.
        std::string folder = expand_tilde(folder_text);
        for (PendingAgentSession& r : group)
            r.cwd = folder;
        auto chosen = choose_opencode_sessions(group, listed_sessions(login_env, folder), in_use);
        // merge leaves a key that is already present untouched, so for a repeated request id the
        // first group's answer stays.
        found.merge(chosen);
    }
    return found;
}

}  // namespace pivrad
