/*
 * Gathers what the other sessions hold, from the live table or the saved list, and applies the
 * shared restart rules to it. `prepare_restart` collects the other holders, runs opencode
 * discovery on the blocking pool when the record has no conversation id, writes any id found into
 * `resume`, and then builds the arguments.
 */
#include "state/restart.hpp"

#include "agents/opencode.hpp"
#include "agents/resume.hpp"
#include "async/blocking_pool.hpp"

namespace pivrad {

std::vector<ResumeHolder> holders_of(const SessionTable& table, const std::string& id) {
    return table.read([&](const auto& map) {
        std::vector<ResumeHolder> out;
        for (const auto& [other_id, s] : map) {
            // The session being restarted is skipped, so its own conversation never counts as held
            // by another session.
            if (other_id == id)
                continue;
            auto [params, resume] = restart_spec(*s);
            if (resume)
                out.push_back({std::move(*resume), std::move(params.cwd),
                               current_status(*s) != SessionStatus::Exited});
        }
        return out;
    });
}

std::vector<ResumeHolder> holders_of(const std::vector<SavedSession>& saved, std::size_t index) {
    std::vector<ResumeHolder> out;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // With three saved records and index 1, the holders are records 0 and 2, and both count as
        // live.
        if (i != index)
            out.push_back({saved[i].resume, saved[i].params.cwd, true});
    }
    return out;
}

bool may_take_latest(const std::vector<ResumeHolder>& others, Resume::Kind kind,
                     const std::string& cwd) {
    for (const ResumeHolder& h : others)
        if (h.live && h.resume.kind == kind && h.cwd == cwd)
            return false;
    return true;
}

std::set<std::string> opencode_ids_in_use(const std::vector<ResumeHolder>& holders) {
    std::set<std::string> ids;
    for (const ResumeHolder& h : holders)
        if (h.resume.kind == Resume::Kind::OpenCode && h.resume.session_id)
            ids.insert(*h.resume.session_id);
    return ids;
}

asio::awaitable<CreateSessionParams> prepare_restart(const SessionTable& table,
                                                     const Env& login_env, const Session& old,
                                                     const CreateSessionParams& params,
                                                     std::optional<Resume>& resume) {
    if (!resume)
        co_return params;
    std::vector<ResumeHolder> others = holders_of(table, old.id);
    if (resume->kind == Resume::Kind::OpenCode && !resume->session_id) {
        std::vector<PendingAgentSession> request{{old.id, params.cwd, old.created_at}};
        // g++ 12: a named callable (async/runtime.hpp).
        auto work = [env = login_env, request = std::move(request),
                     in_use = opencode_ids_in_use(others)] {
            return discover_opencode_session(env, request, in_use);
        };
        auto found = co_await run_blocking(std::move(work));
        // If discovery fails or finds no match, `session_id` stays empty and the restart still
        // goes ahead.
        if (found.ok()) {
            auto it = found->find(old.id);
            if (it != found->end())
                resume->session_id = it->second;
        }
    }
    // An exited holder never blocks this; only a live one of the same kind in the same folder,
    // compared byte for byte, does.
    bool latest = may_take_latest(others, resume->kind, params.cwd);
    co_return resume_args(*resume, params, login_env, latest);
}

}  // namespace pivrad
