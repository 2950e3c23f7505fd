// The answer summarizer: the window of the answer it reads, the clean-up of the model's answer,
// the retry after a context overflow against a scripted model server, and the sentences of the
// model's availability.
#include <gtest/gtest.h>

#include "LinkTestSupport.hpp"
#include "Model/Assessments/Summarizer.hpp"
#include "Platform/NoLanguageModel.hpp"
#include "ScriptedModelServer.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;
using namespace std::string_literals;
using Json = nlohmann::ordered_json;
using Kind = LanguageModel::FailureKind;

namespace {

// Waits up to 60 s for the asynchronous callback. When none arrives, the expectation fails and an
// `Other` failure is returned, so later checks fail instead of reading an empty optional.
Summarizer::Outcome summarize(LanguageModel& model, const QString& text) {
    std::optional<Summarizer::Outcome> outcome;
    Summarizer::summarize(model, text, [&](Summarizer::Outcome o) { outcome = std::move(o); });
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60s));
    return outcome.value_or(LanguageModel::Failure{Kind::Other, QStringLiteral("no outcome")});
}

// A well-formed answer with an empty `yourTurn`, which is what the scripted server replies when a
// test needs a success.
const Json kAnswer{{"headline", "Fixed the flaky login test"},
                   {"points", {"tests/login.spec.ts waits for the redirect"}},
                   {"yourTurn", ""}};

}  // namespace

TEST(SummarizerWindow, ALongAnswerKeepsItsEndAfterAnEllipsis) {
    // Three people joined by zero-width joiners form one user-perceived character.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString ellipsis = QString(QChar(0x2026));
    struct Case {
        const char* name;
        QString text;
        int keeping;
        QString window;
    };
    // The window keeps the last `keeping` user-perceived characters and puts an ellipsis before
    // them only when something was cut. For example, "ab" plus two families with `keeping` 2 drops
    // "ab" and keeps both families whole. Likewise "e" with its combining accent counts as one
    // character.
    const Case cases[] = {
        {"exactly the window is sent whole", QString(6000, 'a'), 6000, QString(6000, 'a')},
        {"one more drops the first character", "b" + QString(6000, 'a'), 6000,
         ellipsis + QString(6000, 'a')},
        {"the retry's window", QString(100, 'x') + QString(2500, 'y'), 2500,
         ellipsis + QString(2500, 'y')},
        {"a joined emoji counts once and is never split", "ab" + family.repeated(2), 2,
         ellipsis + family.repeated(2)},
        {"a letter with a combining accent stays whole", QString::fromUtf8("xe\u0301"), 1,
         ellipsis + QString::fromUtf8("e\u0301")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Summarizer::window(c.text, c.keeping), c.window);
    }
    // The prompt is a fixed heading, a blank line, and the window of the answer.
    EXPECT_EQ(Summarizer::prompt("Done.", 6000), "The agent's answer:\n\nDone.");
}

TEST(SummarizerAnswer, TextsAreTrimmedBlankPointsDroppedAndAnEmptyQuestionIsNone) {
    struct Case {
        const char* name;
        Json answer;
        AnswerSummary expected;
    };
    // Each case gives the model's JSON answer and the summary `fromAnswer` must make of it. A
    // blank or lone-dash question becomes no question, while an empty headline survives.
    const Case cases[] = {
        {"everything trimmed",
         {{"headline", "  Ran the tests \n"},
          {"points", {" 12 passed ", "\n"}},
          {"yourTurn", " Merge it? "}},
         {"Ran the tests", {"12 passed"}, QString("Merge it?")}},
        {"an empty question",
         {{"headline", "x"}, {"points", {"a"}}, {"yourTurn", ""}},
         {"x", {"a"}, {}}},
        {"a blank question",
         {{"headline", "x"}, {"points", {"a"}}, {"yourTurn", "   "}},
         {"x", {"a"}, {}}},
        {"a dash for no question",
         {{"headline", "x"}, {"points", {"a"}}, {"yourTurn", " - "}},
         {"x", {"a"}, {}}},
        {"only blank points",
         {{"headline", "x"}, {"points", {" ", "\n\t"}}, {"yourTurn", ""}},
         {"x", {}, {}}},
        {"an empty headline is kept",
         {{"headline", ""}, {"points", {"a"}}, {"yourTurn", ""}},
         {"", {"a"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Summarizer::fromAnswer(c.answer), c.expected);
    }
}

// The model answers what it likes: an override would turn a file's name around, a NUL cut what a
// screen reader or a notification gets, tags carry a message no one sees. Each shows as its mark.
TEST(SummarizerAnswer, ControlsAndInvisibleCharactersOfTheAnswerShowAsMarks) {
    // The `s` suffix makes a std::string, so the embedded NUL stays in the point instead of ending
    // the text there.
    const Json answer{{"headline", "Renamed \u202Egnp.exe"},
                      {"points", {"before\0after"s, "tags\U000E0068\U000E0069"}},
                      {"yourTurn", "Keep\u200Dit?"}};
    EXPECT_EQ(Summarizer::fromAnswer(answer),
              (AnswerSummary{"Renamed ‹RLO›gnp.exe",
                             {"before‹NUL›after", "tags‹TAG h›‹TAG i›"},
                             QString("Keep‹ZWJ›it?")}));
}

TEST(SummarizerModel, OneRequestCarriesTheInstructionsTheWindowAndTheSchema) {
    ScriptedModelServer server;
    server.enqueue(ScriptedModelServer::answer(kAnswer));
    LocalModelServer model(server.config());
    const auto outcome = summarize(model, "  I fixed the test.\n");
    ASSERT_TRUE(std::holds_alternative<AnswerSummary>(outcome));
    EXPECT_EQ(std::get<AnswerSummary>(outcome).headline, "Fixed the flaky login test");

    ASSERT_EQ(server.chats().size(), 1);
    EXPECT_EQ(server.instructions(0), Summarizer::instructions());
    // The prompt holds the answer untrimmed, and "\n\n" follows it because more text comes after.
    EXPECT_TRUE(server.prompt(0).startsWith("The agent's answer:\n\n  I fixed the test.\n\n"))
        << "the answer as the daemon gave it";
    const Json body = server.chats()[0];
    EXPECT_EQ(body["max_tokens"], 300);
    // The request caps the reply at 300 tokens and the schema asks for one to four points.
    const Json points = body["response_format"]["json_schema"]["schema"]["properties"]["points"];
    EXPECT_EQ(points["minItems"], 1);
    EXPECT_EQ(points["maxItems"], 4);
}

TEST(SummarizerModel, OnlyAContextOverflowIsAskedAgainWithTheShorterWindow) {
    using S = ScriptedModelServer;
    struct Case {
        const char* name;
        std::vector<S::Reply> replies;
        qsizetype requests;
        std::optional<Kind> failure;
    };
    // Only a context overflow earns a second request, and only one. A second overflow is reported
    // as `ContextExceeded`, a malformed reply as `NotOfSchema`, and a server error as `Other`,
    // each after a single request.
    const Case cases[] = {
        {"an overflow, then a summary", {S::contextExceeded(), S::answer(kAnswer)}, 2, {}},
        {"two overflows", {S::contextExceeded(), S::contextExceeded()}, 2, Kind::ContextExceeded},
        {"a malformed answer is not repeated", {S::text("{\"headline\":")}, 1, Kind::NotOfSchema},
        {"a server error is not repeated", {S::error(500, "boom")}, 1, Kind::Other},
    };
    // The answer is 9500 characters. The first window of 6000 drops the first 3500, keeping an
    // ellipsis, 3500 'm' and 2500 't'. The retry's window of 2500 keeps an ellipsis and only the
    // 't's.
    const QString answer = QString(1000, 'h') + QString(6000, 'm') + QString(2500, 't');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModelServer server;
        for (const S::Reply& reply : c.replies)
            server.enqueue(reply);
        LocalModelServer model(server.config());
        const auto outcome = summarize(model, answer);
        ASSERT_EQ(server.chats().size(), c.requests);
        EXPECT_TRUE(
            server.prompt(0).contains(QChar(0x2026) + QString(3500, 'm') + QString(2500, 't')));
        // The second prompt exists only for the retry, and its window must start right after the
        // heading.
        if (c.requests == 2) {
            const QString retry = server.prompt(1);
            EXPECT_TRUE(retry.startsWith("The agent's answer:\n\n" + QString(QChar(0x2026)) +
                                         QString(2500, 't') + "\n\n"));
        }
        if (c.failure) {
            ASSERT_TRUE(std::holds_alternative<LanguageModel::Failure>(outcome));
            EXPECT_EQ(std::get<LanguageModel::Failure>(outcome).kind, *c.failure);
        } else {
            EXPECT_TRUE(std::holds_alternative<AnswerSummary>(outcome));
        }
    }
}

TEST(SummarizerAvailability, EachReasonHasItsSentenceAndTheNotesSayWhereTheModelRuns) {
    using A = LanguageModel::Availability;
    struct Case {
        A availability;
        std::optional<QString> reason;
    };
    const Case cases[] = {
        {A::Available, std::nullopt},
        {A::NoServer, "Start a local model server to get summaries."},
        {A::NoModel,
         "The local model server has no model to use. Install one, or check the "
         "model's name in the settings."},
        {A::NotReady, "The local model is still getting ready. Try again later."},
        {A::Other, "The local model isn't available right now."},
    };
    // An available model has no reason. Every other availability maps to one fixed sentence.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.availability));
        EXPECT_EQ(Summarizer::unavailableReason(NoLanguageModel(c.availability)), c.reason);
    }

    NoLanguageModel local;
    EXPECT_EQ(Summarizer::madeBy(local, false),
              "Summaries are made on this computer by your local model and can be wrong.");
    // With `true`, the note first says the summary came from the text on screen.
    EXPECT_EQ(Summarizer::madeBy(local, true),
              "From the text on screen. Summaries are made on this computer by your local model "
              "and can be wrong.");
    // Not allowed to leave this computer, so the test reaches nothing; it still names its host.
    LocalModelServer::Config elsewhere;
    // The note names only the URL's host, "gpu.lan", not its port or path.
    elsewhere.address = QUrl("http://gpu.lan:11434/v1");
    const LocalModelServer remote(elsewhere);
    EXPECT_EQ(Summarizer::madeBy(remote, false),
              "Summaries are made by the model server at gpu.lan and can be wrong.");
}
