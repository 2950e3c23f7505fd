/*
 * Holds the Codex and Claude Code figures, the login flag and the Claude request state, and runs
 * the passes that refresh them through UsageSources, whose answers come later. A Codex answer is
 * stored as it comes. A Claude pass first compares the login stamp, then decides whether the
 * vendor may be asked, then folds the answer into ClaudeCache and the shown value. The switch and
 * the cache persist in the DefaultsStore.
 */
#include "Model/Usage/UsageStore.hpp"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "Platform/DefaultsStore.hpp"

UsageStore::UsageStore(DefaultsStore& defaults, SleepClock& clock,
                       std::unique_ptr<UsageSources> sources, Now now, QObject* parent)
    : QObject(parent),
      m_defaults(defaults),
      m_clock(clock),
      m_sources(std::move(sources)),
      m_now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); })) {
    m_claudeEnabled = m_defaults.boolValue(QString::fromLatin1(kEnabledKey)).value_or(false);
    if (const auto json = m_defaults.dataValue(QString::fromLatin1(kCacheKey)))
        m_cache = ClaudeCache::fromJson(*json);
    // Cached windows show at once only while the switch is on; the problem text carries over a
    // vendor wait that is still running.
    if (m_claudeEnabled && !m_cache.windows.isEmpty()) {
        AgentUsage cached;
        cached.windows = m_cache.windows;
        cached.asOf = m_cache.asOf;
        cached.problem = throttleProblem();
        m_claude = cached;
    }
}

UsageStore::~UsageStore() = default;

void UsageStore::setClaudeEnabled(bool enabled) {
    // The switch is stored on every call; the signal fires only on a change.
    const bool changed = enabled != m_claudeEnabled;
    m_claudeEnabled = enabled;
    if (changed)
        emit claudeEnabledChanged();
    m_defaults.setBool(QString::fromLatin1(kEnabledKey), enabled);
    if (!enabled) {
        // Off forgets the token but keeps the cache and m_claude; shownClaude hides them through
        // claudeOff.
        m_token.reset();
        return;
    }
    // Queued with this as context, so the forced pass starts after the caller returns, and not at
    // all if the store is gone.
    QMetaObject::invokeMethod(
        this, [this] { refreshClaude(true, {}); }, Qt::QueuedConnection);
}

bool UsageStore::claudeOff() const {
    // A denial also clears the switch but sets m_claude->denied, which keeps the result shown.
    return !m_claudeEnabled && !(m_claude && m_claude->denied);
}

std::optional<AgentUsage> UsageStore::shownClaude() const {
    return claudeOff() ? std::nullopt : m_claude;
}

void UsageStore::start() {
    if (m_started)
        return;
    m_started = true;
    pollCodex();
    pollClaude();
}

// Each source has a chain of passes of its own, the next timed from the end of the last, so a
// slow answer from one never delays the other's figures.
void UsageStore::pollCodex() {
    // The next sleep starts only in done, after the answer came, so one source's passes never
    // overlap.
    refreshCodex([this] { m_nextCodex = m_clock.sleep(kPollInterval, [this] { pollCodex(); }); });
}

void UsageStore::pollClaude() {
    refreshClaude(
        false, [this] { m_nextClaude = m_clock.sleep(kPollInterval, [this] { pollClaude(); }); });
}

void UsageStore::refresh(bool force, std::function<void()> done) {
    if (!m_sources) {
        setCodex(std::nullopt);
        setHasClaudeLogin(false);
        if (done)
            QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    // Both sources at once; the pass ends when both have.
    auto remaining = std::make_shared<int>(2);
    auto one = [remaining, done = std::move(done)] {
        if (--*remaining == 0 && done)
            done();
    };
    refreshCodex(one);
    refreshClaude(force, one);
}

void UsageStore::refreshCodex(std::function<void()> done) {
    if (!m_sources) {
        setCodex(std::nullopt);
        return done();
    }
    m_sources->readCodex([this, done = std::move(done)](std::optional<AgentUsage> codex) {
        setCodex(std::move(codex));
        done();
    });
}

void UsageStore::refreshClaude(bool force, std::function<void()> done) {
    // Made callable so every later path can call it without a check.
    if (!done)
        done = [] {};
    if (!m_sources)
        return done();
    m_sources->claudeLogin([this, force, done = std::move(done)](const QByteArray& stamp) {
        const bool hasLogin = !stamp.isEmpty();
        setHasClaudeLogin(hasLogin);
        const bool anew = hasLogin && takeLogin(stamp);
        const QDateTime now = m_now();
        // Skipped while switched off, with no login, during a vendor wait, or, unless forced or
        // anew, within 300 seconds of the last attempt: 200 seconds after it, 200000 ms is under
        // 300000 and no request goes out.
        if (!m_claudeEnabled || !hasLogin ||
            (m_cache.throttledUntil && *m_cache.throttledUntil > now) ||
            (!force && !anew && m_cache.lastFetch &&
             m_cache.lastFetch->msecsTo(now) < kFetchSpacingSeconds * 1000))
            return done();
        // The attempt counts from here, answered or not, so passes meanwhile do not send another.
        m_cache.lastFetch = now;
        saveCache();
        // The login is captured at send time so the answer can be checked against the login
        // current when it arrives.
        m_sources->fetchClaude(m_token, [this, done, login = m_cache.login](ClaudeFetch fetched) {
            // An answer for a login that has since been replaced is another account's, maybe.
            if (login == m_cache.login) {
                m_token = std::move(fetched.token);
                applyFetch(std::move(fetched.usage));
            }
            done();
        });
    });
}

bool UsageStore::takeLogin(const QByteArray& stamp) {
    // Only the first 32 hex digits of the stamp's SHA-256 are kept in the cache.
    const QByteArray login =
        QCryptographicHash::hash(stamp, QCryptographicHash::Sha256).toHex().left(32);
    if (login == m_cache.login)
        return false;
    // Another account may have logged in (or the same one again): nothing fetched with the old
    // login may show as this one's, and its token is not sent again.
    m_token.reset();
    m_cache.login = login;
    m_cache.windows.clear();
    m_cache.asOf.reset();
    saveCache();
    // Nothing shows until the new login's fetch answers.
    setClaude(std::nullopt);
    return true;
}

void UsageStore::applyFetch(AgentUsage result) {
    // The denied result stays on show although the switch goes off, since claudeOff is false while
    // the shown result is a denial.
    if (result.denied) {
        setClaudeEnabled(false);
        setClaude(std::move(result));
        return;
    }
    if (result.throttled) {
        // Without a retry time the back-off is used, as it is for a non-finite one; the wait is
        // held between 60 seconds and kMaximumBackoff. With a back-off of 300 and no retry time,
        // the vendor is left alone for 300 seconds and the next back-off is 600; a retry time of
        // 10 is raised to 60.
        const double asked = result.retryAfter.value_or(m_cache.backoff);
        const double wait = std::clamp(std::isfinite(asked) ? asked : m_cache.backoff,
                                       double(kShortestWaitSeconds), ClaudeCache::kMaximumBackoff);
        m_cache.throttledUntil = m_now().addMSecs(qint64(wait * 1000));
        m_cache.backoff = std::min(m_cache.backoff * 2, ClaudeCache::kMaximumBackoff);
        saveCache();
        result.problem = throttleProblem();
    } else if (!result.windows.isEmpty()) {
        m_cache.windows = result.windows;
        m_cache.asOf = result.asOf;
        m_cache.throttledUntil.reset();
        m_cache.backoff = ClaudeCache::kInitialBackoff;
        saveCache();
    }
    // An answer without windows keeps the figures on show and takes only its problem text.
    if (result.windows.isEmpty() && m_claude && !m_claude->windows.isEmpty()) {
        AgentUsage kept = *m_claude;
        kept.problem = result.problem;
        setClaude(std::move(kept));
        return;
    }
    setClaude(std::move(result));
}

std::optional<QString> UsageStore::throttleProblem() const {
    if (!m_cache.throttledUntil || *m_cache.throttledUntil <= m_now())
        return std::nullopt;
    const QString time =
        QLocale().toString(m_cache.throttledUntil->toLocalTime().time(), QLocale::ShortFormat);
    return tr("Anthropic asked Pivra to wait. Trying again at %1.").arg(time);
}

void UsageStore::setClaude(std::optional<AgentUsage> value) {
    if (value == m_claude)
        return;
    m_claude = std::move(value);
    emit claudeChanged();
}

void UsageStore::setCodex(std::optional<AgentUsage> value) {
    if (value == m_codex)
        return;
    m_codex = std::move(value);
    emit codexChanged();
}

void UsageStore::setHasClaudeLogin(bool value) {
    if (value == m_hasClaudeLogin)
        return;
    m_hasClaudeLogin = value;
    emit hasClaudeLoginChanged();
}

void UsageStore::saveCache() {
    const QString key = QString::fromLatin1(kCacheKey);
    // A cache with no JSON form removes the key.
    if (const auto json = m_cache.toJson())
        m_defaults.setData(key, *json);
    else
        m_defaults.remove(key);
}
