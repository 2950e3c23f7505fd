// Where the usage store gets its figures: Codex's logs, whether a Claude Code login is stored, and
// the vendor's answer for a login. A seam, so that the store's steps can be driven by a test; the
// app's own is `StandardUsageSources`.
//
// Every call answers later, through `done`, from the GUI thread's event loop (never from inside
// the call), and never once the sources object is gone. GUI thread.
#pragma once

#include <functional>
#include <optional>

#include "Model/Usage/AgentUsage.hpp"
#include "Model/Usage/ClaudeLogin.hpp"

// A Claude Code fetch: the usage, and the token to remember for the next one (none to forget it).
struct ClaudeFetch {
    AgentUsage usage;
    std::optional<ClaudeToken> token;
};

class UsageSources {
  public:
    virtual ~UsageSources() = default;

    // Codex's figures; none when Codex has no session folder here.
    virtual void readCodex(std::function<void(std::optional<AgentUsage>)> done) = 0;
    // The stored Claude Code login's stamp (ClaudeLogin::stamp): empty while there is none, and
    // another one once a login is stored anew.
    virtual void claudeLogin(std::function<void(QByteArray)> done) = 0;
    // The usage for the remembered token, reading the stored login only when needed.
    virtual void fetchClaude(std::optional<ClaudeToken> cached,
                             std::function<void(ClaudeFetch)> done) = 0;
};
