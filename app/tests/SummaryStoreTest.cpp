// The summary store over a real daemon and a scripted model server: one finished answer is read
// and summarised once, later requests reuse or join it, newer answers, "again" and failures start
// anew, and every request ends (never loading for good), also when old work ends late.
#include <gtest/gtest.h>

#include <QDir>
#include "AppModelTestSupport.hpp"
#include "Model/Assessments/SummaryStore.hpp"
#include "ScriptedModelServer.hpp"

using namespace apptest;
using Kind = SummaryStore::Phase::Kind;

namespace {

// The three fields the scripted server returns as the model's reply; tests compare yourTurn with
// "Merge it?" to prove that this reply, and not some other, reached the store.
const nlohmann::ordered_json kSummary{
    {"headline", "Fixed the login test"}, {"points", {"tests pass"}}, {"yourTurn", "Merge it?"}};

class SummaryStoreTest : public ::testing::Test {
  protected:
    // The languageModel factory must be set before h.build(). It captures this and reads
    // modelConfig only when called, so filling modelConfig just after setting the factory still
    // takes effect. The wait for Available matters because the last test shows that with an
    // unavailable model no new work is started.
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        // Recording is what lets answerReads() count the daemon's session.last_answer calls later.
        h.recordRequests();
        h.languageModel = [this](AppSettings&) {
            return std::make_unique<LocalModelServer>(modelConfig);
        };
        modelConfig = server.config();
        h.build();
        ASSERT_TRUE(h.connectLocal());
        ASSERT_TRUE(waitUntil(
            [&] { return model().availability() == LanguageModel::Availability::Available; }));
    }

    LanguageModel& model() { return h.model().languageModel(); }
    SummaryStore& store() { return h.model().summaries(); }

    // A session of an agent (a script named like one) whose screen shows `text`.
    SessionInfo agentSession(const QString& text) {
        auto session = h.createAgentShowing(QStringLiteral("codex"), text);
        if (!session) {
            ADD_FAILURE() << "no session showing " << text.toStdString();
            return {};
        }
        EXPECT_EQ(session->agent, QString("codex"));
        return *session;
    }

    // Starts a request; its answer lands in the returned holder.
    std::shared_ptr<std::optional<std::optional<AnswerSummary>>> start(const SessionInfo& session,
                                                                       bool again = false) {
        // The double optional separates "no answer yet" (outer empty) from "answered without a
        // summary" (inner empty). The shared_ptr keeps the holder alive for the callback however
        // long the store keeps it.
        auto result = std::make_shared<std::optional<std::optional<AnswerSummary>>>();
        store().summarize(h.local(), session, again,
                          [result](std::optional<AnswerSummary> summary) { *result = summary; });
        return result;
    }
    // Waits up to 60s. If the callback never came, value_or turns the empty holder into nullopt,
    // so a request that never ends reads as no summary while the EXPECT records the failure.
    std::optional<AnswerSummary> summarize(const SessionInfo& session, bool again = false) {
        auto result = start(session, again);
        EXPECT_TRUE(waitUntil([&] { return result->has_value(); }, 60s));
        return result->value_or(std::nullopt);
    }
    // The store keys entries by host name and session id; the harness's host is named "local".
    std::optional<SummaryStore::Entry> entry(const SessionInfo& session) {
        return store().entry(QStringLiteral("local"), session.id);
    }
    // Each fresh read of an answer costs one session.last_answer request, so this count tells new
    // work from reuse.
    qsizetype answerReads() { return h.requests({QStringLiteral("session.last_answer")}).size(); }

    ScriptedModelServer server;
    LocalModelServer::Config modelConfig;
    ModelHarness h;

  private:
};

}  // namespace

TEST_F(SummaryStoreTest, CallersOfOneAnswerShareOneReadAndOneModelCallAndLaterOnesReuseIt) {
    const SessionInfo session = agentSession(QStringLiteral("All 12 tests pass."));
    // The 300ms delay keeps the first request loading while the second starts, so the second must
    // join it rather than start its own.
    server.enqueue({200, ScriptedModelServer::answer(kSummary).body, 300ms});

    auto first = start(session);
    auto second = start(session);
    ASSERT_TRUE(waitUntil([&] { return first->has_value() && second->has_value(); }, 60s));
    ASSERT_TRUE(first->value());
    EXPECT_EQ(first->value(), second->value());
    EXPECT_EQ(first->value()->yourTurn, QString("Merge it?"));
    EXPECT_EQ(answerReads(), 1);
    EXPECT_EQ(server.chats().size(), 1);
    // The prompt opens with the screen text taken from the daemon, which shows the read answer was
    // what the model saw.
    EXPECT_TRUE(server.prompt(0).startsWith("The agent's answer:\n\nAll 12 tests pass.\n\n"));

    const auto stored = entry(session);
    ASSERT_TRUE(stored);
    // The entry's answer mirrors session.finishedAt, which agentSession leaves unset.
    EXPECT_EQ(stored->answer, std::nullopt) << "a session that never finished has no answer";
    EXPECT_EQ(stored->phase.kind, Kind::Done);
    EXPECT_TRUE(stored->phase.fromScreen) << "the daemon read it off the screen";

    EXPECT_EQ(summarize(session), first->value());
    EXPECT_EQ(answerReads(), 1) << "the stored summary, without asking the daemon";
    EXPECT_EQ(server.chats().size(), 1);
}

TEST_F(SummaryStoreTest, ANewerAnswerAFailureAndAgainEachStartNewWork) {
    SessionInfo session = agentSession(QStringLiteral("Done."));
    // The default reply serves every model call that no enqueued reply covers, so only the failing
    // step needs its own.
    server.setDefaultReply(ScriptedModelServer::answer(kSummary));
    ASSERT_TRUE(summarize(session));

    struct Step {
        const char* name;
        std::optional<quint64> finishedAt;
        bool again;
        std::optional<ScriptedModelServer::Reply> reply;  // queued before the step
        bool summarized;
        bool readsAnswer;
    };
    // Traced: finishedAt 40 differs from the unset stored answer, so it reads; 40 again reuses;
    // the queued 500 fails after a read; the same 50 after a failure reads again because a failed
    // entry is not reused; again forces a read although 50 is stored as Done.
    const Step steps[] = {
        {"the agent finished again", 40, false, {}, true, true},
        {"the same answer once more", 40, false, {}, true, false},
        {"a failure", 50, false, ScriptedModelServer::error(500, "out of memory"), false, true},
        {"after a failure", 50, false, {}, true, true},
        {"again, although it is stored", 50, true, {}, true, true},
    };
    // A baseline after the first summarize, so each step adds only its own expected read.
    qsizetype reads = answerReads();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Only finishedAt changes between steps; it is what the store compares with the entry's
        // answer.
        session.finishedAt = step.finishedAt;
        if (step.reply)
            server.enqueue(*step.reply);
        EXPECT_EQ(summarize(session, step.again).has_value(), step.summarized);
        reads += step.readsAnswer ? 1 : 0;
        EXPECT_EQ(answerReads(), reads);
        const auto stored = entry(session);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->answer, step.finishedAt);
        EXPECT_EQ(stored->phase.kind, step.summarized ? Kind::Done : Kind::Failed);
        if (!step.summarized) {
            EXPECT_EQ(stored->phase.message,
                      "The local model server answered with an error: out of memory");
        }
    }
}

TEST_F(SummaryStoreTest, AgainWhileLoadingCancelsTheOldWorkWhichNeverUntracksTheNewOne) {
    const SessionInfo session = agentSession(QStringLiteral("Refactored the parser."));
    // The 500ms delay keeps the renewed work's model call in flight long enough for the joining
    // caller to find it still loading.
    server.setDefaultReply(
        ScriptedModelServer::Reply{200, ScriptedModelServer::answer(kSummary).body, 500ms});
    // Both start before the daemon answered the first: the old work's reply comes in late.
    auto old = start(session);
    auto renewed = start(session, true);
    // The old holder gets nullopt once the again-request replaces its work.
    ASSERT_TRUE(waitUntil([&] { return old->has_value(); }));
    EXPECT_FALSE(old->value()) << "cancelled work gives none";
    // Waiting for both reads means the old work's late read has come back before the joining
    // caller starts. If that late read untracked the newer work, the join below would start a
    // third read, which the count of 2 at the end would catch.
    ASSERT_TRUE(waitUntil([&] { return answerReads() == 2; }));
    // The newer work is still the tracked one: a caller joins it instead of starting a third.
    auto joined = start(session);
    ASSERT_TRUE(waitUntil([&] { return renewed->has_value() && joined->has_value(); }, 60s));
    EXPECT_TRUE(renewed->value());
    EXPECT_EQ(renewed->value(), joined->value());
    EXPECT_EQ(answerReads(), 2);
    EXPECT_EQ(server.chats().size(), 1) << "the cancelled work never reached the model";
    EXPECT_EQ(entry(session)->phase.kind, Kind::Done);
}

TEST_F(SummaryStoreTest, EveryRequestEndsAndTheEntryNamesWhy) {
    // An empty screen gives nothing to summarize, so the request fails before any model call.
    const SessionInfo blank = agentSession(QString());
    EXPECT_FALSE(summarize(blank));
    EXPECT_EQ(entry(blank)->phase,
              SummaryStore::Phase::failed("There is no answer to summarize yet."));
    EXPECT_EQ(server.chats().size(), 0) << "nothing to ask the model about";

    // A model that never answers: the call's time-out ends the work as failed.
    const SessionInfo session = agentSession(QStringLiteral("Working on it."));
    // A short timeout so the hanging reply below ends the call in 1 second. The new config is
    // applied to the live model, and availability is awaited again after the change.
    modelConfig.callTimeout = 1s;
    // The cast holds because SetUp's factory always makes a LocalModelServer.
    static_cast<LocalModelServer&>(model()).setConfig(modelConfig);
    ASSERT_TRUE(waitUntil(
        [&] { return model().availability() == LanguageModel::Availability::Available; }));
    // The server keeps this call open without answering, so only the 1s callTimeout can end it.
    server.enqueue(ScriptedModelServer::Reply{200, "", 0ms, true});
    EXPECT_FALSE(summarize(session));
    EXPECT_EQ(entry(session)->phase,
              SummaryStore::Phase::failed("The local model didn't answer within 1 seconds."));

    // A host that is not connected.
    h.local()->disconnectFromDaemon();
    // Waits until the host reports it has no connection, so the next request meets a disconnected
    // host.
    ASSERT_TRUE(waitUntil([&] { return !h.local()->requireConnection(); }));
    EXPECT_FALSE(summarize(session));
    EXPECT_EQ(entry(session)->phase,
              SummaryStore::Phase::failed("Not connected to " + h.local()->host().name + "."));
}

TEST_F(SummaryStoreTest, WithTheModelUnavailableNothingIsStartedOrStored) {
    const SessionInfo session = agentSession(QStringLiteral("Done."));
    server.enqueue(ScriptedModelServer::answer(kSummary));
    const auto made = summarize(session);
    ASSERT_TRUE(made);

    // With no models listed, refreshAvailability re-queries the server and availability drops to
    // NoModel.
    server.setModels({});
    model().refreshAvailability();
    ASSERT_TRUE(
        waitUntil([&] { return model().availability() == LanguageModel::Availability::NoModel; }));
    // None of the three requests below may read an answer.
    const qsizetype reads = answerReads();
    EXPECT_EQ(summarize(session), made) << "a stored summary of the same answer is still given";
    // Again cannot reuse the stored summary and cannot start new work, so it gives none.
    EXPECT_FALSE(summarize(session, true));
    SessionInfo newer = session;
    newer.finishedAt = 99;
    // A newer answer needs new work, which an unavailable model refuses.
    EXPECT_FALSE(summarize(newer));
    EXPECT_EQ(answerReads(), reads);
    EXPECT_EQ(entry(session)->phase.kind, Kind::Done) << "the entry stays as it was";
    EXPECT_EQ(entry(session)->answer, std::nullopt);
}
