// The usage store over sources the test answers for, a clock moved by hand and a wall clock the
// test sets: the order of a pass's steps, the spacing of requests, the vendor's waits with the
// back-off, the cache on disk, and the switch.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <limits>

#include "LinkTestSupport.hpp"
#include "Model/Usage/UsageStore.hpp"
#include "Platform/DefaultsStore.hpp"
#include "UsageTestSupport.hpp"

using namespace usagetest;
using linktest::waitUntil;
using namespace std::chrono_literals;

namespace {

// The two DefaultsStore keys as QString: the switch's setting and the cached JSON.
const QString kEnabled = QString::fromLatin1(UsageStore::kEnabledKey);
const QString kCache = QString::fromLatin1(UsageStore::kCacheKey);

// A successful fetch: the windows as of `at`, and a token that the next fetch should be given.
ClaudeFetch answered(UsageWindows windows, const QDateTime& at) {
    return {usage(std::move(windows), at), ClaudeToken{QStringLiteral("token-1"), std::nullopt}};
}

// A throttled answer with no token. An empty retryAfter means the vendor gave no time.
ClaudeFetch throttled(std::optional<double> retryAfter) {
    AgentUsage usage;
    usage.throttled = true;
    usage.retryAfter = retryAfter;
    return {usage, std::nullopt};
}

// Timers run on a manual clock and the wall clock is `now`, read through a lambda, so tests move
// time with advance() and never sleep.
class UsageStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<DefaultsStore>(dir.filePath("defaults.json"));
    }

    // Each call builds a new store over the same defaults, so the cache on disk survives as it
    // would across a restart. `sources` points into the store that owns the fake and stays valid
    // only until the next make().
    UsageStore& make() {
        auto fake = std::make_unique<FakeUsageSources>();
        sources = fake.get();
        store =
            std::make_unique<UsageStore>(*defaults, clock, std::move(fake), [this] { return now; });
        return *store;
    }
    // Sets the switch in the defaults first, so the store is built enabled.
    UsageStore& makeEnabled() {
        defaults->setBool(kEnabled, true);
        return make();
    }
    // Runs one refresh and spins the event loop for up to 10 s until its callback. A false return
    // lets the caller's ASSERT stop the test.
    bool pass(bool force) {
        bool done = false;
        store->refresh(force, [&] { done = true; });
        return waitUntil([&] { return done; }, 10s);
    }
    // A missing cache key is read as empty data.
    ClaudeCache cache() const {
        return ClaudeCache::fromJson(defaults->dataValue(kCache).value_or(QByteArray()));
    }
    // Writes a cache as a previous run would have. Only caches with finite numbers may be passed,
    // since toJson is dereferenced.
    void storeCache(const ClaudeCache& cache) { defaults->setData(kCache, *cache.toJson()); }
    void advance(qint64 seconds) { now = now.addSecs(seconds); }

    QTemporaryDir dir;
    std::unique_ptr<DefaultsStore> defaults;
    linktest::ManualClock clock;
    // A fixed UTC start. advance() moves it by whole seconds.
    QDateTime now = QDateTime(QDate(2025, 9, 10), QTime(12, 0), Qt::UTC);
    FakeUsageSources* sources = nullptr;
    std::unique_ptr<UsageStore> store;
};

TEST_F(UsageStoreTest, APassReadsCodexThenTheLoginThenFetchesOnlyWhenAllowedAndLoggedIn) {
    const struct {
        const char* name;
        bool enabled;
        bool hasLogin;
        QStringList calls;
    } rows[] = {
        {"switched off: the login is still looked for", false, true, {"codex", "login"}},
        {"no login: nothing to fetch with", true, false, {"codex", "login"}},
        {"on and logged in", true, true, {"codex", "login", "fetch"}},
    };
    // Each row rebuilds the store. Codex and the login are read even when switched off, and a
    // fetch, which also stamps lastFetch in the cache, needs both the switch and a login.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        defaults->setBool(kEnabled, row.enabled);
        make();
        sources->hasLogin = row.hasLogin;
        sources->codex = usage({window("Session", 10)});
        ASSERT_TRUE(pass(false));
        EXPECT_EQ(sources->calls, row.calls);
        EXPECT_EQ(store->hasClaudeLogin(), row.hasLogin);
        EXPECT_EQ(store->codex(), sources->codex);
        EXPECT_EQ(cache().lastFetch.has_value(), row.calls.contains("fetch"));
    }
}

TEST_F(UsageStoreTest, UnforcedPassesKeepFiveMinutesBetweenRequestsAndForcedOnesDoNot) {
    makeEnabled();
    sources->answers = {
        answered({window("Session", 1)}, now), answered({window("Session", 2)}, now),
        answered({window("Session", 3)}, now), answered({window("Session", 4)}, now)};
    // The first fetch is at t. At t+299 an unforced pass sends nothing. Forced passes fetch at
    // once, and the 300 s spacing then counts from the last one, so +299 sends none and +300 sends
    // the fourth.
    ASSERT_TRUE(pass(false));
    advance(299);
    ASSERT_TRUE(pass(false));
    EXPECT_EQ(sources->fetches(), 1);
    // Two forced passes in a row send two requests; the timer's passes after them send none.
    ASSERT_TRUE(pass(true));
    ASSERT_TRUE(pass(true));
    EXPECT_EQ(sources->fetches(), 3);
    advance(299);
    ASSERT_TRUE(pass(false));
    EXPECT_EQ(sources->fetches(), 3);
    advance(1);
    ASSERT_TRUE(pass(false));
    EXPECT_EQ(sources->fetches(), 4);
    // The fourth queued answer came from the fourth fetch.
    EXPECT_EQ(store->claude()->windows, UsageWindows{window("Session", 4)});
}

TEST_F(UsageStoreTest, AnUnforcedPassDuringARequestSendsNoSecondOne) {
    makeEnabled();
    // The first request is held, so the second pass starts while it is still out. That pass must
    // finish without a request, and the first must still complete after release().
    sources->holdFetches = true;
    bool first = false;
    store->refresh(false, [&] { first = true; });
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 1; }, 10s));
    ASSERT_TRUE(pass(false));
    EXPECT_EQ(sources->fetches(), 1);
    sources->release();
    EXPECT_TRUE(waitUntil([&] { return first; }, 10s));
}

TEST_F(UsageStoreTest, AVendorWaitLastsByRetryAfterOrTheBackoffWithinOneMinuteAndOneHour) {
    // The wait is retryAfter clamped to 60..3600, or the current back-off when no time is given.
    // The back-off doubles after each throttle up to 3600, so 2400 gives 4800, capped at 3600.
    const struct {
        const char* name;
        std::optional<double> retryAfter;
        double backoffBefore;
        qint64 wait;
        double backoffAfter;
    } rows[] = {
        {"no time given: the back-off", std::nullopt, 300, 300, 600},
        {"a time given is used, and still doubles the back-off", 120, 300, 120, 600},
        {"zero waits a minute", 0, 300, 60, 600},
        {"a negative time waits a minute", -5, 300, 60, 600},
        {"more than an hour waits an hour", 7200, 300, 3600, 600},
        {"the back-off stops at an hour", std::nullopt, 2400, 2400, 3600},
        {"and stays there", std::nullopt, 3600, 3600, 3600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Seeds the back-off through the cache on disk, so the store built next starts from it.
        ClaudeCache before;
        before.backoff = row.backoffBefore;
        storeCache(before);
        makeEnabled();
        sources->answers = {throttled(row.retryAfter)};
        ASSERT_TRUE(pass(true));
        const ClaudeCache after = cache();
        ASSERT_TRUE(after.throttledUntil);
        EXPECT_EQ(now.secsTo(*after.throttledUntil), row.wait);
        EXPECT_EQ(after.backoff, row.backoffAfter);
        ASSERT_TRUE(store->claude());
        EXPECT_TRUE(store->claude()->throttled);
        EXPECT_TRUE(store->claude()->problem.value_or("").startsWith(
            "Anthropic asked Pivra to wait. Trying again at "));
    }
}

TEST_F(UsageStoreTest, RepeatedWaitsDoubleTheBackoffAndNoRequestIsSentDuringOneEvenWhenForced) {
    makeEnabled();
    // The first wait uses the default 300 s. Each later one doubles until the 3600 cap.
    for (qint64 expected : {300, 600, 1200, 2400, 3600, 3600}) {
        SCOPED_TRACE(expected);
        sources->answers = {throttled(std::nullopt)};
        const int before = sources->fetches();
        ASSERT_TRUE(pass(true));
        ASSERT_EQ(sources->fetches(), before + 1);
        ASSERT_EQ(now.secsTo(*cache().throttledUntil), expected);
        // Refresh, and the timer, during the wait: no request.
        advance(expected - 1);
        ASSERT_TRUE(pass(true));
        ASSERT_TRUE(pass(false));
        EXPECT_EQ(sources->fetches(), before + 1);
        // Reaching the exact end lets the next iteration's forced pass send a request.
        advance(1);
    }
    // The first answer with windows ends the wait and resets the back-off.
    sources->answers = {answered({window("Week", 40)}, now)};
    ASSERT_TRUE(pass(true));
    EXPECT_FALSE(cache().throttledUntil);
    EXPECT_EQ(cache().backoff, 300);
    EXPECT_EQ(cache().windows, UsageWindows{window("Week", 40)});
    EXPECT_EQ(store->claude(), usage({window("Week", 40)}, now));
}

TEST_F(UsageStoreTest, FailuresKeepTheWindowsOnShowWithTheNewMessage) {
    makeEnabled();
    const UsageWindows windows{window("Session", 30), window("Week", 12)};
    sources->answers = {answered(windows, now)};
    ASSERT_TRUE(pass(true));
    // A copy of the good answer. A failure keeps its windows and asOf and only swaps in the new
    // problem, while the disk keeps the last windows.
    const AgentUsage good = *store->claude();

    sources->answers = {{AgentUsage::failure("Couldn't reach Anthropic."), std::nullopt}};
    ASSERT_TRUE(pass(true));
    AgentUsage expected = good;
    expected.problem = "Couldn't reach Anthropic.";
    EXPECT_EQ(store->claude(), expected);
    EXPECT_EQ(cache().windows, windows);

    // An answer without any window leaves the cache alone and clears the message.
    sources->answers = {answered({}, now.addSecs(5))};
    ASSERT_TRUE(pass(true));
    EXPECT_EQ(store->claude(), good);
    EXPECT_EQ(cache().windows, windows);
    // asOf stays at the earlier time, not now+5, because the empty answer is not stored.
    EXPECT_EQ(cache().asOf, now);
}

TEST_F(UsageStoreTest, ARefusalSwitchesTheFeatureOffAndKeepsTheRefusalOnShow) {
    makeEnabled();
    sources->answers = {answered({window("Session", 30)}, now)};
    ASSERT_TRUE(pass(true));
    AgentUsage refused = AgentUsage::failure("Pivra may not read Claude Code's login.");
    refused.denied = true;
    sources->answers = {{refused, std::nullopt}};
    // The spy is attached before the refusing pass, so the single switch-off signal is counted.
    QSignalSpy switched(store.get(), &UsageStore::claudeEnabledChanged);
    ASSERT_TRUE(pass(true));
    EXPECT_FALSE(store->claudeEnabled());
    EXPECT_EQ(defaults->boolValue(kEnabled), false);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(store->claude(), refused);
    // Off by a refusal is not off by the user: the refusal stays on show.
    EXPECT_FALSE(store->claudeOff());
    EXPECT_EQ(store->shownClaude(), refused);
    // With the switch now off, a forced pass sends nothing: two fetches in all.
    ASSERT_TRUE(pass(true));
    EXPECT_EQ(sources->fetches(), 2);
}

TEST_F(UsageStoreTest, TheSwitchFetchesAtOnceWhenTurnedOnAndForgetsTheTokenWhenTurnedOff) {
    make();
    sources->answers = {answered({window("Session", 1)}, now),
                        answered({window("Session", 2)}, now),
                        answered({window("Session", 3)}, now)};
    // make() leaves the switch off, so the pass fetches nothing and no Claude figures show.
    ASSERT_TRUE(pass(false));
    EXPECT_EQ(sources->fetches(), 0);
    EXPECT_TRUE(store->claudeOff());
    EXPECT_FALSE(store->shownClaude());

    // Turning on fetches without a pass from the test. That first fetch has no token, since none
    // has been answered yet.
    store->setClaudeEnabled(true);
    EXPECT_EQ(defaults->boolValue(kEnabled), true);
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 1; }, 10s));
    EXPECT_EQ(sources->fetchedWith[0], std::nullopt);
    // The token of the answer is used for the next request.
    ASSERT_TRUE(pass(true));
    ASSERT_EQ(sources->fetches(), 2);
    EXPECT_EQ(sources->fetchedWith[1]->value, "token-1");

    // Off and on again within five minutes: a forced pass, without the forgotten token.
    advance(10);
    store->setClaudeEnabled(false);
    EXPECT_EQ(defaults->boolValue(kEnabled), false);
    EXPECT_TRUE(store->claude());  // the figures stay, only hidden by the views
    store->setClaudeEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 3; }, 10s));
    EXPECT_EQ(sources->fetchedWith[2], std::nullopt);
}

TEST_F(UsageStoreTest, TurningTheSwitchOnDuringAWaitSendsNothingUntilTheWaitEnds) {
    ClaudeCache waiting;
    // A wait with 600 s left and a fetch 10 s ago. The switch looks up the login but sends
    // nothing, even on a forced pass, until the clock reaches the wait's end.
    waiting.throttledUntil = now.addSecs(600);
    waiting.lastFetch = now.addSecs(-10);
    storeCache(waiting);
    make();
    store->setClaudeEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return sources->calls.count("login") == 1; }, 10s));
    ASSERT_TRUE(pass(true));
    EXPECT_EQ(sources->fetches(), 0);
    EXPECT_TRUE(store->hasClaudeLogin());
    advance(600);
    ASSERT_TRUE(pass(false));
    EXPECT_EQ(sources->fetches(), 1);
}

TEST_F(UsageStoreTest, AStartShowsTheCachedWindowsAndARunningWaitBeforeAnyRequest) {
    ClaudeCache kept;
    kept.windows = {window("Session", 64, 3600, now), window("Week", 20)};
    kept.asOf = now.addSecs(-120);
    kept.lastFetch = now.addSecs(-120);
    kept.throttledUntil = now.addSecs(900);
    kept.backoff = 1200;
    storeCache(kept);
    // Building over a cache with a running wait shows its windows and the wait's message at once,
    // without calling any source.
    makeEnabled();
    ASSERT_TRUE(store->claude());
    EXPECT_EQ(store->claude()->windows, kept.windows);
    EXPECT_EQ(store->claude()->asOf, kept.asOf);
    EXPECT_TRUE(store->claude()->problem.value_or("").startsWith("Anthropic asked Pivra to wait."));
    EXPECT_TRUE(sources->calls.isEmpty());

    // Without the switch, the cache is kept but nothing shows.
    defaults->setBool(kEnabled, false);
    make();
    EXPECT_FALSE(store->claude());
    EXPECT_EQ(cache(), kept);
}

TEST_F(UsageStoreTest, PassesRunAtStartAndAMinuteAfterEachEndsAndTellOnlyOfChanges) {
    make();
    sources->codex = usage({window("Session", 5)}, now);
    QSignalSpy codexChanged(store.get(), &UsageStore::codexChanged);
    QSignalSpy loginChanged(store.get(), &UsageStore::hasClaudeLoginChanged);
    // A second start() arms no extra timers: exactly one 60 s delay per source. After 60 s on the
    // manual clock both run again, and the unchanged values raise no further change signals.
    store->start();
    store->start();
    // Each source's next pass, a minute after its last.
    ASSERT_TRUE(waitUntil([&] { return clock.armedDelays().size() == 2; }, 10s));
    EXPECT_EQ(clock.armedDelays(), (std::vector<std::chrono::milliseconds>{60s, 60s}));
    EXPECT_EQ(sources->calls, (QStringList{"codex", "login"}));
    clock.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return sources->calls.size() == 4; }, 10s));
    ASSERT_TRUE(waitUntil([&] { return clock.armedDelays().size() == 2; }, 10s));
    EXPECT_EQ(codexChanged.count(), 1);
    EXPECT_EQ(loginChanged.count(), 1);
    EXPECT_EQ(sources->fetches(), 0);
}

TEST_F(UsageStoreTest, AVendorThatNeverAnswersHoldsUpNeitherCodexNorARefresh) {
    makeEnabled();
    sources->holdFetches = true;
    sources->codex = usage({window("Session", 43)}, now);
    // The vendor's request is held for good. Codex keeps its own timer, so its new value still
    // arrives after 60 s.
    store->start();
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 1; }, 10s));
    ASSERT_TRUE(waitUntil([&] { return store->codex() == sources->codex; }, 10s));

    // The Codex log moves on while the vendor's request hangs.
    sources->codex = usage({window("Session", 55)}, now);
    ASSERT_TRUE(waitUntil([&] { return !clock.armedDelays().empty(); }, 10s));
    clock.advance(60s);
    EXPECT_TRUE(waitUntil([&] { return store->codex() == sources->codex; }, 10s));
    // Releases the held answer so no callback stays pending when the test ends.
    sources->release();
}

// Another account's login (or the same one stored anew) is never shown the old login's figures:
// the token and the figures go at once, on show and on disk, the fetch for the new login goes out
// without waiting five minutes, and an answer still on its way for the old login is dropped.
TEST_F(UsageStoreTest, ALoginStoredAnewDropsTheOldTokenAndFiguresAndFetchesAtOnce) {
    makeEnabled();
    const UsageWindows accountA{window("Session", 13)};
    const UsageWindows accountB{window("Session", 77)};
    sources->answers = {answered(accountA, now)};
    ASSERT_TRUE(pass(false));
    ASSERT_EQ(store->claude()->windows, accountA);

    // The login changes while a request for the old one is on its way.
    sources->answers = {answered({window("Session", 14)}, now), answered(accountB, now)};
    sources->holdFetches = true;
    store->refresh(true);
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 2; }, 10s));
    EXPECT_EQ(sources->fetchedWith[1]->value, "token-1");
    // A different stamp means the login was stored anew. 5 s is well under the 300 s spacing.
    sources->login = "login-2";
    advance(5);
    bool done = false;
    store->refresh(false, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 3; }, 10s))
        << "the new login is fetched within five minutes of the last request";
    EXPECT_EQ(sources->fetchedWith[2], std::nullopt) << "the old token is not sent again";
    EXPECT_FALSE(store->claude()) << "nothing of the old login shows meanwhile";
    EXPECT_TRUE(cache().windows.isEmpty());

    // Both held answers arrive. The old login's 14 is dropped and only 77 is shown and stored.
    sources->release();
    ASSERT_TRUE(waitUntil([&] { return done; }, 10s));
    EXPECT_EQ(store->claude()->windows, accountB);
    EXPECT_EQ(cache().windows, accountB);

    // A restart with the same login keeps the figures; one with another login drops them first.
    make();
    sources->login = "login-2";
    ASSERT_TRUE(pass(false));
    EXPECT_EQ(store->claude()->windows, accountB);
    EXPECT_EQ(sources->fetches(), 0);
    // Another stamp after a restart: the figures are gone before the new fetch answers.
    make();
    sources->login = "login-3";
    sources->holdFetches = true;
    store->refresh(false);
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 1; }, 10s));
    EXPECT_FALSE(store->claude());
    sources->release();
}

TEST_F(UsageStoreTest, ACacheThatCannotBeWrittenIsRemoved) {
    storeCache(ClaudeCache{{window("Week", 3)}, now, now, std::nullopt, 300, {}});
    makeEnabled();
    // An infinite percent has no JSON form, so the cache cannot be written. The old cache is
    // removed rather than left stale, while the store still shows the new window.
    sources->answers = {answered({window("Week", std::numeric_limits<double>::infinity())}, now)};
    ASSERT_TRUE(pass(true));
    EXPECT_FALSE(defaults->contains(kCache));
    EXPECT_EQ(store->claude()->windows.size(), 1);
}

}  // namespace
