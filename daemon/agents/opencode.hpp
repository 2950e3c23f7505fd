// Finding the opencode conversation that belongs to a session started without one.
//
// opencode, unlike claude and gemini, cannot be told a conversation id at launch, so a saved
// opencode session may lack one. Before it is started again the daemon runs
// `opencode session list --format json --max-count 200` in the session's folder, with exactly the
// login environment, and picks the listed conversation that most plausibly is this session's
// (`choose_opencode_sessions`).
//
// Blocking: each folder costs one opencode run of up to 10 seconds. Callers run it on the blocking
// pool. Keeps no state; never fails (any failure leaves the requests of that folder unanswered).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

inline constexpr std::chrono::milliseconds kOpenCodeListTimeLimit{10'000};

// A restored opencode session that still waits for the agent's own session id.
struct PendingAgentSession {
    std::string id;           // the daemon's session id
    std::string cwd;          // the folder it was started in
    uint64_t created_at = 0;  // seconds since the epoch
};

// Chooses an agent session for each pending session, per folder: newest pending session first;
// its candidates are the listed sessions of the same folder (base/path_compare.hpp
// `same_folder`) created at most 5 seconds before it (or later) whose ids are not claimed yet; it
// takes the one with the greatest `updated` (the one listed last on a tie), which becomes claimed.
// Answers pending id -> chosen agent session id; pending sessions without candidates are absent.
// `claimed` holds the ids taken from the start.
std::map<std::string, std::string> choose_opencode_sessions(
    const std::vector<PendingAgentSession>& pending, const std::vector<OpenCodeSession>& listed,
    std::set<std::string> claimed);

// Request key (the daemon's session id) -> opencode session id, for the requests that found one.
// Requests are grouped by their folder text; "~" is expanded per group; `in_use` holds the
// opencode ids other sessions already hold, which are never handed out.
std::map<std::string, std::string> discover_opencode_session(
    const Env& login_env, const std::vector<PendingAgentSession>& requests,
    const std::set<std::string>& in_use);

// The standard output of `opencode session list ...` run in `folder`, once it has exited within
// `time_limit`; nothing when it cannot be started or is killed at the limit. The output is read
// while it runs, so a listing larger than a pipe's buffer cannot hold the program up.
std::optional<std::string> run_opencode_listing(
    const Env& login_env, const std::string& folder,
    std::chrono::milliseconds time_limit = kOpenCodeListTimeLimit);

}  // namespace pivrad
