#include "state/restart.hpp"

#include "agents/opencode.hpp"
#include "agents/resume.hpp"
#include "async/blocking_pool.hpp"

namespace pivrad {

std::optional<RelaunchEntry> relaunch_entry(const Session& s) {
    auto [params, resume] = relaunch_spec(s);
    if (!resume)
        return std::nullopt;
    return RelaunchEntry{std::move(params), std::move(*resume), current_status(s)};
}

std::vector<RelaunchEntry> other_relaunch_entries(const SessionTable& table,
                                                  const Session& session) {
    return table.read([&](const auto& map) {
        std::vector<RelaunchEntry> out;
        for (const auto& [id, s] : map) {
            if (id == session.id)
                continue;
            if (auto entry = relaunch_entry(*s))
                out.push_back(std::move(*entry));
        }
        return out;
    });
}

bool same_agent_in_dir(const std::vector<RelaunchEntry>& entries, Resume::Kind kind,
                       const std::string& dir) {
    for (const RelaunchEntry& e : entries)
        if (e.status != SessionStatus::Exited && e.resume.kind == kind && e.params.cwd == dir)
            return true;
    return false;
}

std::set<std::string> opencode_ids_in_use(const std::vector<RelaunchEntry>& entries) {
    std::set<std::string> ids;
    for (const RelaunchEntry& e : entries)
        if (e.resume.kind == Resume::Kind::OpenCode && e.resume.session_id)
            ids.insert(*e.resume.session_id);
    return ids;
}

asio::awaitable<CreateSessionParams> prepare_relaunch(ServerState& state, const Session& old,
                                                      const CreateSessionParams& params,
                                                      std::optional<Resume>& resume) {
    if (!resume)
        co_return params;
    std::vector<RelaunchEntry> entries = other_relaunch_entries(state.sessions, old);
    if (resume->kind == Resume::Kind::OpenCode && !resume->session_id) {
        std::vector<PendingAgentSession> request{{old.id, params.cwd, old.created_at}};
        // A named callable: g++ 12 destroys captured temporaries of a co_await expression twice.
        auto work = [env = state.login_env, request = std::move(request),
                     in_use = opencode_ids_in_use(entries)] {
            return discover_opencode_session(env, request, in_use);
        };
        auto found = co_await run_blocking(std::move(work));
        if (found.ok()) {
            auto it = found->find(old.id);
            if (it != found->end())
                resume->session_id = it->second;
        }
    }
    bool busy = same_agent_in_dir(entries, resume->kind, params.cwd);
    co_return resume_args(*resume, params, state.login_env, !busy);
}

}  // namespace pivrad
