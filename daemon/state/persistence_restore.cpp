// The restore of saved sessions at start-up (persistence.hpp).
#include <cstdio>
#include <map>
#include <set>

#include "agents/opencode.hpp"
#include "agents/resume.hpp"
#include "base/process_util.hpp"
#include "log/log.hpp"
#include "state/persistence.hpp"
#include "state/restart.hpp"
#include "state/state_files.hpp"

namespace pivrad {

namespace {

constexpr const char* kTarget = "pivrad::server";

// A list that cannot be read may still hold every session the user had (one bad record fails the
// whole file): it goes aside, where the first save cannot overwrite it.
void set_aside(const std::string& path) {
    std::string aside = set_aside_path(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        log::warn(kTarget, "moved the unreadable sessions file aside", {{"path", aside}});
    } else if (errno != ENOENT) {
        log::warn(kTarget,
                  "could not move the unreadable sessions file aside: " +
                      Error::from_errno(errno).full_text(),
                  {{"path", path}});
    }
}

// Saved id -> opencode conversation id, for the opencode sessions saved without one; the ids
// that other saved sessions hold are not handed out.
std::map<std::string, std::string> discover_pending(const Env& env,
                                                    const std::vector<SavedSession>& saved) {
    std::vector<PendingAgentSession> pending;
    for (const SavedSession& s : saved) {
        if (s.resume.kind == Resume::Kind::OpenCode && !s.resume.session_id)
            pending.push_back({s.id, s.params.cwd, s.created_at});
    }
    if (pending.empty())
        return {};
    return discover_opencode_session(env, pending,
                                     opencode_ids_in_use(holders_of(saved, saved.size())));
}

bool in_list(const std::vector<SavedSession>& saved, const std::string& id) {
    for (const SavedSession& s : saved)
        if (s.id == id)
            return true;
    return false;
}

// Names longer than requests may give (saved before they were bounded, or edited in) are cut
// at a character boundary: every list that carries the session would carry the name too.
SavedSession with_bounded_name(SavedSession s) {
    if (!s.params.name || s.params.name->size() <= kMaxSessionNameBytes)
        return s;
    std::size_t cut = kMaxSessionNameBytes;
    while (cut > 0 && (static_cast<unsigned char>((*s.params.name)[cut]) & 0xc0) == 0x80)
        --cut;
    s.params.name->resize(cut);
    log::warn(kTarget, "cut the saved name of a session to " + std::to_string(cut) + " bytes",
              {{"session", s.id}});
    return s;
}

Result<SessionPtr> restore_one(SessionStore& store, const Env& login_env, const SavedSession& s,
                               Resume resume, bool latest) {
    CreateSessionParams start = resume_args(resume, s.params, login_env, latest);
    std::optional<RestoredOutput> replay;
    if (resume.kind == Resume::Kind::Shell)
        replay = RestoredOutput{read_history_log(store.history_dir, s.id).value_or(""), s.dir};
    return spawn_session(s.id, start, login_env, s.created_at,
                         SessionOrigin{s.params, std::move(resume)}, std::move(replay));
}

}  // namespace

void restore_saved_sessions(SessionStore& store) {
    auto loaded = load_sessions_file(store.sessions_file);
    if (!loaded.ok()) {
        log::warn(kTarget, "not restoring sessions: " + loaded.error().full_text());
        set_aside(store.sessions_file);
        return;
    }
    const std::vector<SavedSession>& saved = *loaded;
    const Env login_env = store.login_env.get();
    std::map<std::string, std::string> found = discover_pending(login_env, saved);
    std::vector<SavedSession> unrestored;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const SavedSession& s = saved[i];
        // Only ids of the daemon's own form: the id names the session's output log, and a
        // hand-edited "../x" must not become a live session. The record stays in the file.
        if (!is_session_id(s.id)) {
            log::warn(kTarget, "not restoring a session whose id is not of the daemon's form",
                      {{"session", s.id}});
            unrestored.push_back(s);
            continue;
        }
        // Texts past the bounds of "session.create" were saved by daemons that had none; such a
        // record would make every client's session list as large, so it is let go of.
        if (Status bounded = check_launch_bounds(s.params); !bounded) {
            log::warn(kTarget, "not restoring a session: " + bounded.error().message(),
                      {{"session", s.id}});
            continue;
        }
        if (s.params.companion_of && !in_list(saved, *s.params.companion_of))
            continue;
        if (store.sessions.contains(s.id)) {
            log::warn(kTarget, "could not restore session: another saved session has the same id",
                      {{"session", s.id}});
            continue;
        }
        Resume resume = s.resume;
        if (auto it = found.find(s.id); it != found.end())
            resume = Resume{Resume::Kind::OpenCode, it->second};
        bool latest = may_take_latest(holders_of(saved, i), s.resume.kind, s.params.cwd);
        auto session = restore_one(store, login_env, with_bounded_name(s), resume, latest);
        if (!session.ok()) {
            // The program may be back at the next start (a PATH fixed, a tool reinstalled), so the
            // record stays in the file instead of being lost with this attempt.
            log::warn(kTarget, "could not restore session: " + session.error().full_text(),
                      {{"session", s.id}});
            unrestored.push_back(s);
            continue;
        }
        log::info(kTarget, "restored session", {{"session", s.id}, {"cwd", s.params.cwd}});
        store.sessions.insert(std::move(*session));
    }
    store.sessions.set_unrestored(std::move(unrestored));
    store.sessions.list_changed();
}

}  // namespace pivrad
