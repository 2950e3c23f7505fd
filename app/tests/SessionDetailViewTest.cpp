// The session detail view over a live model and the real daemon: the side panel's widths and
// when it shows, the drag handle, the published session actions per host state, and the stop,
// remove, restart and rename actions with the requests they send and the banners their errors
// show, the companion shell the Terminal button opens below the agent's terminal, and where the
// keyboard goes as the user opens and closes the panels.
#include "Views/Sessions/SessionDetailView.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include "AppModelTestSupport.hpp"
#include "Platform/DefaultsStore.hpp"
#include "TerminalTestSupport.hpp"
#include "Views/Assessments/SummaryView.hpp"
#include "Views/Companion/CompanionController.hpp"
#include "Views/Companion/CompanionPanel.hpp"
#include "Views/Companion/CompanionTerminal.hpp"
#include "Views/Components/Banner.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Components/NameSheet.hpp"
#include "Views/Diff/ChangesView.hpp"
#include "Views/Diff/PatchView.hpp"
#include "Views/Sessions/SessionBanners.hpp"
#include "Views/Sessions/SidePanelResizer.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"
#include "Views/Terminal/TerminalPane.hpp"

using namespace apptest;

namespace {

using Detail = SessionDetailView;

// Each case runs through shownPanelWidth, which gives the panel the stored width when the row
// leaves the session area its 360 pixels, and otherwise what is left, but never less than the
// panel's lower bound. For example, a row of 800 leaves 800 − 360 = 440 for a wanted 600. A row of
// 500 leaves 140, which is under the changes panel's 260 floor, so 260 is shown.
TEST(SessionDetailPanel, ClampsStoredWidthsAndNarrowsBeforeTheTerminal) {
    // One row of the table: the row width, the stored width, the bounds of the panel in question,
    // and the width expected on screen.
    struct Case {
        double row, wanted;
        // A reference, so the cases point at the view's own bounds constants and are not copies of
        // them.
        const Detail::PanelBounds& bounds;
        double shown;
    };
    const Case cases[] = {
        {1000, 600, Detail::kChangesPanel, 600},
        {800, 600, Detail::kChangesPanel, 440},
        {500, 600, Detail::kChangesPanel, 260},  // the lower bound wins over the row
        {500, 600, Detail::kSummaryPanel, 240},
    };
    // Streams the row width so that a failing case can be told from the others.
    for (const Case& c : cases)
        EXPECT_EQ(Detail::shownPanelWidth(c.row, c.wanted, c.bounds), c.shown) << c.row;
    // The summary bounds run from 240 to 600, so 1000 is cut down to 600 and 100 is raised to 240.
    // The changes panel has a higher floor of 260.
    EXPECT_EQ(Detail::clamped(1000, Detail::kSummaryPanel), 600);
    EXPECT_EQ(Detail::clamped(100, Detail::kSummaryPanel), 240);
    EXPECT_EQ(Detail::clamped(100, Detail::kChangesPanel), 260);
}

TEST(SessionDetailPanel, ADragWidensToTheLeftWithinTheRange) {
    // Dragging left gives a negative delta, and the width grows by the same amount: 400 − (−50) =
    // 450. Moving right by 500 would give −100, which falls to the lower bound. Moving left by 900
    // would give 1300, which stops at the upper bound.
    EXPECT_EQ(SidePanelResizer::dragged(400, -50, 260, 900), 450);
    EXPECT_EQ(SidePanelResizer::dragged(400, 500, 260, 900), 260);
    EXPECT_EQ(SidePanelResizer::dragged(400, 500, 240, 600), 240);
    EXPECT_EQ(SidePanelResizer::dragged(400, -900, 260, 900), 900);
}

// Each test runs against a real daemon with a fresh repository and a local connection. Requests
// are recorded so that tests can check what was sent.
class SessionDetailViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // On failure the daemon's log is printed, since the later steps cannot run without the
        // daemon.
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        repo = QDir(h.daemon.root()).filePath("repo");
        ASSERT_TRUE(makeRepository(repo));
        // Recording is switched on before build and connect, so the requests from every later step
        // are captured.
        h.recordRequests();
        h.build();
        ASSERT_TRUE(h.connectLocal());
    }

    // Builds a view of `session` on the local host. The new-session callback stores its request in
    // `requested`, and the view publishes its actions into `focused`. The size of 1000 by 600 is
    // what the panel width expectations assume.
    std::unique_ptr<SessionDetailView> detail(const SessionInfo& session) {
        auto view = std::make_unique<SessionDetailView>(
            h.model(), *h.local(), session,
            [this](const NewSessionRequest& request) { requested = request; }, [] {}, &focused);
        view->resize(1000, 600);
        view->show();
        return view;
    }

    // Presses the button titled `text` of the confirmation the view shows now.
    static bool press(SessionDetailView& view, const QString& text) {
        // Returns false if no confirmation is open or no button carries `text`. Callers that wrap
        // it in ASSERT_TRUE therefore also check that the dialog appeared.
        QMessageBox* box = view.confirmation();
        if (!box)
            return false;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text) {
                button->click();
                return true;
            }
        return false;
    }

    ModelHarness h;
    QString repo;
    // The view publishes its actions here, and publishedFor reads them back so the tests can check
    // them and call them.
    FocusedSessionActions focused{nullptr, [] { return nullptr; }};
    // Set only when the view asks for a new session; stays empty otherwise.
    std::optional<NewSessionRequest> requested;
};

}  // namespace

TEST_F(SessionDetailViewTest, ThePanelFollowsTheFlagsTheRepositoryAndTheStoredWidths) {
    const auto inRepo = h.create("in repo", repo);
    const auto outside = h.create("outside", h.daemon.root());
    // Checks that the daemon reports a branch only for the session inside the repository, because
    // the panel's visibility depends on it.
    ASSERT_TRUE(inRepo && inRepo->gitBranch && outside && !outside->gitBranch);
    auto view = detail(*inRepo);
    EXPECT_FALSE(view->panel()->isVisible());

    h.model().setShowsChanges(true);
    EXPECT_TRUE(view->panel()->isVisible());
    EXPECT_TRUE(view->resizer()->isVisible());
    // No changes width is stored yet, so the panel opens at 400.
    EXPECT_EQ(view->panel()->width(), 400);

    // A drag writes the changes width only; the summary width stays unset.
    view->setPanelWidth(1200);
    EXPECT_EQ(h.defaults->realValue("panel.changesWidth"), 1200);
    EXPECT_FALSE(h.defaults->contains("panel.summaryWidth"));
    // The stored value stays at 1200, but panelWidth reports it clamped to the changes upper bound
    // of 900.
    EXPECT_EQ(view->panelWidth(), 900);
    EXPECT_EQ(view->panel()->width(), 640);  // 1000 less the session area's 360

    h.model().setShowsSummary(true);
    // Showing the summary turns the changes flag off, so the two panels never show at the same
    // time.
    EXPECT_FALSE(h.model().showsChanges());
    // The summary has no stored width, so it uses its own width and not the 1200 stored for
    // changes.
    EXPECT_EQ(view->panel()->width(), 320);
    const auto* summary = view->panel()->findChild<SummaryView*>();
    ASSERT_TRUE(summary) << "the summary panel of the session";
    EXPECT_EQ(summary->session().id, inRepo->id);

    // No repository: the changes flag shows nothing and stays set.
    h.model().setShowsChanges(true);
    auto plain = detail(*outside);
    EXPECT_FALSE(plain->panel()->isVisible());
    EXPECT_FALSE(plain->resizer()->isVisible());
    EXPECT_TRUE(h.model().showsChanges());
}

TEST_F(SessionDetailViewTest, TheChangesPanelColoursWithTheGrammarsTheUserInstalls) {
    // The Go file is written before the session is created, so the first diff already lists it as
    // a change.
    QFile source(QDir(repo).filePath("server.go"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("package main\n\nfunc main() {}\n");
    source.close();
    const auto session = h.create("go", repo);
    ASSERT_TRUE(session);
    auto view = detail(*session);
    h.model().setShowsChanges(true);
    auto* changes = view->panel()->findChild<ChangesView*>();
    ASSERT_TRUE(changes);
    // A file can only be selected once the diff has loaded, so the test waits for the file list
    // first.
    ASSERT_TRUE(waitUntil([&] { return changes->state() == ChangesView::State::Files; }));
    changes->select(QStringLiteral("server.go"));
    PatchView* patch = changes->patchView();
    ASSERT_EQ(patch->content(), PatchView::Content::Rows);
    EXPECT_FALSE(patch->syntax().has_value()) << "no built-in grammar knows Go";

    // The download the settings start recolours the diff already open.
    const LanguageCatalog::Entry* go = h.model().languages().catalog().entryWithId("go");
    ASSERT_TRUE(go);
    // Installing the grammar updates the PatchView that is already open; the test does not select
    // the file again.
    h.model().languages().install(*go);
    ASSERT_TRUE(waitUntil([&] { return patch->syntax().has_value(); }))
        << h.model().languages().state("go").value_or(LanguageStore::State()).text.toStdString();
    const auto spans = patch->syntax()->spans.value(1);
    ASSERT_FALSE(spans.isEmpty());
    // The first span starts at column 0 and is 7 characters long, which is the length of
    // "package".
    EXPECT_EQ(spans.front(), (PatchSyntaxSpan{{0, 7}, 1})) << "package is a keyword";
}

TEST_F(SessionDetailViewTest, PublishesTheActionsTheHostStateAllows) {
    const auto session = h.create("agentless", repo);
    ASSERT_TRUE(session);
    auto view = detail(*session);
    // An action counts as published only when the view has published actions and the given
    // std::function member holds a target. An empty member means the action is not offered.
    auto has = [&](SessionActions::Action SessionActions::*member) {
        const auto published = focused.publishedFor(view.get());
        return published && static_cast<bool>((*published).*member);
    };
    EXPECT_TRUE(has(&SessionActions::toggleChanges));
    EXPECT_TRUE(has(&SessionActions::openChangesWindow));
    // The session runs no agent, so it has no summary to toggle.
    EXPECT_FALSE(has(&SessionActions::toggleSummary)) << "no agent";
    EXPECT_TRUE(has(&SessionActions::toggleTerminal));
    // The session is still running, so restart is not offered until it exits.
    EXPECT_FALSE(has(&SessionActions::restart));
    EXPECT_TRUE(has(&SessionActions::remove));
    EXPECT_FALSE(has(&SessionActions::closeWindow));

    // Exited: restart and remove act at once, even while the host is away.
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{session->id}));
    ASSERT_TRUE(h.waitForStatus(session->id, SessionStatus::Exited));
    ASSERT_TRUE(waitUntil([&] { return has(&SessionActions::restart); }));
    h.local()->disconnectFromDaemon();
    // Losing toggleTerminal is the sign that the view has seen the disconnect. Restart and remove
    // are then checked against that state.
    ASSERT_TRUE(waitUntil([&] { return !has(&SessionActions::toggleTerminal); }));
    EXPECT_TRUE(has(&SessionActions::restart));
    EXPECT_TRUE(has(&SessionActions::remove));
    EXPECT_FALSE(has(&SessionActions::toggleChanges));

    // The restart fails without a connection, into the action error.
    focused.publishedFor(view.get())->restart();
    // The restart fails asynchronously, so the test waits for actionError rather than checking it
    // at once.
    ASSERT_TRUE(waitUntil([&] { return view->actionError().has_value(); }));
    EXPECT_TRUE(view->actionError()->contains("Not connected"))
        << view->actionError()->toStdString();
    bool banner = false;
    for (Banner* shown : view->banners()->shownBanners())
        banner = banner || shown->message() == *view->actionError();
    EXPECT_TRUE(banner) << "the failure shows as a banner";
}

TEST_F(SessionDetailViewTest, StopAsksFirstThenKillsAndRestartGetsAFreshTerminal) {
    const auto session = h.create("worker", repo);
    ASSERT_TRUE(session);
    auto view = detail(*session);
    TerminalPane* firstPane = view->terminalPane();
    ASSERT_TRUE(firstPane);

    view->confirmStop();
    ASSERT_TRUE(view->confirmation());
    EXPECT_EQ(view->confirmation()->text(), "Stop worker?");
    // Requests are cleared before Cancel, so any kill found afterwards could only have come from
    // cancelling.
    h.clearRequests();
    ASSERT_TRUE(press(*view, "Cancel"));
    // Cancel must close the confirmation without sending a kill.
    EXPECT_TRUE(h.requests({"session.kill"}).isEmpty());

    view->confirmStop();
    ASSERT_TRUE(press(*view, "Stop Session"));
    ASSERT_TRUE(h.waitForStatus(session->id, SessionStatus::Exited));
    EXPECT_EQ(lines(h.requests({"session.kill"})),
              lines({"session.kill {\"id\":\"" + session->id + "\"}"}));
    EXPECT_TRUE(h.listed(session->id)) << "a stopped session stays listed";

    // The QPointer becomes null when the first pane is deleted, which proves that restart replaced
    // the pane instead of reusing it.
    QPointer<TerminalPane> old = firstPane;
    // Restart is published only after the view sees the exit, so the test waits for it before
    // calling.
    ASSERT_TRUE(waitUntil([&] { return view->actions().restart != nullptr; }));
    view->actions().restart();
    ASSERT_TRUE(waitUntil([&] { return !old && view->terminalPane(); }));
    EXPECT_FALSE(view->actionError());
}

TEST_F(SessionDetailViewTest, RemoveAsksForARunningSessionAndFailuresShowUntilASuccess) {
    const auto session = h.create("doomed", repo);
    ASSERT_TRUE(session);
    auto view = detail(*session);

    // A kill of a session the daemon no longer has fails into the banner.
    SessionInfo ghost = *session;
    ghost.id = "no-such-session";
    // stopAndRemove gets an id the daemon does not know. perform turns the failing status into
    // actionError.
    view->perform([&](AppModel::StatusCallback done) {
        h.model().stopAndRemove(ghost, h.local(), std::move(done));
    });
    ASSERT_TRUE(h.advanceUntil([&] { return view->actionError().has_value(); }));

    // The session is still running, so remove asks for confirmation before acting, unlike the
    // exited case.
    view->actions().remove();
    ASSERT_TRUE(view->confirmation());
    EXPECT_EQ(view->confirmation()->text(), "Remove doomed?");
    ASSERT_TRUE(press(*view, "Remove Session"));
    ASSERT_TRUE(h.advanceUntil([&] { return !h.listed(session->id); }));
    // The error from the earlier failure stays until this removal succeeds and clears it.
    EXPECT_TRUE(h.advanceUntil([&] { return !view->actionError(); }))
        << "the success clears the earlier failure";
}

TEST_F(SessionDetailViewTest, RenameSendsTheTrimmedNameAndNewSessionsStartHere) {
    const auto session = h.create("old name", repo);
    ASSERT_TRUE(session);
    auto view = detail(*session);
    view->startRenaming();
    NameSheet* sheet = view->renameSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(), "old name");
    // A name that is only spaces and tabs disables the confirm button, so an empty name cannot be
    // sent.
    sheet->setText(" \t ");
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    sheet->setText("\t new name  ");
    sheet->confirmButton()->click();
    // The daemon's listing is checked, which confirms that leading and trailing whitespace was
    // trimmed before sending.
    ASSERT_TRUE(waitUntil([&] { return h.listed(session->id)->name == "new name"; }));
    EXPECT_FALSE(view->actionError());
    EXPECT_TRUE(waitUntil([&] { return view->window()->windowTitle() == "new name"; }));

    // The first item of the More menu asks for a new session. Its request comes back through the
    // callback given in detail().
    view->header()->moreMenu()->actions().at(0)->trigger();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->hostID, "local");
    EXPECT_EQ(requested->directory, session->cwd);
    EXPECT_FALSE(requested->asTask);
}

TEST_F(SessionDetailViewTest, TheTerminalButtonOpensTheCompanionShellBelowTheAgent) {
    const auto session = h.create("agent", repo);
    ASSERT_TRUE(session);
    auto view = detail(*session);
    // Looks up a shown header button by its accessible name, which changes between "Open Terminal"
    // and "Hide Terminal" as the companion opens and closes.
    auto button = [&](const QString& title) -> QToolButton* {
        for (QToolButton* shown : view->header()->shownButtons())
            if (shown->accessibleName() == title)
                return shown;
        return nullptr;
    };
    CompanionPanel* panel = view->companionPanel();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(button("Open Terminal"));

    button("Open Terminal")->click();
    // Opening the companion waits on the daemon. On a timeout, any action error is printed.
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && panel->terminal(); }))
        << view->actionError().value_or("").toStdString();
    // The split puts the agent's pane at index 0 and the companion at index 1, which places the
    // companion below the agent.
    EXPECT_EQ(view->terminalSplit()->indexOf(view->terminalPane()), 0);
    EXPECT_EQ(view->terminalSplit()->indexOf(panel), 1) << "below the agent's terminal";
    EXPECT_TRUE(view->showsCompanion());
    EXPECT_TRUE(button("Hide Terminal"));
    const SessionInfo shell = panel->terminal()->session();
    EXPECT_EQ(shell.companionOf, session->id);

    // A real shell runs in it.
    auto connection = h.local()->requireConnection();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(sendDaemon(*connection.value(), "session.write",
                           WriteParams{shell.id, Wire::encodeBase64("echo shel''l-$((6*7))\n")}));
    auto screenText = [&] {
        const TerminalScreen& screen = panel->terminal()->pane()->view()->screen();
        std::string text;
        // Reading starts at −scrollbackSize, so output that has already scrolled off the visible
        // rows is still searched.
        for (int i = -screen.scrollbackSize(); i < screen.rows(); ++i)
            text += terminaltest::lineText(screen, i) + "\n";
        return text;
    };
    EXPECT_TRUE(waitUntil([&] { return screenText().find("shell-42") != std::string::npos; }))
        << screenText();

    // The published action hides it again; the shell keeps running.
    focused.publishedFor(view.get())->toggleTerminal();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(button("Open Terminal"));
    EXPECT_TRUE(h.listed(shell.id));
    EXPECT_FALSE(view->actionError());
}

// A panel the user opens takes the keyboard: the changes' file list once the diff has come, the
// summary's text, named and read as it shows; closing it gives the keyboard back to the agent's
// terminal. A panel that comes with a new view leaves the keyboard with the terminal.
TEST_F(SessionDetailViewTest, APanelTheUserOpensTakesTheKeyboardAndClosingItGivesItBack) {
    // Changing README gives the diff a file, so the changes file list has something in it to take
    // focus.
    QFile readme(repo + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.write("changed\n");
    readme.close();
    const auto session = h.create("in repo", repo);
    ASSERT_TRUE(session && session->gitBranch);
    auto view = detail(*session);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto* terminal = view->terminalPane()->findChild<PivraTerminalView*>();
    ASSERT_TRUE(terminal);
    // Focus reaches the terminal only after it has attached to the session, which can take a
    // while, hence the 30 second limit.
    ASSERT_TRUE(waitUntil([&] { return terminal->hasFocus(); }, 30s)) << "the terminal attached";

    h.model().setShowsChanges(true);
    auto* changes = view->panel()->findChild<ChangesView*>();
    ASSERT_TRUE(changes);
    EXPECT_TRUE(waitUntil([&] { return changes->fileList()->hasFocus(); }, 30s));
    h.model().setShowsChanges(false);
    EXPECT_TRUE(waitUntil([&] { return terminal->hasFocus(); }, 30s));

    // From the changes straight to the summary: its text takes the keyboard.
    h.model().setShowsChanges(true);
    // The ChangesView is looked up again on each poll, because reopening the panel may have made a
    // new one.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* shown = view->panel()->findChild<ChangesView*>();
            return shown && shown->fileList()->hasFocus();
        },
        30s));
    h.model().setShowsSummary(true);
    auto* summary = view->panel()->findChild<SummaryView*>();
    ASSERT_TRUE(summary);
    // Focus is checked at once, with no wait, because the summary takes focus as it is shown.
    EXPECT_TRUE(summary->body()->hasFocus());
    EXPECT_EQ(summary->body()->accessibleName(), "Summary Text");
    EXPECT_FALSE(summary->body()->accessibleDescription().isEmpty()) << "what it shows";
    h.model().setShowsSummary(false);
    EXPECT_TRUE(waitUntil([&] { return terminal->hasFocus(); }, 30s));

    // The next session's view comes with the changes shown: its terminal gets the keyboard.
    h.model().setShowsChanges(true);
    // The first view is destroyed before the second is built, so only one view of the session
    // exists at a time.
    view.reset();
    auto next = detail(*session);
    next->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(next.get()));
    auto* nextTerminal = next->terminalPane()->findChild<PivraTerminalView*>();
    ASSERT_TRUE(waitUntil([&] { return nextTerminal->hasFocus(); }, 30s));
    auto* nextChanges = next->panel()->findChild<ChangesView*>();
    ASSERT_TRUE(nextChanges);
    ASSERT_TRUE(waitUntil([&] { return nextChanges->state() == ChangesView::State::Files; }, 30s));
    // The diff has loaded, yet the keyboard stays with the terminal, because this panel came with
    // the view and was not opened by the user.
    EXPECT_TRUE(nextTerminal->hasFocus());
}
