// The icon suggester against a scripted language model: what it asks (instructions, schemas,
// temperatures), how it turns keywords into catalogue candidates and the model's picks into
// suggestions, how it reads product names, and that closing its context cancels the request.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "LinkTestSupport.hpp"
#include "Model/Icons/IconSuggester.hpp"
#include "Model/Icons/ProjectDescription.hpp"
#include "Model/Icons/SymbolCatalog.hpp"
#include "ScriptedLanguageModel.hpp"

using linktest::waitUntil;
using nlohmann::ordered_json;

namespace {

// A catalogue of the given names, without keywords: only their parts match.
SymbolCatalog catalogOf(const QStringList& names) {
    // Each name gets an empty keyword list, so only the name itself can match a keyword.
    QJsonObject symbols;
    for (const QString& name : names)
        symbols.insert(name, QJsonObject{{"keywords", QJsonArray()}});
    return SymbolCatalog::fromJson(QJsonDocument(QJsonObject{{"symbols", symbols}}).toJson());
}

ordered_json keywords(std::vector<std::string> topics, std::vector<std::string> objects) {
    return {{"topics", topics}, {"objects", objects}};
}

struct Outcome {
    std::optional<QStringList> names;
    std::optional<QString> error;
};

// Runs the symbol suggestion to its end.
Outcome suggest(ScriptedLanguageModel& model, const SymbolCatalog& catalog, double temperature) {
    // The context lives for the whole call; waitUntil processes events until the callback has
    // stored an outcome.
    QObject context;
    std::optional<Outcome> outcome;
    IconSuggester::suggestWithModel(model, catalog, "Project folder: shop", temperature, &context,
                                    [&](Result<QStringList> result) {
                                        // A successful Result gives the names; a failed one gives
                                        // only its error message.
                                        outcome = result ? Outcome{*result, std::nullopt}
                                                         : Outcome{std::nullopt,
                                                                   result.error().message()};
                                    });
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    // After a timeout, which the EXPECT above has already reported, an empty Outcome is returned.
    return outcome.value_or(Outcome{});
}

QStringList enumOf(const LanguageModel::Request& request) {
    QStringList names;
    // Reads the candidate enum list from the choice request's schema, in order.
    for (const auto& name : request.schema["properties"]["symbols"]["items"]["enum"])
        names << QString::fromStdString(name.get<std::string>());
    return names;
}

}  // namespace

TEST(IconSuggesterTest, TheKeywordQuestionAsksForFiveTopicsAndSixObjects) {
    const LanguageModel::Request request = IconSuggester::keywordRequest("Project folder: x", 0.3);
    EXPECT_TRUE(request.instructions.startsWith("You describe software projects with English"));
    EXPECT_EQ(request.prompt, "Project folder: x");
    EXPECT_EQ(request.temperature, 0.3);
    EXPECT_EQ(request.maxTokens, 200);
    const ordered_json& properties = request.schema["properties"];
    // ordered_json keeps insertion order, so begin() is the first property in the schema.
    EXPECT_EQ(properties.begin().key(), "topics") << "the model writes the topics first";
    EXPECT_EQ(properties["topics"]["minItems"], 5);
    EXPECT_EQ(properties["topics"]["maxItems"], 5);
    EXPECT_EQ(properties["objects"]["minItems"], 6);
    EXPECT_EQ(properties["objects"]["maxItems"], 6);
    EXPECT_EQ(request.schema["required"], ordered_json({"topics", "objects"}));
}

TEST(IconSuggesterTest, KeywordsAreSplitCleanedAndTakenOnce) {
    // Multi-word entries are split and lower-cased, double spaces give no empty word, the repeated
    // "cart" appears once, and "app", "tool" and "FILE" are dropped while "x" is kept.
    EXPECT_EQ(
        IconSuggester::keywordWords(
            keywords({"Online Shop", "app", "cart", "payment", "x"},
                     {"cart", "credit  card", "bag", "tool", "box", "FILE"})),
        (QStringList{"online", "shop", "cart", "payment", "x", "credit", "card", "bag", "box"}));
    // An answer without topics or objects gives no words.
    EXPECT_TRUE(IconSuggester::keywordWords(ordered_json::object()).isEmpty());
}

TEST(IconSuggesterTest, FewerThanTwoCandidatesNeedNoSecondQuestion) {
    const SymbolCatalog catalog = catalogOf({"cart", "leaf", "hammer"});
    const struct {
        const char* rule;
        ordered_json answer;
        QStringList expected;
    } cases[] = {
        {"only stop words", keywords({"app", "tool", "system", "data", "code"}, {}), {}},
        {"one matching symbol", keywords({"cart", "shopping"}, {"wallet"}), {"cart"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ScriptedLanguageModel model;
        model.script(c.answer);
        EXPECT_EQ(suggest(model, catalog, 0.3).names, c.expected);
        // Only the keyword request was made; no choice request followed.
        EXPECT_EQ(model.requests.size(), 1u);
    }
}

TEST(IconSuggesterTest, TheModelPicksAmongTheRankedCandidates) {
    const SymbolCatalog catalog = catalogOf({"leaf", "hammer", "cart", "tree"});

    ScriptedLanguageModel few;
    few.script(keywords({"leaf", "hammer", "cart"}, {}));
    // The picks hammer, leaf, hammer become hammer, leaf, and the remaining candidate cart is
    // appended.
    few.script({{"symbols", {"hammer", "leaf", "hammer"}}});
    EXPECT_EQ(suggest(few, catalog, 1.0).names, (QStringList{"hammer", "leaf", "cart"}))
        << "a repeated pick counts once; the candidates fill the list";
    ASSERT_EQ(few.requests.size(), 2u);
    const LanguageModel::Request& choice = few.requests[1];
    EXPECT_EQ(enumOf(choice), (QStringList{"hammer", "leaf", "cart"})) << "best ranked first";
    // With three candidates, minItems is 3; with forty, it is 6 (see below).
    EXPECT_EQ(choice.schema["properties"]["symbols"]["minItems"], 3);
    EXPECT_EQ(choice.schema["properties"]["symbols"]["maxItems"], 8);
    EXPECT_TRUE(choice.prompt.endsWith("\n\nChoose the best icons, best first."));
    EXPECT_EQ(choice.temperature, 1.0);
    EXPECT_EQ(choice.maxTokens, 300);
}

TEST(IconSuggesterTest, EightPicksOfFortyAreFollowedByTheFourBestOthers) {
    QStringList candidates;
    for (int i = 0; i < 40; ++i)
        candidates << QStringLiteral("s%1").arg(i);
    const QStringList picks{"s39", "s5", "s7", "s1", "s20", "s30", "s31", "s32"};
    // The eight picks keep their order; then the first four candidates not picked follow (s0, s2,
    // s3, s4; s1 was picked), for 12 in all.
    EXPECT_EQ(
        IconSuggester::merged(picks, candidates),
        (QStringList{"s39", "s5", "s7", "s1", "s20", "s30", "s31", "s32", "s0", "s2", "s3", "s4"}));
    EXPECT_EQ(IconSuggester::merged({"gone", "s3"}, {"s1", "s3"}), (QStringList{"s3", "s1"}))
        << "a pick that is no candidate is dropped";
    // With 40 candidates, minItems is 6 and maxItems 8, whereas three candidates above gave a
    // minimum of 3.
    const LanguageModel::Request request = IconSuggester::choiceRequest("p", candidates, 0.3);
    EXPECT_EQ(request.schema["properties"]["symbols"]["minItems"], 6);
    EXPECT_EQ(request.schema["properties"]["symbols"]["maxItems"], 8);
}

TEST(IconSuggesterTest, ProductNamesAreTrimmedAndTakenOnceWhateverTheirCase) {
    ScriptedLanguageModel model;
    // " Qt\t", "qt" and "QT" collapse into the first trimmed spelling, "Qt"; empty and blank names
    // are dropped.
    model.script({{"names", {" Qt\t", "qt", "", "  ", "Wikidata", "QT"}}});
    QObject context;
    std::optional<QStringList> names;
    IconSuggester::products(model, ProjectDescription::remote("/srv/app", "app"), &context,
                            [&](Result<QStringList> result) { names = *result; });
    ASSERT_TRUE(waitUntil([&] { return names.has_value(); }));
    EXPECT_EQ(*names, (QStringList{"Qt", "Wikidata"}));
    const LanguageModel::Request& request = model.requests.at(0);
    // A remote description gives a prompt with only the folder name.
    EXPECT_EQ(request.prompt, "Project folder: app");
    EXPECT_EQ(request.temperature, 0.2);
    EXPECT_EQ(request.maxTokens, 150);
    EXPECT_EQ(request.schema["properties"]["names"]["minItems"], 1);
    EXPECT_EQ(request.schema["properties"]["names"]["maxItems"], 5);
}

TEST(IconSuggesterTest, FailuresReachTheCallerAsTheirMessage) {
    const SymbolCatalog catalog = catalogOf({"cart", "leaf", "hammer"});
    ScriptedLanguageModel failing;
    // The first request fails, so the keyword step reports the error.
    failing.fail("The model server stopped.");
    EXPECT_EQ(suggest(failing, catalog, 0.3).error, "The model server stopped.");

    ScriptedLanguageModel choiceFails;
    choiceFails.script(keywords({"cart", "leaf"}, {}));
    // The keyword answer succeeds and the choice request fails, so the whole suggestion fails.
    choiceFails.fail("Out of memory.");
    const Outcome outcome = suggest(choiceFails, catalog, 0.3);
    EXPECT_FALSE(outcome.names) << "the ranked candidates are not given instead";
    EXPECT_EQ(outcome.error, "Out of memory.");

    ScriptedLanguageModel odd;
    // "topics" as a string instead of an array counts as an error.
    odd.script({{"topics", "cart"}});
    EXPECT_TRUE(suggest(odd, catalog, 0.3).error);
}

TEST(IconSuggesterTest, DestroyingTheContextCancelsTheRequestAndDropsTheAnswer) {
    ScriptedLanguageModel model;
    bool called = false;
    {
        // The context is destroyed at the end of this scope, while the request is still
        // unanswered.
        QObject context;
        IconSuggester::products(model, ProjectDescription::remote("/a", "a"), &context,
                                [&](Result<QStringList>) { called = true; });
        ASSERT_EQ(model.requests.size(), 1u);
    }
    EXPECT_EQ(model.cancelled, 1);
    // Processing events lets any queued callback run, so `called` staying false shows the answer
    // was dropped.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(IconSuggesterTest, AvailabilityIsWordedForThisComputer) {
    // Available gives no reason; every other availability gives a sentence ending in a full stop.
    EXPECT_FALSE(IconSuggester::unavailableReason(LanguageModel::Availability::Available));
    for (const auto availability :
         {LanguageModel::Availability::NoServer, LanguageModel::Availability::NotReady,
          LanguageModel::Availability::Other}) {
        const std::optional<QString> reason = IconSuggester::unavailableReason(availability);
        ASSERT_TRUE(reason);
        EXPECT_FALSE(reason->contains("Apple")) << reason->toStdString();
        EXPECT_TRUE(reason->endsWith('.'));
    }
}
