// What a model server sends is bounded before anything lays it out: every text of a summary or an
// assessment is cut to the length its schema gives (a headline to one line), far longer ones are
// refused, a time-out is not asked again, and an address being typed is asked about once.
#include <gtest/gtest.h>

#include <QTest>

#include "EventLoopProbe.hpp"
#include "LinkTestSupport.hpp"
#include "Model/Assessments/ChangeAssessor.hpp"
#include "Model/Assessments/Summarizer.hpp"
#include "Platform/LocalModelServer.hpp"
#include "ScriptedModelServer.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Kind = LanguageModel::FailureKind;

namespace {

// Repeats "word " until the text is at least `bytes` long, so it can run up to four bytes over:
// words(7) gives "word word ", ten bytes, while words(300) is exactly sixty words.
std::string words(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += "word ";
    return text;
}

// Starts a summary and runs the event loop until the callback fills `outcome`, holding the
// returned `call` for the whole wait. If no answer comes within 60 seconds, the test fails and a
// Failure of kind Other is returned, so callers still get an Outcome.
Summarizer::Outcome summarize(LocalModelServer& model, const QString& text) {
    std::optional<Summarizer::Outcome> outcome;
    auto call = Summarizer::summarize(model, text, [&](Summarizer::Outcome o) { outcome = o; });
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60s));
    return outcome.value_or(LanguageModel::Failure{Kind::Other, QStringLiteral("no answer")});
}

ChangeAssessor::Outcome assess(LocalModelServer& model) {
    // A small fixed input: one modified file with a one-line hunk and two list fields left empty.
    FileAssessmentInput input{
        QStringLiteral("src/login.cpp"),        QStringLiteral("modified"), 3, 1, {}, {},
        QStringLiteral("@@ -1 +1 @@\n-a\n+b\n")};
    std::optional<ChangeAssessor::Outcome> outcome;
    auto call =
        ChangeAssessor::assess(model, input, [&](ChangeAssessor::Outcome o) { outcome = o; });
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60s));
    return outcome.value_or(LanguageModel::Failure{Kind::Other, QStringLiteral("no answer")});
}

}  // namespace

// Refused rows must give a Failure whose message stays under 200 characters, so none of the huge
// text is echoed back; accepted rows must come back cut. A headline of two lines is accepted and
// cut to one, while words(2000) on one line is refused. Six long points are cut to at most four,
// while a hundred short ones are refused.
TEST(ModelReplyBounds, SummaryTextsAreCutToTheirBoundsAndFarLongerOnesRefused) {
    const std::string line = words(300);
    const struct {
        const char* name;
        Json answer;
        bool refused;
    } rows[] = {
        {"a headline of 5 MB of words, over an answer's size",
         {{"headline", words(5'000'000)}, {"points", {"a"}}, {"yourTurn", ""}},
         true},
        {"a headline of 600 KB of words",
         {{"headline", words(600'000)}, {"points", {"a"}}, {"yourTurn", ""}},
         true},
        {"a headline of two long lines",
         {{"headline", line + "\nsecond line"}, {"points", {"a"}}, {"yourTurn", ""}},
         false},
        {"a headline far over on one line",
         {{"headline", words(2000)}, {"points", {"a"}}, {"yourTurn", ""}},
         true},
        {"six long points",
         {{"headline", "Done"},
          {"points", Json::array({line, line, line, line, line, line})},
          {"yourTurn", ""}},
         false},
        {"a hundred points",
         {{"headline", "Done"},
          {"points", Json(std::vector<std::string>(100, "p"))},
          {"yourTurn", ""}},
         true},
        {"a long question",
         {{"headline", "Done"}, {"points", {"a"}}, {"yourTurn", words(1000)}},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh server and model for every row, so no queued answer or state carries into the
        // next one.
        ScriptedModelServer server;
        server.enqueue(ScriptedModelServer::answer(row.answer));
        LocalModelServer model(server.config());
        const Summarizer::Outcome outcome = summarize(model, QStringLiteral("The agent's answer."));
        if (row.refused) {
            const auto* failure = std::get_if<LanguageModel::Failure>(&outcome);
            ASSERT_TRUE(failure);
            EXPECT_LT(failure->message.size(), 200) << failure->message.left(300).toStdString();
            continue;
        }
        const auto* summary = std::get_if<AnswerSummary>(&outcome);
        ASSERT_TRUE(summary);
        EXPECT_LE(summary->headline.size(), Summarizer::kHeadlineLength);
        EXPECT_FALSE(summary->headline.contains(QLatin1Char('\n')));
        EXPECT_LE(summary->points.size(), 4);
        for (const QString& point : summary->points)
            EXPECT_LE(point.size(), Summarizer::kPointLength);
        // A missing question counts as empty, so its size is zero.
        EXPECT_LE(summary->yourTurn.value_or(QString()).size(), Summarizer::kQuestionLength);
    }
}

// The first row's five risks must be cut to at most three, with every text cut to its length. A 2
// MB summary or a 1 MB risk value is refused, with a short message.
TEST(ModelReplyBounds, AssessmentTextsAreCutAndAWrongValueIsQuotedShort) {
    const std::string long_ = words(500);
    const struct {
        const char* name;
        Json answer;
        bool refused;
    } rows[] = {
        {"long risks and checks",
         {{"risk", "high"},
          {"summary", long_},
          {"risks", Json::array({long_, long_, long_, long_, long_})},
          {"checks", {long_}}},
         false},
        {"a summary of 2 MB",
         {{"risk", "low"},
          {"summary", words(2'000'000)},
          {"risks", Json::array()},
          {"checks", Json::array()}},
         true},
        {"a risk of 1 MB",
         {{"risk", words(1'000'000)},
          {"summary", "s"},
          {"risks", Json::array()},
          {"checks", Json::array()}},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedModelServer server;
        // Both tries of a file get the same answer.
        server.setDefaultReply(ScriptedModelServer::answer(row.answer));
        LocalModelServer model(server.config());
        const ChangeAssessor::Outcome outcome = assess(model);
        if (row.refused) {
            const auto* failure = std::get_if<LanguageModel::Failure>(&outcome);
            ASSERT_TRUE(failure);
            EXPECT_LT(failure->message.size(), 200) << failure->message.left(300).toStdString();
            continue;
        }
        const auto* assessment = std::get_if<ChangeAssessment>(&outcome);
        ASSERT_TRUE(assessment);
        EXPECT_LE(assessment->summary.size(), ChangeAssessor::kSummaryLength);
        EXPECT_LE(assessment->risks.size(), 3);
        // The same bound holds for both lists, so the loop walks them through pointers.
        for (const QStringList* list : {&assessment->risks, &assessment->checks})
            for (const QString& text : *list)
                EXPECT_LE(text.size(), ChangeAssessor::kPointLength);
    }
}

// A reply of a megabyte, just under what is read at all, held the GUI thread for a tenth of a
// second while it was parsed: it is read and checked off that thread, whatever it holds.
TEST(ModelReplyBounds, AMegabyteReplyLeavesTheEventLoopAnswering) {
    // Each answer is large in a different way: one long string, many small strings, nested arrays,
    // or numbers where strings are expected.
    const struct {
        const char* name;
        Json answer;
    } rows[] = {
        {"one long headline", {{"headline", words(900'000)}, {"points", {"a"}}, {"yourTurn", ""}}},
        {"a hundred thousand points",
         {{"headline", "Done"},
          {"points", Json(std::vector<std::string>(100'000, "p"))},
          {"yourTurn", ""}}},
        {"points of nested lists",
         {{"headline", "Done"},
          {"points", Json(std::vector<Json>(95'000, Json::array({Json::array({1, 2}), 3})))},
          {"yourTurn", ""}}},
        {"points of numbers",
         {{"headline", "Done"},
          {"points", Json(std::vector<double>(240'000, 0.5))},
          {"yourTurn", ""}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedModelServer server;
        server.enqueue(ScriptedModelServer::answer(row.answer));
        LocalModelServer model(server.config());
        // The probe starts only after the model is available, so the exchange at start-up is not
        // measured.
        ASSERT_TRUE(waitUntil(
            [&] { return model.availability() == LanguageModel::Availability::Available; }, 30s));
        // Two readings are taken below: ticks() to know the loop turned once more after the
        // answer, and longestStall() to bound any gap at 100 ms.
        EventLoopProbe probe;
        const Summarizer::Outcome outcome = summarize(model, QStringLiteral("The agent's answer."));
        // One more tick, so that a stall just before the answer counts too.
        const int ticks = probe.ticks();
        ASSERT_TRUE(waitUntil([&] { return probe.ticks() > ticks; }, 30s));
        EXPECT_LT(probe.longestStall(), 100ms)
            << "the event loop stalled " << probe.longestStall().count() << " ms";
        // Read whole (a reply over the size read is cut off as too large, another kind).
        const auto* failure = std::get_if<LanguageModel::Failure>(&outcome);
        // A summary or a NotOfSchema failure both show the reply was read in full and checked; any
        // other kind fails the row.
        EXPECT_TRUE(!failure || failure->kind == Kind::NotOfSchema)
            << failure->message.toStdString();
    }
}

// Every chat hangs and each call times out after 2 seconds. One recorded chat shows that no second
// try followed the TimedOut failure, though a file's assessment otherwise gets two tries, as the
// default reply above allows.
TEST(ModelReplyBounds, AFileAssessmentThatTimesOutIsNotAskedAgain) {
    ScriptedModelServer server;
    ScriptedModelServer::Reply hang;
    hang.hang = true;
    server.setDefaultReply(hang);
    LocalModelServer::Config config = server.config();
    config.callTimeout = 2s;
    LocalModelServer model(config);
    const ChangeAssessor::Outcome outcome = assess(model);
    const auto* failure = std::get_if<LanguageModel::Failure>(&outcome);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, Kind::TimedOut);
    EXPECT_EQ(server.chats().size(), 1);
}

// The model name is set one letter more at a time: fourteen settings 30 ms apart, about 420 ms in
// all, well inside the 5-second settle delay. Only one model-list request may follow, once the
// setting rests.
TEST(ModelReplyBounds, ASettingBeingTypedIsAskedAboutOnceItRests) {
    ScriptedModelServer server;
    LocalModelServer::Config config = server.config();
    // Far longer than the pauses between keystrokes, even on a busy machine.
    config.settleDelay = 5s;
    LocalModelServer model(config);
    ASSERT_TRUE(waitUntil(
        [&] { return model.availability() == LanguageModel::Availability::Available; }, 30s));
    // Counted after the first availability, so the request made at start-up is left out.
    const qsizetype before = server.modelListRequests();
    // The model's name as it is typed, a keystroke every 30 ms.
    const QString typed = QStringLiteral("scripted-model");
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        config.modelName = typed.left(length);
        model.setConfig(config);
        QTest::qWait(30);
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return server.modelListRequests() > before &&
                   model.availability() == LanguageModel::Availability::Available;
        },
        30s));
    // Exactly one more request, not one per keystroke.
    EXPECT_EQ(server.modelListRequests(), before + 1);
}
