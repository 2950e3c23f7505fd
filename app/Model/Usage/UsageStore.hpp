// The agents' usage-limit figures for the views: Codex's, read from its logs on every pass, and
// Claude Code's, fetched from the vendor only while the user allows reading its login
// ("claudeUsageEnabled", off unless stored). Each source's pass runs at `start()` and then 60
// seconds after its previous one ended, on the clock handed in (the app's counts suspended time, so
// a pass is due at once after a wake-up); the two sources' passes run side by side, so one that is
// slow to answer never holds up the other.
//
// The vendor is asked at most once every 300 seconds unless a pass is forced, never while a wait
// it asked for runs (forced or not), and with a back-off of its own for waits without a time
// (300 seconds, doubling up to 3600). The last good windows and this request state are kept in
// "claudeUsageCache", so they show at once after a restart; the login token only in memory.
//
// A login stored anew (the agent's login file or keyring item written since: another account, or
// a logout and a login) drops the remembered token and every figure fetched with the old login,
// on show and on disk, and the pass fetches at once with the new login (a vendor wait still
// holds); an answer that comes for the old login after that is dropped.
//
// Each observed value tells its change signal only when it changed. Holds references to the
// defaults store and the clock, which must outlive it; owns its sources. GUI thread.
#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Model/Usage/AgentUsage.hpp"
#include "Model/Usage/ClaudeCache.hpp"
#include "Model/Usage/UsageSources.hpp"
#include "Platform/SleepClock.hpp"

class DefaultsStore;

class UsageStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kEnabledKey = "claudeUsageEnabled";
    static constexpr const char* kCacheKey = "claudeUsageCache";
    static constexpr std::chrono::seconds kPollInterval{60};
    static constexpr qint64 kFetchSpacingSeconds = 300;
    static constexpr qint64 kShortestWaitSeconds = 60;

    using Now = std::function<QDateTime()>;

    // Reads the switch and the cache; starts no work. Without sources nothing is ever known (no
    // Codex folder, no Claude Code login). `now` is the wall clock (the system's when empty).
    UsageStore(DefaultsStore& defaults, SleepClock& clock, std::unique_ptr<UsageSources> sources,
               Now now = {}, QObject* parent = nullptr);
    ~UsageStore() override;

    const std::optional<AgentUsage>& claude() const { return m_claude; }
    const std::optional<AgentUsage>& codex() const { return m_codex; }
    bool hasClaudeLogin() const { return m_hasClaudeLogin; }
    bool claudeEnabled() const { return m_claudeEnabled; }
    // Stores the choice; on, it fetches at once (a forced pass), off, it forgets the token.
    void setClaudeEnabled(bool enabled);

    // Claude Code is switched off by the user, not by a refusal of the secret store (a refusal
    // switches it off too but keeps its result on show).
    bool claudeOff() const;
    // The Claude Code figures the views show: none while `claudeOff()`.
    std::optional<AgentUsage> shownClaude() const;

    // Starts the passes; a second call does nothing.
    void start();
    bool isStarted() const { return m_started; }

    // One pass of both sources at once. `force` skips the 300-second spacing (not a vendor
    // wait). `done` runs on the GUI thread when the pass has ended, unless the store is gone.
    void refresh(bool force, std::function<void()> done = {});

  signals:
    void claudeChanged();
    void codexChanged();
    void hasClaudeLoginChanged();
    void claudeEnabledChanged();

  private:
    void pollCodex();
    void pollClaude();
    void refreshCodex(std::function<void()> done);
    void refreshClaude(bool force, std::function<void()> done);
    // Records the stored login's stamp; when it is not the one the figures were fetched with,
    // drops the token and the figures and says so (the pass then fetches anew).
    bool takeLogin(const QByteArray& stamp);
    void applyFetch(AgentUsage result);
    std::optional<QString> throttleProblem() const;
    void setClaude(std::optional<AgentUsage> value);
    void setCodex(std::optional<AgentUsage> value);
    void setHasClaudeLogin(bool value);
    void saveCache();

    DefaultsStore& m_defaults;
    SleepClock& m_clock;
    std::unique_ptr<UsageSources> m_sources;
    Now m_now;
    std::optional<AgentUsage> m_claude;
    std::optional<AgentUsage> m_codex;
    bool m_hasClaudeLogin = false;
    bool m_claudeEnabled = false;
    ClaudeCache m_cache;
    std::optional<ClaudeToken> m_token;
    bool m_started = false;
    std::unique_ptr<SleepHandle> m_nextCodex;
    std::unique_ptr<SleepHandle> m_nextClaude;
};
