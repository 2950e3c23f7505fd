// Private access to a Session's guarded state for the session module's own source files.
#pragma once

#include "session/session.hpp"

namespace pivrad {

// Friend of Session that gives the session module's sources its private state. make calls the
// private constructor and returns a raw pointer, which spawn_session wraps in a SessionPtr. Most
// accessors return the Guarded members themselves, so callers lock through with or set. The master
// and input have no const overloads, and the killer is returned directly rather than under a
// Guarded wrapper.
struct SessionAccess {
    static Session* make(Session::TerminalState terminal, std::string name, PtyMaster master,
                         PtyMaster writer, ChildSignaller killer) {
        return new Session(std::move(terminal), std::move(name), std::move(master),
                           std::move(writer), std::move(killer));
    }
    static auto& terminal(Session& s) { return s.terminal_; }
    static const auto& terminal(const Session& s) { return s.terminal_; }
    static auto& name(Session& s) { return s.name_; }
    static const auto& name(const Session& s) { return s.name_; }
    static auto& git_branch(Session& s) { return s.git_branch_; }
    static const auto& git_branch(const Session& s) { return s.git_branch_; }
    static auto& last_cwd(Session& s) { return s.last_cwd_; }
    static const auto& last_cwd(const Session& s) { return s.last_cwd_; }
    static auto& tracking(Session& s) { return s.tracking_; }
    static const auto& tracking(const Session& s) { return s.tracking_; }
    static auto& master(Session& s) { return s.master_; }
    static auto& input(Session& s) { return s.input_; }
    static const ChildSignaller& killer(const Session& s) { return s.killer_; }
};

}  // namespace pivrad
