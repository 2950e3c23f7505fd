// The summary panel, shown offscreen over a real daemon and a scripted model server: it asks for a
// summary by itself when shown for an idle agent, reuses the stored one, follows the agent's
// status and answers, and tells why there is none (shell, working, unavailable, failure).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "AppModelTestSupport.hpp"
#include "ScriptedModelServer.hpp"
#include "Views/Assessments/SummaryView.hpp"
#include "WidgetTestSupport.hpp"

using namespace apptest;
using Json = nlohmann::ordered_json;

namespace {

// The headline carries markup so the panel can be checked to show it literally instead of
// rendering it.
const Json kSummary{{"headline", "Upgraded <i>vite</i> to 5.2"},
                    {"points", {"npm test passes", "bundle 8% smaller"}},
                    {"yourTurn", "Commit the lockfile?"}};

using widgettest::shownTexts;

// Shorthand for the shared widget helper; callers treat nullptr as "not shown".
QWidget* named(const QWidget& widget, const QString& name) {
    return widgettest::shownNamed(widget, name);
}

class SummaryViewTest : public ::testing::Test {
  protected:
    // Unlike the store test, the factory reads server.config() directly when it is called.
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        h.recordRequests();
        h.languageModel = [this](AppSettings&) {
            return std::make_unique<LocalModelServer>(server.config());
        };
        h.build();
        ASSERT_TRUE(h.connectLocal());
        ASSERT_TRUE(waitUntil([&] {
            return h.model().languageModel().availability() ==
                   LanguageModel::Availability::Available;
        }));
    }

    // A session of an agent (a script named like one) whose screen shows `text`.
    SessionInfo agentSession(const QString& text) {
        auto session = h.createAgentShowing(QStringLiteral("claude"), text);
        if (!session) {
            ADD_FAILURE() << "no session showing " << text.toStdString();
            return {};
        }
        EXPECT_EQ(session->agent, QString("claude"));
        // Only this copy is marked Idle; the tests change status on it to steer the panel, which
        // asks for a summary only for an idle agent.
        session->status = SessionStatus::Idle;
        return *session;
    }

    // A shown 320-pixel panel; showing it is what lets the panel start its own request.
    std::unique_ptr<SummaryView> panel(const SessionInfo& session) {
        auto view = std::make_unique<SummaryView>(h.model(), *h.local(), session);
        view->resize(320, 600);
        view->show();
        return view;
    }
    qsizetype answerReads() { return h.requests({QStringLiteral("session.last_answer")}).size(); }

    ScriptedModelServer server;
    ModelHarness h;
};

}  // namespace

TEST_F(SummaryViewTest, AnIdleAgentGetsOneSummaryThatShowsAgainWithoutAskingAgain) {
    const SessionInfo session = agentSession(QStringLiteral("Upgraded vite."));
    // The 300ms delay keeps the summary loading long enough to see the loading label and the
    // disabled Again button.
    server.enqueue({200, ScriptedModelServer::answer(kSummary).body, 300ms});
    auto view = panel(session);
    EXPECT_TRUE(named(*view, QString::fromUtf8("Summarizing\u2026")));
    EXPECT_FALSE(view->againButton()->isEnabled()) << "disabled while summarizing";
    ASSERT_TRUE(waitUntil([&] { return named(*view, "Headline") != nullptr; }));
    EXPECT_TRUE(view->againButton()->isEnabled());

    const auto* headline = qobject_cast<QLabel*>(named(*view, "Headline"));
    EXPECT_EQ(headline->text(), "Upgraded <i>vite</i> to 5.2");
    // PlainText keeps "<i>" as literal characters, matching the text check above.
    EXPECT_EQ(headline->textFormat(), Qt::PlainText);
    const QStringList texts = shownTexts(*view);
    EXPECT_TRUE(texts.contains("npm test passes"));
    EXPECT_TRUE(texts.contains("bundle 8% smaller"));
    EXPECT_TRUE(texts.contains("Commit the lockfile?"));
    EXPECT_TRUE(named(*view, "Your Turn"));
    EXPECT_TRUE(
        texts.contains("From the text on screen. Summaries are made on this computer by "
                       "your local model and can be wrong."));
    // That note is for an agent working after its answer was summarized, which is not the case
    // here.
    EXPECT_FALSE(texts.contains("The agent is working again; this is about its previous answer."));
    EXPECT_EQ(answerReads(), 1);

    // Another panel for the session (switching away and back) shows the stored summary at once.
    view.reset();
    auto again = panel(session);
    // Checked before any waiting, so the stored summary must be shown as the panel is built.
    EXPECT_TRUE(named(*again, "Headline"));
    // The always-false predicate just runs the event loop for 300ms, giving any stray request time
    // to arrive before the counts are checked.
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(answerReads(), 1);
    EXPECT_EQ(server.chats().size(), 1);
}

TEST_F(SummaryViewTest, ThePanelFollowsTheAgentWorkingAndFinishingAgain) {
    SessionInfo session = agentSession(QStringLiteral("Step one done."));
    session.status = SessionStatus::Working;
    auto view = panel(session);
    // The second shown text is where the panel puts its reason sentence.
    EXPECT_EQ(shownTexts(*view).value(1),
              "The agent is still working. Its answer is summarized when it finishes.");
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(answerReads(), 0) << "no request while the agent works";

    server.enqueue(ScriptedModelServer::answer(
        {{"headline", "First"}, {"points", Json::array()}, {"yourTurn", "-"}}));
    session.status = SessionStatus::Idle;
    // Idle with a new finishedAt is a fresh answer, so setSession leads to a request.
    session.finishedAt = 100;
    view->setSession(session);
    ASSERT_TRUE(waitUntil([&] { return named(*view, "Headline") != nullptr; }));
    // A yourTurn of "-" gives no Your Turn section, and an empty points array gives no Point
    // widgets.
    EXPECT_FALSE(named(*view, "Your Turn")) << "no question";
    EXPECT_FALSE(named(*view, "Point")) << "no points";

    // Working again keeps the last summary on screen and adds the note checked below.
    session.status = SessionStatus::Working;
    view->setSession(session);
    EXPECT_TRUE(shownTexts(*view).contains(
        "The agent is working again; this is about its previous answer."));
    EXPECT_EQ(qobject_cast<QLabel*>(named(*view, "Headline"))->text(), "First");

    // A 300ms delay so the loading label can be checked right after setSession.
    server.enqueue(
        {200,
         ScriptedModelServer::answer({{"headline", "Second"}, {"points", {"x"}}, {"yourTurn", ""}})
             .body,
         300ms});
    session.status = SessionStatus::Idle;
    session.finishedAt = 200;
    view->setSession(session);
    EXPECT_TRUE(named(*view, QString::fromUtf8("Summarizing\u2026")));
    ASSERT_TRUE(waitUntil([&] {
        const auto* label = qobject_cast<QLabel*>(named(*view, "Headline"));
        return label && label->text() == "Second";
    }));

    // Summarize Again asks anew for the same answer.
    server.enqueue(ScriptedModelServer::error(500, "model crashed"));
    view->againButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return shownTexts(*view).contains(
            "The local model server answered with an error: "
            "model crashed");
    }));
    EXPECT_TRUE(view->againButton()->isEnabled()) << "a failure may be tried again";
    // Three reads: the answers finished at 100 and 200, then Summarize Again.
    EXPECT_EQ(answerReads(), 3);
}

TEST_F(SummaryViewTest, AShellAndAnUnavailableModelGetTheirSentenceAndNoButton) {
    // A plain shell session, not an agent, so the panel has nothing to summarize.
    auto shell = h.create(QStringLiteral("shell"), h.daemon.root());
    ASSERT_TRUE(shell);
    auto shellView = panel(*shell);
    EXPECT_EQ(shownTexts(*shellView).value(1),
              "Summaries are for agent sessions. A shell has no answer to summarize.");
    EXPECT_FALSE(shellView->againButton()->isEnabled());

    const SessionInfo agent = agentSession(QStringLiteral("Done."));
    // With no model, even the already open shell panel switches to the model's reason, as the
    // check on shellView shows.
    server.setModels({});
    h.model().languageModel().refreshAvailability();
    ASSERT_TRUE(waitUntil([&] {
        return h.model().languageModel().availability() == LanguageModel::Availability::NoModel;
    }));
    auto agentView = panel(agent);
    const QString reason =
        "The local model server has no model to use. Install one, or check the "
        "model's name in the settings.";
    EXPECT_EQ(shownTexts(*agentView).value(1), reason);
    EXPECT_EQ(shownTexts(*shellView).value(1), reason);
    EXPECT_FALSE(agentView->againButton()->isEnabled());
    waitUntil([] { return false; }, 300ms);
    // Neither panel may read an answer while the model is unavailable.
    EXPECT_EQ(answerReads(), 0);

    // The model comes: the shown panel makes the summary it could not make before.
    server.enqueue(ScriptedModelServer::answer(kSummary));
    // Availability comes back after the refresh, and the shown agent panel then requests the
    // summary itself.
    server.setModels({"qwen"});
    h.model().languageModel().refreshAvailability();
    EXPECT_TRUE(waitUntil([&] { return named(*agentView, "Headline") != nullptr; }));
}

// A model server that takes the connection and then fails is not a missing one: the panel says
// what it did, naming its address, and keeps Summarize Again, which works once the server does.
TEST_F(SummaryViewTest, AServerThatAnswersWronglyOrNotAtAllIsNamedAndSummarizeAgainStays) {
    using Reply = ScriptedModelServer::Reply;
    // A default Reply with only hang set: the server never answers.
    Reply silent;
    silent.hang = true;
    const std::pair<const char*, Reply> cases[] = {
        {"closes early", ScriptedModelServer::raw("HTTP/1.1 200 OK\r\nContent-Ty")},
        {"sends less than it announced",
         ScriptedModelServer::raw("HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n{\"da")},
        {"hangs up without a word", ScriptedModelServer::raw("")},
        {"answers garbage", ScriptedModelServer::raw("\x01\x02garbage\r\n\r\n")},
        {"never answers", silent},
    };
    // Each failure message must begin by naming the server and its address.
    const QString namesIt = "The local model server at " + server.address().toString() + " ";
    std::unique_ptr<SummaryView> view;
    // Each case makes the models query misbehave in its own way until availability turns Faulty. A
    // new session and panel per case means each panel starts under that fault; reassigning view
    // destroys the previous panel.
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server.setModelsReply(reply);
        h.model().languageModel().refreshAvailability();
        ASSERT_TRUE(waitUntil(
            [&] {
                return h.model().languageModel().availability() ==
                       LanguageModel::Availability::Faulty;
            },
            30s));
        const SessionInfo agent = agentSession(QStringLiteral("Done: %1.").arg(name));
        view = panel(agent);
        ASSERT_TRUE(waitUntil(
            [&] {
                // The address is shown with break opportunities between its parts.
                return shownTexts(*view).value(1).remove(QChar(0x200B)).startsWith(namesIt) &&
                       view->againButton()->isEnabled();
            },
            30s))
            << shownTexts(*view).join(" | ").toStdString();
    }

    // nullopt restores the normal models reply, so the Again click can now be served by the queued
    // summary.
    server.setModelsReply(std::nullopt);
    server.enqueue(ScriptedModelServer::answer(kSummary));
    view->againButton()->click();
    EXPECT_TRUE(waitUntil([&] { return named(*view, "Headline") != nullptr; }, 30s));
}

// An unbroken token of about 140 characters (a hash, a path) in a summary wraps inside a panel of
// 300 pixels: no label is wider than the panel or cut at its foot, and copying the headline gives
// the token itself, without the invisible marks it wraps at.
TEST_F(SummaryViewTest, ALongUnbrokenTokenWrapsInsideANarrowPanelAndCopiesWhole) {
    // 14 characters repeated 10 times: a 140-character token with no spaces.
    const std::string token = QString("a1b2c3d4e5f6g7").repeated(10).toStdString();
    const Json summary{{"headline", "Pinned the build to " + token},
                       {"points", {"Checked out " + token + " again"}},
                       {"yourTurn", ""}};
    const SessionInfo session = agentSession(QStringLiteral("Pinned the build."));
    server.enqueue({200, ScriptedModelServer::answer(summary).body, 100ms});
    auto view = std::make_unique<SummaryView>(h.model(), *h.local(), session);
    // 300 pixels, narrower than panel()'s 320, so the token cannot fit on one line.
    view->resize(300, 600);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return named(*view, "Headline") != nullptr; }));
    // Lets the layout settle before label geometry is measured.
    QApplication::processEvents();
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(view.get()) || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->text().left(40).toStdString());
        // The label's rectangle in view coordinates, so its right edge can be compared with the
        // panel width.
        const QRect inView(label->mapTo(view.get(), QPoint(0, 0)), label->size());
        EXPECT_LE(inView.right(), view->width()) << "inside the panel";
        if (label->wordWrap()) {
            // A wrapped label is cut if it needs more height at its width than it was given.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "not cut";
        }
    }
    auto* headline = qobject_cast<QLabel*>(named(*view, "Headline"));
    ASSERT_TRUE(headline);
    // Selects the whole headline and sends Ctrl+C. The expected clipboard text is the plain token,
    // so any wrap marks added for display must not be copied.
    headline->setSelection(0, int(headline->text().size()));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(headline, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromStdString("Pinned the build to " + token));
}
