// The assessment strip of a file and the overview's card, shown offscreen over the app's own store
// and backend, with a scripted model server on loopback: what each state shows, what the buttons
// start, and that an unavailable model hides the strip and puts its reason in the card.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppModelTestSupport.hpp"
#include "ScriptedModelServer.hpp"
#include "Views/Assessments/AssessmentStrip.hpp"
#include "Views/Assessments/OverviewAssessment.hpp"
#include "Views/Assessments/RiskBadge.hpp"
#include "Views/Assessments/SymbolLabel.hpp"
#include "WidgetTestSupport.hpp"

using namespace apptest;
using Json = nlohmann::ordered_json;

namespace {

// The summary holds markup-like characters so the plain-text display can be checked. The second
// check is only a space.
const Json kFileAnswer{{"risk", "high"},
                       {"summary", "Drops the <b>retry</b> & its limit."},
                       {"risks", {"requests fail at once"}},
                       {"checks", {"run the network tests", " "}}};

// A file's input holds a path, a kind, 3 lines added and 9 removed, two empty lists and a one-hunk
// diff. The prompt begins "File: src/net.ts (Code, +3 −9)".
FileAssessmentInput fileInput() {
    return {QStringLiteral("src/net.ts"),
            QStringLiteral("Code"),
            3,
            9,
            {},
            {},
            QStringLiteral("@@ -1 +1 @@\n-retry(3)\n+call()\n")};
}

using widgettest::shownTexts;

// The shown child button with that accessible name, or null when none is shown; tests use null to
// tell that a button is gone.
QAbstractButton* button(const QWidget& widget, const QString& name) {
    return widgettest::shownNamed<QAbstractButton>(widget, name);
}

class AssessmentViewsTest : public ::testing::Test {
  protected:
    // Points the app's language model at the scripted server. The wait for Available means every
    // test starts with the assess buttons offered.
    void SetUp() override {
        h.languageModel = [this](AppSettings&) {
            return std::make_unique<LocalModelServer>(server.config());
        };
        h.build();
        ASSERT_TRUE(waitUntil([&] {
            return h.model().languageModel().availability() ==
                   LanguageModel::Availability::Available;
        }));
    }

    // Declared before the harness, so the server is destroyed after it and outlives every request
    // the app makes.
    ScriptedModelServer server;
    ModelHarness h;
};

}  // namespace

TEST_F(AssessmentViewsTest, AStripOffersAssessesOnceShowsTheResultAndAssessesAgain) {
    int inputs = 0;
    // The key has the form "file|path|content", and the factory counts how often the input is
    // built.
    AssessmentStrip strip(h.model(), "file|src/net.ts|aaaa", [&] {
        ++inputs;
        return fileInput();
    });
    strip.resize(600, 300);
    strip.show();
    EXPECT_TRUE(shownTexts(strip).contains("On this computer; nothing leaves it."));
    QAbstractButton* ask = button(strip, "Assess This Change");
    ASSERT_TRUE(ask);

    // The 300 ms delay keeps the request running long enough to see the progress state and to try
    // a second start during it.
    server.enqueue({200, ScriptedModelServer::answer(kFileAnswer).body, 300ms});
    ask->click();
    EXPECT_TRUE(shownTexts(strip).contains(QString::fromUtf8("Assessing\u2026")));
    EXPECT_FALSE(button(strip, "Assess This Change"));
    strip.start();  // a second start while the first runs is dropped
    ASSERT_TRUE(waitUntil([&] { return strip.findChild<RiskBadge*>() != nullptr; }));
    EXPECT_EQ(server.chats().size(), 1);
    // The factory ran for both starts, even though only one request reached the server.
    EXPECT_EQ(inputs, 2) << "the input is built at each start, from the page as it is";
    EXPECT_TRUE(
        server.prompt(0).startsWith(QString::fromUtf8("File: src/net.ts (Code, +3 \u22129)")));

    const QStringList texts = shownTexts(strip);
    EXPECT_EQ(strip.findChild<RiskBadge*>()->accessibleName(), "High risk");
    EXPECT_TRUE(texts.contains("Drops the <b>retry</b> & its limit."));
    // Every label is plain text, so markup in the model's summary is shown as typed.
    for (const QLabel* label : strip.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_TRUE(texts.contains("Could go wrong"));
    EXPECT_TRUE(texts.contains("requests fail at once"));
    EXPECT_TRUE(texts.contains("Check before keeping it"));
    EXPECT_TRUE(texts.contains("run the network tests"));
    // "Start with" belongs only to the overview card, never to a file's strip.
    EXPECT_FALSE(texts.contains("Start with"));
    EXPECT_TRUE(texts.contains("The local model can be wrong; the diff is what counts."));

    // Again: the progress, then only the new result.
    server.enqueue({200,
                    ScriptedModelServer::answer({{"risk", "low"},
                                                 {"summary", "Renames a variable."},
                                                 {"risks", Json::array()},
                                                 {"checks", Json::array()}})
                        .body,
                    300ms});
    QAbstractButton* again = button(strip, "Again");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toolTip(), "Assess again");
    again->click();
    // Starting again removes the old badge at once, before the new answer arrives.
    EXPECT_FALSE(strip.findChild<RiskBadge*>());
    ASSERT_TRUE(waitUntil([&] { return strip.findChild<RiskBadge*>() != nullptr; }));
    EXPECT_EQ(strip.findChild<RiskBadge*>()->level(), RiskLevel::Low);
    EXPECT_EQ(shownTexts(strip),
              (QStringList{"Renames a variable.",
                           "The local model can be wrong; the diff is what counts."}))
        << "no lists when they are empty";
}

TEST_F(AssessmentViewsTest, AFailureOffersTryAgainAndAChangedFileIsOfferedAnew) {
    AssessmentStrip strip(h.model(), "file|a|1", fileInput);
    strip.show();
    // Two errors are queued and the shown message is the second one's, so one click uses both
    // replies before the strip reports failure.
    server.enqueue(ScriptedModelServer::error(500, "first"));
    server.enqueue(ScriptedModelServer::error(500, "second"));
    button(strip, "Assess This Change")->click();
    QAbstractButton* retry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (retry = button(strip, "Try Again")) != nullptr; }));
    EXPECT_TRUE(
        shownTexts(strip).contains("The local model server answered with an error: second"));
    // The failure is also recorded in the app's assessment store under the strip's key.
    EXPECT_EQ(h.model().assessments().phase("file|a|1")->kind,
              AssessmentStore::Phase::Kind::Failed);

    server.enqueue(ScriptedModelServer::answer(kFileAnswer));
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return strip.findChild<RiskBadge*>() != nullptr; }));

    // The agent changed the file: a new key, offered anew; back to the old content, the old result.
    strip.setKey("file|a|2", fileInput);
    EXPECT_TRUE(button(strip, "Assess This Change"));
    strip.setKey("file|a|1", fileInput);
    EXPECT_TRUE(strip.findChild<RiskBadge*>());
}

TEST_F(AssessmentViewsTest, TheOverviewListsWhereToStartAndNeverWhatToCheck) {
    OverviewAssessment card(h.model(), "overview|ab", [] {
        OverviewAssessmentInput input;
        input.files = {{"a.c", "Code", 1, 0, {}}, {"b.c", "Tests", 2, 0, {"no tests"}}};
        return input;
    });
    card.show();
    // startWith names one listed file and one unknown path; only the listed file is shown.
    server.enqueue(ScriptedModelServer::answer({{"risk", "medium"},
                                                {"summary", "Adds caching."},
                                                {"risks", {"stale reads"}},
                                                {"startWith", {"b.c", "elsewhere.c"}}}));
    ASSERT_TRUE(button(card, "Assess All Changes"));
    button(card, "Assess All Changes")->click();
    ASSERT_TRUE(waitUntil([&] { return card.findChild<RiskBadge*>() != nullptr; }));
    EXPECT_TRUE(
        server.prompt(0).contains(QString::fromUtf8("- b.c (Tests, +2 \u22120) \u2014 no tests")));
    const QStringList texts = shownTexts(card);
    EXPECT_TRUE(texts.contains("Start with"));
    EXPECT_FALSE(texts.contains("Check before keeping it"));
    EXPECT_FALSE(texts.contains("elsewhere.c"));
    // The start-with entries carry an arrow symbol.
    for (const SymbolLabel* entry : card.findChildren<SymbolLabel*>())
        if (entry->text() == "b.c") {
            EXPECT_EQ(entry->symbol(), "arrow.right.circle");
        }
}

// The paths to start with are the files' own, shown as the file list shows them: an override
// cannot turn the name around, tag characters do not vanish; and so is the model's own text.
TEST_F(AssessmentViewsTest, WhereToStartAndTheModelsTextShowHiddenCharactersAsMarks) {
    // The path contains two tag characters between "a" and ".c".
    const QString tagged = QString::fromUcs4(U"a\U000E0068\U000E0069.c");
    OverviewAssessment card(h.model(), "overview|marks", [tagged] {
        OverviewAssessmentInput input;
        // The first path holds a right-to-left override character, which could make the name read
        // backwards.
        input.files = {{"rtl\u202Etxt.exe", "Code", 1, 0, {}}, {tagged, "Code", 1, 0, {}}};
        return input;
    });
    card.show();
    server.enqueue(
        ScriptedModelServer::answer({{"risk", "low"},
                                     {"summary", "Renames \u202Egnp.exe"},
                                     {"risks", Json::array()},
                                     {"startWith", {"rtl\u202Etxt.exe", tagged.toStdString()}}}));
    button(card, "Assess All Changes")->click();
    ASSERT_TRUE(waitUntil([&] { return card.findChild<RiskBadge*>() != nullptr; }));
    const QStringList texts = shownTexts(card);
    EXPECT_TRUE(texts.contains("Start with"));
    // Each hidden character is shown as a named mark, in the paths and in the summary alike.
    EXPECT_TRUE(texts.contains("rtl‹RLO›txt.exe")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("a‹TAG h›‹TAG i›.c")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Renames ‹RLO›gnp.exe")) << texts.join(" | ").toStdString();
}

TEST_F(AssessmentViewsTest, WithoutAModelTheStripIsGoneAndTheCardShowsWhy) {
    AssessmentStrip strip(h.model(), "file|x|1", fileInput);
    OverviewAssessment card(h.model(), "overview|x", [] { return OverviewAssessmentInput{}; });
    strip.show();
    card.show();
    // While a model is available, the strip takes up height.
    ASSERT_GT(strip.sizeHint().height(), 0);

    // With no models listed, a refresh turns availability to NoModel.
    server.setModels({});
    h.model().languageModel().refreshAvailability();
    ASSERT_TRUE(waitUntil([&] {
        return h.model().languageModel().availability() == LanguageModel::Availability::NoModel;
    }));
    // The strip collapses to zero height, hiding both its card and its divider.
    EXPECT_EQ(strip.sizeHint().height(), 0) << "no card and no divider";
    EXPECT_FALSE(button(strip, "Assess This Change"));
    const QString reason =
        "The local model server has no model to use. Install one, or check the "
        "model's name in the settings.";
    EXPECT_EQ(shownTexts(card), QStringList{reason});
    EXPECT_FALSE(button(card, "Assess All Changes"));

    // The server gets a model: both offer again.
    server.setModels({"qwen"});
    h.model().languageModel().refreshAvailability();
    ASSERT_TRUE(waitUntil([&] { return button(strip, "Assess This Change") != nullptr; }));
    EXPECT_TRUE(button(card, "Assess All Changes"));
}

// A file page of a small Changes window (640 by 400) leaves the strip less height than a long
// result needs above the diff: the result scrolls inside the strip, the diff keeps its place on
// the page, and the result's headings and entries never draw over one another.
TEST_F(AssessmentViewsTest, ALongResultScrollsInsideAShortStripWithoutOverlapping) {
    // Three risks, two checks and a long summary: more height than a 260-pixel page leaves above
    // the diff.
    const Json answer{{"risk", "medium"},
                      {"summary",
                       "Moves the retry into the client and drops its limit, so a "
                       "server that is down is asked again without end."},
                      {"risks",
                       {"requests to a server that is down are retried without end",
                        "the client's timeout no longer covers the retries",
                        "callers that counted on the limit wait forever"}},
                      {"checks",
                       {"run the network tests with the server stopped",
                        "check the retry count in the client's log"}},
                      {"startWith", {"src/net.ts"}}};
    // The page of a window, which gives it its height whatever its parts would ask for.
    QWidget window;
    auto* page = new QWidget(&window);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The strip takes its natural share of the column, while the diff below gets the stretch and
    // at least 120 pixels.
    auto* strip = new AssessmentStrip(h.model(), "file|src/net.ts|long", fileInput, page);
    column->addWidget(strip);
    auto* diff = new QWidget(page);  // the patch below, which keeps a few lines at least
    diff->setMinimumHeight(120);
    column->addWidget(diff, 1);
    window.resize(460, 260);
    // The page's height is fixed at 260, whatever its children would ask for.
    page->setGeometry(0, 0, 460, 260);
    window.show();
    // No delay this time; only the final layout is under test.
    server.enqueue({200, ScriptedModelServer::answer(answer).body, 0ms});
    strip->start();
    ASSERT_TRUE(waitUntil([&] { return strip->findChild<RiskBadge*>() != nullptr; }));
    // Lets the layout settle after the result replaces the button, before geometry is read.
    QApplication::processEvents();
    ASSERT_EQ(page->height(), 260);
    EXPECT_LE(strip->geometry().bottom(), diff->geometry().top()) << "the strip keeps above";
    EXPECT_LT(diff->geometry().bottom(), page->height()) << "the diff keeps its lines on the page";
    QList<std::pair<QString, QRect>> drawn;
    for (QLabel* label : strip->findChildren<QLabel*>())
        if (label->isVisibleTo(strip) && !label->text().isEmpty()) {
            drawn.append({label->text(), QRect(label->mapTo(strip, QPoint(0, 0)), label->size())});
            // A word-wrapped label must be at least as tall as its text needs at its width;
            // otherwise lines are cut off.
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height())
                    << label->text().toStdString() << " is cut";
            }
        }
    // At least eight labels are drawn, and no two of their rectangles may overlap.
    ASSERT_GE(drawn.size(), 8);
    for (qsizetype i = 0; i < drawn.size(); ++i)
        for (qsizetype j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i].second.intersects(drawn[j].second))
                << drawn[i].first.toStdString() << " and " << drawn[j].first.toStdString();
}
