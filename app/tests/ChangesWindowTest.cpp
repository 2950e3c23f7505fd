// The Changes window against the real daemon and real repositories: what the window shows for
// each state of its host and session (and that it closes when the session is gone, unless it holds
// unsent comments, which it keeps to be copied, also across a restart of the daemon), one window
// per session, the Overview's cards for a change with untested code, a lockfile, secrets and a
// migration, a file's page with its whole-file diff, uses and the "Viewed" box, the banner of a
// daemon that does not know whole files (-32601), the layout every window shares, file names
// whose controls are shown as marks, and long paths that shorten on the cards.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <string_view>

#include "Model/Hosts/HostConnection.hpp"
#include "Model/Settings/SettingsTab.hpp"
#include "ReviewTestSupport.hpp"
#include "ScriptedModelServer.hpp"
#include "Views/Assessments/AssessmentStrip.hpp"
#include "Views/Assessments/OverviewAssessment.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Components/Banner.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Diff/ChangesView.hpp"
#include "Views/Diff/CommentComposer.hpp"
#include "Views/Diff/DiffWorkspace.hpp"
#include "Views/Diff/EmptyStateView.hpp"
#include "Views/Diff/PatchCanvas.hpp"
#include "Views/Diff/PatchView.hpp"
#include "Views/Review/ChangesTreeModel.hpp"
#include "Views/Review/ChangesWindowGroup.hpp"
#include "Views/Review/FeedbackBar.hpp"
#include "Views/Review/FilePage.hpp"
#include "Views/Review/ImpactOverview.hpp"
#include "Views/Review/SignalCard.hpp"
#include "Views/Review/UsageStrip.hpp"
#include "Views/Settings/LanguageHint.hpp"
#include "WidgetTestSupport.hpp"

using namespace reviewtest;
using Detail = ChangesBrowser::Detail;
using Content = ChangesWindow::Content;

namespace {

struct RecordingWorkspace : DiffWorkspace {
    void open(const QString& path) override { opened << path; }
    void reveal(const QString& path) override { revealed << path; }
    void copyText(const QString& text) override { copied << text; }
    QStringList opened, revealed, copied;
};

class ChangesWindowTest : public testing::Test {
  protected:
    void start(const QMap<QString, QByteArray>& files) {
        ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
        repo = harness.repository("shop", files);
        ASSERT_FALSE(repo.isEmpty());
        auto made = harness.session(repo);
        ASSERT_TRUE(made);
        session = *made;
    }

    ChangesBrowser::Services services() {
        ChangesBrowser::Services out;
        out.clock = &harness.base.clock;
        out.workspace = &workspace;
        return out;
    }

    std::unique_ptr<ChangesWindow> open(const std::optional<SessionSelection>& selection) {
        auto window =
            std::make_unique<ChangesWindow>(harness.model(), selection, nullptr, services());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }

    SessionSelection selection() const { return {QStringLiteral("local"), session.id}; }

    bool showsDetail(ChangesWindow& window, Detail detail) {
        return waitUntil([&] { return window.browser() && window.browser()->detail() == detail; });
    }

    bool edit(const QString& name, const QByteArray& content) {
        return difftest::writeFile(repo + u'/' + name, content);
    }

    // The daemon stops and comes back with no saved sessions (its list lies in its state folder,
    // which for a socket of its own is the socket's folder).
    void restartWithoutSessions() {
        linktest::TestDaemon& daemon = harness.base.daemon;
        daemon.stop();
        ASSERT_TRUE(
            waitUntil([&] { return harness.local()->state() == HostConnection::State::Failed; }));
        const QString saved = QFileInfo(daemon.socketPath()).dir().filePath("pivrad.sessions.json");
        ASSERT_TRUE(QFile::exists(saved)) << daemon.log().toStdString();
        ASSERT_TRUE(QFile::remove(saved));
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        ASSERT_TRUE(harness.base.connectLocal());
        ASSERT_TRUE(harness.local()->sessions().isEmpty());
    }

    ReviewHarness harness;
    RecordingWorkspace workspace;
    QString repo;
    SessionInfo session;
};

QStringList cardTitles(QWidget* root) {
    QStringList titles;
    for (SignalCard* card : root->findChildren<SignalCard*>())
        titles << card->accessibleName();
    return titles;
}

}  // namespace

TEST_F(ChangesWindowTest, TheWindowFollowsItsHostAndSessionAndClosesWhenTheSessionIsGone) {
    start({{"a.txt", "a\n"}});
    auto window = open(selection());
    ASSERT_TRUE(waitUntil([&] { return window->content() == Content::Browser; }));
    EXPECT_EQ(window->windowTitle(), "Changes \u2013 review");
    EXPECT_EQ(window->minimumSize(), QSize(640, 400));

    // A listed session keeps the browser while its host is away; an unknown one shows why the
    // host cannot be reached, and once the host is back without the session the window closes.
    harness.local()->disconnectFromDaemon();
    ASSERT_TRUE(
        waitUntil([&] { return harness.local()->state() == HostConnection::State::Failed; }));
    EXPECT_EQ(window->content(), Content::Browser);
    auto waiting = open(SessionSelection{"local", "not-listed"});
    EXPECT_EQ(waiting->content(), Content::Unreachable);
    EXPECT_EQ(waiting->unreachableView()->title(), "Can't Reach This Computer");
    EXPECT_EQ(waiting->unreachableView()->description(), harness.local()->failureMessage());
    ASSERT_TRUE(harness.base.connectLocal());
    EXPECT_TRUE(waitUntil([&] { return !waiting->isVisible(); }));
    EXPECT_TRUE(window->isVisible());

    // The session ends and leaves the list: its window closes.
    ASSERT_TRUE(harness.base.request<Empty>("session.kill", SessionRef{session.id}));
    ASSERT_TRUE(harness.base.waitForStatus(session.id, SessionStatus::Exited));
    EXPECT_TRUE(window->isVisible()) << "an exited session is still listed";
    ASSERT_TRUE(harness.base.request<Empty>("session.kill", SessionRef{session.id}));
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(window->content(), Content::Closing);

    // No selection, or a host the app does not know: closed at once.
    auto none = open(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return !none->isVisible(); }));
    auto unknown = open(SessionSelection{"ssh:nowhere", "s1"});
    EXPECT_TRUE(waitUntil([&] { return !unknown->isVisible(); }));
}

// The daemon restarts without the sessions: the window that holds unsent comments stays with them
// and says why they cannot be sent, nothing polls the gone session, and the comments go to the
// clipboard as the prompt they would have been; a window without comments closes as before.
TEST_F(ChangesWindowTest, AWindowWhoseSessionDidNotComeBackKeepsItsCommentsToCopy) {
    start({{"a.txt", "a\n"}});
    ASSERT_TRUE(edit("a.txt", "b\n"));
    auto other = harness.session(repo);
    ASSERT_TRUE(other);
    auto window = open(selection());
    auto plain = open(SessionSelection{"local", other->id});
    ASSERT_TRUE(waitUntil([&] {
        ChangesBrowser* browser = window->browser();
        return browser && browser->model().feed().diff() &&
               !browser->model().feed().diff()->files.isEmpty();
    }));
    ChangesBrowserModel& model = window->browser()->model();
    model.addComment("a.txt", {}, "Why b?");
    model.addComment("a.txt", {}, "Keep a.");
    const QString prompt = FeedbackStore::prompt(model.comments());
    EXPECT_TRUE(window->goneBanner()->isHidden());

    // The daemon stops and comes back with no saved sessions (its list lies in its state folder,
    // which for a socket of its own is the socket's folder).
    linktest::TestDaemon& daemon = harness.base.daemon;
    daemon.stop();
    ASSERT_TRUE(
        waitUntil([&] { return harness.local()->state() == HostConnection::State::Failed; }));
    EXPECT_EQ(window->content(), Content::Browser) << "still listed while the host is away";
    const QString saved = QFileInfo(daemon.socketPath()).dir().filePath("pivrad.sessions.json");
    ASSERT_TRUE(QFile::exists(saved)) << daemon.log().toStdString();
    ASSERT_TRUE(QFile::remove(saved));
    ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
    ASSERT_TRUE(harness.base.connectLocal());
    ASSERT_TRUE(harness.local()->sessions().isEmpty());

    ASSERT_TRUE(waitUntil([&] { return !plain->isVisible(); }));
    EXPECT_EQ(plain->content(), Content::Closing);
    ASSERT_TRUE(waitUntil([&] { return window->content() == Content::Gone; }))
        << int(window->content());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(window->browser());
    EXPECT_EQ(window->browser()->model().comments().size(), 2);
    EXPECT_FALSE(window->goneBanner()->isHidden());
    EXPECT_EQ(window->goneBanner()->message(),
              "This session no longer exists, so its comments cannot be sent. They stay here "
              "until you close this window: copy them to keep them.");
    EXPECT_FALSE(window->browser()->refreshButton()->isEnabled());
    FeedbackBar* bar = window->browser()->feedbackBar();
    EXPECT_FALSE(bar->sendButton()->isVisible());
    ASSERT_TRUE(bar->copyButton()->isVisible());
    EXPECT_TRUE(bar->copyButton()->isDefault());
    bar->copyButton()->click();
    EXPECT_EQ(workspace.copied, QStringList{prompt});
    // Nothing polls the gone session: the last diff stays under the comments.
    harness.base.clock.advance(std::chrono::seconds(60));
    EXPECT_FALSE(model.feed().loading());
    ASSERT_TRUE(model.feed().diff().has_value());
    EXPECT_EQ(model.feed().diff()->files.size(), 1);
    EXPECT_TRUE(window->isVisible());
}

// A comment still being written is unsent work too: its window stays when the session is gone,
// and Copy Comments takes the draft along as one of the comments.
TEST_F(ChangesWindowTest, AWindowWhoseSessionIsGoneKeepsTheDraftOfItsComposerToCopy) {
    start({{"a.txt", "a\n"}});
    ASSERT_TRUE(edit("a.txt", "b\n"));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    ChangesBrowserModel& model = window->browser()->model();
    model.select("a.txt");
    ASSERT_TRUE(showsDetail(*window, Detail::File));
    PatchView* view = window->browser()->filePage()->body()->patchView();
    ASSERT_TRUE(waitUntil([&] { return view->lines().size() == 3; }));  // the hunk, -a, +b
    view->pick(2, false);
    auto* composer = view->canvas()->viewport()->findChild<CommentComposer*>();
    ASSERT_NE(composer, nullptr);
    QTest::keyClicks(composer->editor(), "  Why b?  ");
    ASSERT_TRUE(model.comments().isEmpty());

    restartWithoutSessions();
    ASSERT_TRUE(waitUntil([&] { return window->content() == Content::Gone; }))
        << int(window->content());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->goneBanner()->isHidden());
    EXPECT_EQ(view->draft(), "  Why b?  ");
    FeedbackBar* bar = window->browser()->feedbackBar();
    ASSERT_TRUE(bar->copyButton()->isVisible());
    bar->copyButton()->click();
    ASSERT_EQ(workspace.copied.size(), 1);
    EXPECT_EQ(workspace.copied[0],
              "I reviewed your changes. Please address these points:\n\n"
              "1. a.txt, line 1:\n   ```\n   + b\n   ```\n   Why b?");
}

// The daemon stops and starts again: it restores its shell sessions (with their ids) and not the
// sessions of other commands. Every window goes on with its own session's comments and drafts
// only: a restored session's window shows and sends its own, with no banner; a gone session's
// window stays with its banner and holds only its own; a gone session's window without any closes.
TEST_F(ChangesWindowTest, AfterARestartEveryWindowKeepsOnlyItsOwnSessionsCommentsAndDrafts) {
    start({{"a.txt", "a\n"}});
    ASSERT_TRUE(edit("a.txt", "b\n"));
    enum class Work { Comment, Draft, None };
    struct Window {
        const char* name;
        bool restored;  // a shell (restored after the restart), else a command (gone)
        Work work;
    };
    struct Case {
        const char* name;
        QList<Window> windows;
    };
    const Case cases[] = {
        {"a restored and a gone session",
         {{"work", true, Work::Comment}, {"cmdT", false, Work::Comment}}},
        {"three gone sessions",
         {{"cmd1", false, Work::Comment},
          {"cmd2", false, Work::Draft},
          {"cmd3", false, Work::None}}},
        {"a gone session's draft beside a restored one's",
         {{"cmdD", false, Work::Draft}, {"shell", true, Work::Draft}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangesWindowGroup group(harness.model(), nullptr, services());
        QList<SessionInfo> sessions;
        QList<QPointer<ChangesWindow>> windows;
        for (const Window& w : c.windows) {
            auto made = harness.base.create(w.name, repo, {}, {},
                                            w.restored ? QString() : QStringLiteral("/bin/sh"));
            ASSERT_TRUE(made);
            sessions << *made;
            windows << group.open({QStringLiteral("local"), made->id});
        }
        for (qsizetype i = 0; i < windows.size(); ++i) {
            ChangesWindow& window = *windows[i];
            ASSERT_TRUE(showsDetail(window, Detail::Overview));
            const QString text = QStringLiteral("For %1").arg(c.windows[i].name);
            if (c.windows[i].work == Work::Comment)
                window.browser()->model().addComment("a.txt", {}, text);
            if (c.windows[i].work != Work::Draft)
                continue;
            window.browser()->model().select("a.txt");
            ASSERT_TRUE(showsDetail(window, Detail::File));
            PatchView* view = window.browser()->filePage()->body()->patchView();
            ASSERT_TRUE(waitUntil([&] { return view->lines().size() == 3; }));
            view->pick(2, false);
            auto* composer = view->canvas()->viewport()->findChild<CommentComposer*>();
            ASSERT_NE(composer, nullptr);
            QTest::keyClicks(composer->editor(), text);
        }

        linktest::TestDaemon& daemon = harness.base.daemon;
        daemon.stop();
        ASSERT_TRUE(
            waitUntil([&] { return harness.local()->state() == HostConnection::State::Failed; }));
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        ASSERT_TRUE(harness.base.connectLocal());

        for (qsizetype i = 0; i < windows.size(); ++i) {
            const Window& w = c.windows[i];
            SCOPED_TRACE(w.name);
            const QString key = harness.key(sessions[i].id);
            if (w.restored) {
                ASSERT_TRUE(
                    waitUntil([&] { return harness.base.listed(sessions[i].id).has_value(); }));
                ASSERT_TRUE(waitUntil(
                    [&] { return windows[i] && windows[i]->content() == Content::Browser; }));
            } else if (w.work == Work::None) {
                EXPECT_TRUE(waitUntil([&] { return !windows[i] || !windows[i]->isVisible(); }));
                continue;
            } else {
                ASSERT_TRUE(waitUntil(
                    [&] { return windows[i] && windows[i]->content() == Content::Gone; }));
            }
            ChangesWindow& window = *windows[i];
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Changes \u2013 %1").arg(w.name));
            EXPECT_EQ(window.goneBanner()->isHidden(), w.restored);
            const QString text = QStringLiteral("For %1").arg(w.name);
            const QList<PatchComment> comments = window.browser()->model().comments();
            const QList<PatchComment> drafts = harness.model().feedback().draftComments(key);
            EXPECT_EQ(comments.size(), w.work == Work::Comment ? 1 : 0);
            EXPECT_EQ(drafts.size(), w.work == Work::Draft ? 1 : 0);
            for (const PatchComment& comment : comments + drafts)
                EXPECT_EQ(comment.text, text);
            FeedbackBar* bar = window.browser()->feedbackBar();
            if (!w.restored) {
                ASSERT_TRUE(bar->copyButton()->isVisible());
                workspace.copied.clear();
                bar->copyButton()->click();
                ASSERT_EQ(workspace.copied.size(), 1);
                EXPECT_TRUE(workspace.copied[0].endsWith("   " + text));
                continue;
            }
            if (w.work != Work::Comment)
                continue;
            // Send types this session's comment, and only it, into this session.
            ASSERT_TRUE(waitUntil([&] { return bar->sendButton()->isEnabled(); }));
            bar->sendButton()->click();
            EXPECT_TRUE(waitUntil([&] { return harness.screen(sessions[i].id).contains(text); },
                                  std::chrono::seconds(30)));
            for (const Window& other : c.windows) {
                if (std::string_view(other.name) != w.name) {
                    EXPECT_FALSE(harness.screen(sessions[i].id).contains(other.name));
                }
            }
        }
        for (const QPointer<ChangesWindow>& window : windows) {
            if (window)
                harness.model().feedback().discard(window->sessionKey());
        }
    }
}

// Removing comments from the list by keyboard: the keyboard goes to the next comment's Remove
// (the previous one's after the last), a reader hears that a comment went, and once the last is
// gone the gone session's banner no longer speaks of comments it keeps.
TEST_F(ChangesWindowTest, RemovingCommentsByKeyboardKeepsTheFocusInTheListAndTheBannerTrue) {
    start({{"a.txt", "a\n"}});
    ASSERT_TRUE(edit("a.txt", "b\n"));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    ChangesBrowserModel& model = window->browser()->model();
    for (int line = 1; line <= 3; ++line) {
        PatchLine picked;
        picked.kind = PatchLine::Kind::Added;
        picked.newLine = line;
        picked.text = QStringLiteral("b");
        model.addComment("a.txt", {picked}, QStringLiteral("Comment %1").arg(line));
    }
    restartWithoutSessions();
    ASSERT_TRUE(waitUntil([&] { return window->content() == Content::Gone; }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    FeedbackBar* bar = window->browser()->feedbackBar();
    bar->showList();
    ASSERT_NE(bar->popover(), nullptr);
    const auto removeButtons = [&] {
        QList<QToolButton*> buttons;
        if (bar->popover()) {
            for (QToolButton* button : bar->popover()->findChildren<QToolButton*>())
                if (button->accessibleName() == "Remove" && !button->isHidden())
                    buttons << button;
        }
        return buttons;
    };
    const auto focusedRemove = [&] {
        auto* focused = qobject_cast<QToolButton*>(QApplication::focusWidget());
        return focused && focused->isVisible() && removeButtons().contains(focused)
                   ? focused->accessibleDescription()
                   : QString();
    };
    ASSERT_EQ(removeButtons().size(), 3);
    removeButtons()[1]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return focusedRemove() == "a.txt, line 2"; }));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return focusedRemove() == "a.txt, line 3"; }))
        << "the next comment's Remove";
    EXPECT_EQ(Announcement::last(bar), "Comment removed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return focusedRemove() == "a.txt, line 1"; }))
        << "the previous one's after the last";
    EXPECT_EQ(window->goneBanner()->message(),
              "This session no longer exists, so its comments cannot be sent. They stay here "
              "until you close this window: copy them to keep them.");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return bar->popover() == nullptr; }));
    EXPECT_TRUE(model.comments().isEmpty());
    EXPECT_EQ(window->goneBanner()->message(),
              "This session no longer exists, and no comments are left here. You can close this "
              "window.");
    EXPECT_TRUE(waitUntil([&] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == window.get();
    })) << "the keyboard is back in the window";
}

// A diff of tens of thousands of files keeps git busy for many seconds: the session's changes panel
// and its Changes window show the diff of one feed. The window opens on the diff the panel holds,
// without a load of its own, and a load asked for in one shows in both.
TEST_F(ChangesWindowTest, ThePanelAndTheWindowOfASessionShareOneDiff) {
    start({{"a.txt", "a\n"}, {"b.txt", "b\n"}});
    ASSERT_TRUE(edit("a.txt", "a\nmore\n"));
    ChangesView::Services panelServices;
    panelServices.clock = &harness.base.clock;
    panelServices.workspace = &workspace;
    ChangesView panel(harness.local(), session, panelServices);
    panel.resize(800, 500);
    panel.show();
    ASSERT_TRUE(waitUntil([&] { return panel.state() == ChangesView::State::Files; }));

    auto window = open(selection());
    ASSERT_TRUE(window->browser());
    ChangesBrowserModel& browser = window->browser()->model();
    // At once: no load had a chance to answer yet.
    EXPECT_EQ(browser.order(), QStringList({"a.txt"}));
    EXPECT_EQ(&browser.feed(), &panel.feed());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));

    ASSERT_TRUE(edit("b.txt", "b\nmore\n"));
    // Refresh is disabled while a load (a poll too) is under way.
    ASSERT_TRUE(waitUntil([&] { return window->browser()->refreshButton()->isEnabled(); }));
    window->browser()->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return browser.order().size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return panel.fileList()->model()->rowCount() == 2; }));
}

TEST_F(ChangesWindowTest, AWindowWaitsForItsConnectingHostAndTellsWhenItCannotReachIt) {
    ASSERT_TRUE(harness.base.startDaemon());
    // A bridge that never answers: the host stays on its way.
    const QString silent = harness.base.dir.filePath("silent-pivrad");
    linktest::writeScript(silent, "#!/bin/sh\nexec sleep 600\n");
    AppModel::Services appServices = harness.base.services();
    appServices.link.tools.daemonPath = silent;
    AppModel model(appServices);
    model.host("local")->connectToDaemon();
    ASSERT_EQ(model.host("local")->state(), HostConnection::State::Connecting);
    ChangesWindow waiting(model, SessionSelection{"local", "s1"}, nullptr, services());
    waiting.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(waiting.content(), Content::Connecting);
    EXPECT_EQ(waiting.windowTitle(), "Changes");

    // A server that failed: "Can't Reach" with its message, the window stays.
    model.addRemote("gpu", "GPU box");
    HostConnection* gpu = model.host("ssh:gpu");
    ASSERT_TRUE(waitUntil([&] { return gpu->state() == HostConnection::State::Failed; }));
    ChangesWindow failed(model, SessionSelection{"ssh:gpu", "s1"}, nullptr, services());
    failed.setAttribute(Qt::WA_DeleteOnClose, false);
    failed.show();
    EXPECT_EQ(failed.content(), Content::Unreachable);
    EXPECT_EQ(failed.unreachableView()->title(), "Can't Reach GPU box");
    EXPECT_EQ(failed.unreachableView()->description(), gpu->failureMessage());
    EXPECT_TRUE(failed.isVisible());
}

TEST_F(ChangesWindowTest, OneWindowPerSessionOpenedAgainComesToTheFront) {
    start({{"a.txt", "a\n"}});
    ChangesWindowGroup group(harness.model(), nullptr, services());
    harness.model().openChangesWindow(selection());
    ASSERT_EQ(group.windows().size(), 1);
    ChangesWindow* first = group.window(selection());
    harness.model().openChangesWindow(selection());
    EXPECT_EQ(group.windows().size(), 1);
    EXPECT_EQ(group.window(selection()), first);
    auto other = harness.session(repo);
    ASSERT_TRUE(other);
    group.open({QStringLiteral("local"), other->id});
    EXPECT_EQ(group.windows().size(), 2);
    QPointer<ChangesWindow> closing = first;
    first->close();
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
    }));
    EXPECT_EQ(group.windows().size(), 1);
}

TEST_F(ChangesWindowTest, TheOverviewShowsTheCardsOfUntestedCodeALockfileSecretsAndAMigration) {
    start({{"src/app.py", "def run():\n    return 1\n"},
           {"web/yarn.lock", "# v1\n"},
           {".env", "TOKEN=a\n"},
           {"db/migrations/0000_base.sql", "create table base (id int);\n"},
           {"README.md", "shop\n"}});
    ASSERT_TRUE(edit("src/app.py", "def run():\n    return 2\n"));
    ASSERT_TRUE(edit("web/yarn.lock", "# v2\n"));
    ASSERT_TRUE(edit(".env", "TOKEN=b\n"));
    ASSERT_TRUE(edit("db/migrations/0001_init.sql", "create table t (id int);\n"));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    ImpactOverview* overview = window->browser()->overview();
    EXPECT_EQ(cardTitles(overview),
              QStringList({"Code changed, tests didn't", "Locked versions changed on their own",
                           "Permissions or secrets touched", "Database migrations"}));
    EXPECT_EQ(overview->assessmentSlot()->accessibleName(), "Assessment");
    QTreeView* tree = window->browser()->sidebar();
    const QModelIndex overviewRow = tree->model()->index(0, 0);
    EXPECT_EQ(overviewRow.data(ChangesTreeModel::BadgeRole).toInt(), 4);
    EXPECT_EQ(tree->currentIndex(), overviewRow);

    // A path on a card opens that file's page.
    QAbstractButton* link = nullptr;
    for (QAbstractButton* button : overview->findChildren<QAbstractButton*>())
        if (button->accessibleName() == "Show web/yarn.lock")
            link = button;
    ASSERT_TRUE(link);
    link->click();
    ASSERT_TRUE(showsDetail(*window, Detail::File));
    EXPECT_EQ(window->browser()->filePage()->path(), "web/yarn.lock");
    EXPECT_EQ(tree->currentIndex().data(ChangesTreeModel::IdRole).toString(), "web/yarn.lock");
}

// A path of about 100 characters, common in real repositories, shortens at its start on its card
// and keeps the file's name: the overview of a window at its first size (1100 by 750) never
// scrolls sideways, and no card reaches past the page.
TEST_F(ChangesWindowTest, ALongPathOnACardShortensInsteadOfWideningTheOverview) {
    const QString path = QStringLiteral(
        "services/payments/providers/european_union/strong_customer_authentication/"
        "three_d_secure_challenge.py");
    start({{path, "def challenge():\n    return None\n"}, {"README.md", "shop\n"}});
    ASSERT_TRUE(edit(path, "def challenge():\n    return True\n"));
    auto window = open(selection());
    window->resize(ChangesWindow::kDefaultSize);
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    ImpactOverview* overview = window->browser()->overview();
    ASSERT_TRUE(waitUntil([&] { return !overview->findChildren<SignalCard*>().isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(overview->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
    for (SignalCard* card : overview->findChildren<SignalCard*>())
        EXPECT_LE(card->mapTo(overview->viewport(), QPoint(card->width(), 0)).x(),
                  overview->viewport()->width())
            << card->accessibleName().toStdString();
    ElidedLabel* shown = nullptr;
    for (ElidedLabel* label : overview->findChildren<ElidedLabel*>())
        if (label->fullText() == path)
            shown = label;
    ASSERT_TRUE(shown);
    const QString drawn =
        shown->fontMetrics().elidedText(path, shown->elideMode(), shown->contentsRect().width());
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("…"))) << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith(QStringLiteral("three_d_secure_challenge.py")))
        << drawn.toStdString();
}

TEST_F(ChangesWindowTest, TheOverviewAndEachFilePageCarryTheAssessmentOfWhatTheyShow) {
    start({{"cart.py", "def total(items):\n    return 0\n"}, {"z.txt", "z\n"}});
    ASSERT_TRUE(edit("cart.py", "def total(items):\n    return sum(items)\n"));
    ASSERT_TRUE(edit("z.txt", "zz\n"));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    const auto overviewCards =
        window->browser()->overview()->assessmentSlot()->findChildren<OverviewAssessment*>();
    ASSERT_EQ(overviewCards.size(), 1);
    EXPECT_EQ(overviewCards[0]->key(), window->browser()->model().overviewAssessmentKey());

    // A file's strip follows the page: the key of the file shown, one strip at a time.
    for (const QString& path : {QStringLiteral("cart.py"), QStringLiteral("z.txt")}) {
        SCOPED_TRACE(path.toStdString());
        window->browser()->model().select(path);
        ASSERT_TRUE(waitUntil([&] {
            return window->browser()->filePage() && window->browser()->filePage()->path() == path;
        }));
        WholeFileView* body = window->browser()->filePage()->body();
        const auto strips = body->assessmentSlot()->findChildren<AssessmentStrip*>();
        ASSERT_EQ(strips.size(), 1);
        EXPECT_EQ(strips[0]->key(), body->model().assessmentKey());
        EXPECT_TRUE(strips[0]->key().contains(path));
    }
}

// The model is told each file's kind, the one the Overview's table counts it under, not how git
// changed it.
TEST_F(ChangesWindowTest, TheAssessmentsAreToldTheKindOfEachFile) {
    ScriptedModelServer server;
    harness.base.languageModel = [&server](AppSettings&) {
        return std::make_unique<LocalModelServer>(server.config());
    };
    start({{"src/app.ts", "export const a = 1;\n"},
           {"src/app.test.ts", "test('a', () => {});\n"},
           {"package.json", "{}\n"},
           {"Makefile", "all:\n"},
           {".env", "A=1\n"},
           {"README.md", "shop\n"},
           {"logo.svg", "<svg/>\n"},
           {"notes.xyz", "n\n"}});
    for (const char* name : {"src/app.ts", "src/app.test.ts", "package.json", "Makefile", ".env",
                             "README.md", "logo.svg"})
        ASSERT_TRUE(edit(name, "changed\n"));
    ASSERT_TRUE(edit("notes.xyz", "n\nmore\n"));
    ASSERT_TRUE(edit("later.xyz", "new\n"));
    ASSERT_TRUE(waitUntil([&] {
        return harness.model().languageModel().availability() ==
               LanguageModel::Availability::Available;
    }));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    ASSERT_TRUE(waitUntil([&] { return window->browser()->model().order().size() == 9; }));

    const nlohmann::ordered_json answer{{"risk", "low"},
                                        {"summary", "Small edits."},
                                        {"risks", nlohmann::ordered_json::array()},
                                        {"startWith", nlohmann::ordered_json::array()}};
    server.setDefaultReply(ScriptedModelServer::answer(answer));
    QAbstractButton* assess = widgettest::shownNamed<QAbstractButton>(
        *window->browser()->overview(), QStringLiteral("Assess All Changes"));
    ASSERT_TRUE(assess);
    assess->click();
    ASSERT_TRUE(waitUntil([&] { return server.chats().size() == 1; }));
    EXPECT_EQ(server.prompt(0).section(u'\n', 0, 10),
              QString::fromUtf8(
                  "Noticed: Dependencies changed; Permissions or secrets touched; Build or CI "
                  "changed\n"
                  "Changed files:\n"
                  "- .env (Configuration, +1 \u22121) \u2014 Permissions or secrets touched\n"
                  "- Makefile (Build & CI, +1 \u22121) \u2014 Build or CI changed\n"
                  "- README.md (Documentation, +1 \u22121)\n"
                  "- logo.svg (Assets, +1 \u22121)\n"
                  "- notes.xyz (Other, +1 \u22120)\n"
                  "- package.json (Dependencies, +1 \u22121) \u2014 Dependencies changed\n"
                  "- src/app.test.ts (Tests, +1 \u22121)\n"
                  "- src/app.ts (Code, +1 \u22121)\n"
                  "- later.xyz (Other, +1 \u22120)"));

    window->browser()->model().select(QStringLiteral(".env"));
    ASSERT_TRUE(waitUntil([&] {
        return window->browser()->filePage() && window->browser()->filePage()->path() == ".env";
    }));
    QAbstractButton* assessFile = widgettest::shownNamed<QAbstractButton>(
        *window->browser()->filePage(), QStringLiteral("Assess This Change"));
    ASSERT_TRUE(assessFile);
    assessFile->click();
    const auto filePrompt = [&] {
        for (qsizetype i = 1; i < server.chats().size(); ++i)
            if (server.prompt(i).startsWith(u"File: "))
                return server.prompt(i);
        return QString();
    };
    ASSERT_TRUE(waitUntil([&] { return !filePrompt().isEmpty(); }));
    EXPECT_TRUE(
        filePrompt().startsWith(QString::fromUtf8("File: .env (Configuration, +1 \u22121)\n")))
        << filePrompt().toStdString();
}

// "Colours for Go…" on a file's page asks for the settings window on its Languages tab.
TEST_F(ChangesWindowTest, TheLanguageHintOfAFilePageOpensTheLanguagesSettings) {
    start({{"main.go", "package main\n"}});
    ASSERT_TRUE(edit("main.go", "package main\n\nfunc main() {}\n"));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    window->browser()->model().select(QStringLiteral("main.go"));
    ASSERT_TRUE(showsDetail(*window, Detail::File));
    auto* hint = window->browser()->filePage()->findChild<LanguageHint*>();
    ASSERT_TRUE(hint && hint->isVisibleTo(window->browser()->filePage()));
    EXPECT_EQ(hint->text(), QStringLiteral("Colours for Go\u2026"));
    QSignalSpy requests(&harness.model(), &AppModel::settingsRequested);
    hint->click();
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(SettingsTabs::stored(harness.model().defaults()), SettingsTab::Languages);
}

TEST_F(ChangesWindowTest, AFilePageShowsTheWholeFileItsUsesAndMovesOnWhenMarkedViewed) {
    start({{"cart.py", "def total(items):\n    return 0\n\n\ndef tax():\n    return 1\n"},
           {"shop.py", "from cart import total\n\nprint(total([]))\n"},
           {"z.txt", "z\n"}});
    ASSERT_TRUE(edit("cart.py",
                     "def total(items):\n    return sum(items)\n\n\ndef tax():\n"
                     "    return 1\n"));
    ASSERT_TRUE(edit("z.txt", "zz\n"));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    window->browser()->model().select(QStringLiteral("cart.py"));
    ASSERT_TRUE(showsDetail(*window, Detail::File));
    FilePage* page = window->browser()->filePage();
    WholeFileView* body = page->body();
    ASSERT_TRUE(waitUntil([&] { return body->showsWholeFile(); }));
    EXPECT_TRUE(body->patchView()->file().patch.contains(" def tax():"));
    UsageStrip* strip = body->usageStrip();
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && body->model().usage().uses(); }));
    EXPECT_EQ(UsageStrip::names(body->model().usage()), "Changes total");
    EXPECT_EQ(UsageStrip::summary(body->model().usage(), "This Computer"),
              "\u00b7 used 2 times in 1 file");
    strip->header()->click();
    ASSERT_EQ(strip->matchButtons().size(), 2);
    strip->matchButtons()[0]->click();
    EXPECT_EQ(workspace.copied, QStringList({"shop.py:1"}));  // outside the diff: copied
    EXPECT_TRUE(workspace.opened.isEmpty());

    // "Viewed" marks the file and moves on to the next one.
    page->viewedBox()->click();
    ASSERT_TRUE(waitUntil([&] {
        return window->browser()->filePage() && window->browser()->filePage()->path() == "z.txt";
    }));
    window->browser()->model().select(QStringLiteral("cart.py"));
    ASSERT_TRUE(showsDetail(*window, Detail::File));
    page = window->browser()->filePage();
    EXPECT_TRUE(page->viewedBox()->isChecked());
    EXPECT_FALSE(page->changedNote()->isVisibleTo(page));

    // The agent changes the file again: the page shows the new patch and the mark has lapsed.
    ASSERT_TRUE(edit("cart.py",
                     "def total(items):\n    return sum(items) + 1\n\n\ndef tax():\n"
                     "    return 1\n"));
    // A poll under way (it may have read the file before the edit) ends before Refresh loads.
    ASSERT_TRUE(waitUntil([&] { return window->browser()->refreshButton()->isEnabled(); }));
    QSignalSpy loaded(&window->browser()->model(), &ChangesBrowserModel::diffChanged);
    window->browser()->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
    EXPECT_TRUE(page->changedNote()->isVisibleTo(page));
    EXPECT_FALSE(page->viewedBox()->isChecked());
    EXPECT_TRUE(window->browser()->subtitleLabel()->fullText().endsWith("0 of 2 viewed"));
}

// An agent may name a file so that it reads as another: "rtl<RLO>txt.exe<RLM>.md" draws as
// "rtldm.exe.txt". The tree, the page's header and its help show every such character as a mark.
TEST_F(ChangesWindowTest, ControlsInFileNamesAreShownAsMarksInTheTreeAndOnThePage) {
    const QString spoofed = QStringLiteral("odd/rtl\u202Etxt.exe\u200F.md");
    const QString broken = QStringLiteral("odd/new\nline.txt");
    start({{spoofed, "a\n"}, {broken, "a\n"}});
    ASSERT_TRUE(edit(spoofed, "b\n"));
    ASSERT_TRUE(edit(broken, "b\n"));
    auto window = open(selection());
    ASSERT_TRUE(showsDetail(*window, Detail::Overview));
    QStringList shown;
    QAbstractItemModel* tree = window->browser()->sidebar()->model();
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree->rowCount(parent); ++row) {
            const QModelIndex index = tree->index(row, 0, parent);
            shown << index.data(Qt::DisplayRole).toString();
            walk(index);
        }
    };
    walk(QModelIndex());
    EXPECT_TRUE(shown.contains(QStringLiteral("rtl\u2039RLO\u203Atxt.exe\u2039RLM\u203A.md")))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("new\u2039LF\u203Aline.txt")))
        << shown.join(u'|').toStdString();

    window->browser()->model().select(spoofed);
    ASSERT_TRUE(showsDetail(*window, Detail::File));
    ElidedLabel* path = nullptr;
    for (ElidedLabel* label : window->browser()->filePage()->findChildren<ElidedLabel*>()) {
        if (label->objectName() == "Path")
            path = label;
    }
    ASSERT_TRUE(path);
    EXPECT_EQ(path->fullText(), "odd/rtl\u2039RLO\u203Atxt.exe\u2039RLM\u203A.md");
}

// A daemon that does not know "git.file_diff" yet: the page shows the ordinary patch and the offer
// to restart the background service; after the restart the whole file is there.
TEST_F(ChangesWindowTest, AnOldDaemonGetsTheRestartBannerAndThenTheWholeFile) {
    ASSERT_TRUE(harness.base.startDaemon());
    const QString dir = harness.base.dir.path();
    const QString filter = dir + "/old-pivrad";
    linktest::writeScript(
        filter,
        "#!/bin/sh\n"
        "dir='" +
            dir +
            "'\n"
            "fifo=\"$dir/fifo.$$\"\n"
            "mkfifo \"$fifo\"\n"
            "'" +
            linktest::localBridgeDaemon() +
            "' \"$@\" < \"$fifo\" &\n"
            "exec 3> \"$fifo\"\n"
            "rm -f \"$fifo\"\n"
            // The request's own id: the first numeric "id" of the line (the session's id is text).
            "idof() { printf '%s' \"$1\" | grep -o '\"id\":[0-9][0-9]*' | head -n 1 | cut -d: -f2; "
            "}\n"
            "while IFS= read -r line; do\n"
            "  case \"$line\" in\n"
            "    *'\"method\":\"git.file_diff\"'*)\n"
            "      if [ ! -f \"$dir/updated\" ]; then\n"
            "        printf '{\"id\":%s,\"error\":{\"code\":-32601,\"message\":\"unknown method "
            "git.file_diff\"}}\\n' \"$(idof \"$line\")\"; continue\n"
            "      fi ;;\n"
            "    *'\"method\":\"daemon.shutdown\"'*)\n"
            "      touch \"$dir/updated\"\n"
            "      printf '{\"id\":%s,\"result\":{}}\\n' \"$(idof \"$line\")\"; exit 0 ;;\n"
            "  esac\n"
            "  printf '%s\\n' \"$line\" >&3\n"
            "done\n");
    AppModel::Services appServices = harness.base.services();
    appServices.link.tools.daemonPath = filter;
    AppModel model(appServices);
    HostConnection* local = model.host("local");
    local->connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return local->state() == HostConnection::State::Connected; }));
    repo = harness.repository("shop", {{"a.py", "def a():\n    return 1\n"}});
    CreateSessionParams params;
    params.cwd = repo;
    params.command = QStringLiteral("/bin/sh");
    auto connection = local->requireConnection();
    ASSERT_TRUE(connection);
    std::optional<LinkResult<SessionInfo>> created;
    callDaemon<SessionInfo>(*connection.value(), "session.create", params,
                            [&](LinkResult<SessionInfo> r) { created = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return created.has_value(); }) && created->ok());
    session = created->value();
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(local->sessions().begin(), local->sessions().end(),
                           [&](const SessionInfo& s) { return s.id == session.id; });
    }));
    ASSERT_TRUE(edit("a.py", "def a():\n    return 2\n"));

    ChangesWindow window(model, selection(), nullptr, services());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.browser(); }));
    window.browser()->model().select(QStringLiteral("a.py"));
    ASSERT_TRUE(showsDetail(window, Detail::File))
        << int(window.browser()->detail()) << " "
        << window.browser()->model().feed().error().value_or("no error").toStdString() << " "
        << window.browser()->model().order().join(',').toStdString() << " "
        << window.browser()->model().selection().value_or("none").toStdString();
    WholeFileView* body = window.browser()->filePage()->body();
    ASSERT_TRUE(waitUntil([&] { return body->model().needsUpdate(); }));
    EXPECT_TRUE(body->updateBanner()->isVisibleTo(body));
    EXPECT_FALSE(body->showsWholeFile());
    QPushButton* restart = nullptr;
    for (QPushButton* button : body->updateBanner()->findChildren<QPushButton*>())
        restart = button;
    ASSERT_TRUE(restart);
    EXPECT_EQ(restart->text(), "Restart");
    restart->click();
    EXPECT_TRUE(body->model().updating());
    // A poll the restart cuts off shows "No Changes to Show" until the next one builds the file's
    // page again: the page is looked up each time.
    const auto shown = [&]() -> WholeFileView* {
        FilePage* page = window.browser() ? window.browser()->filePage() : nullptr;
        return page ? page->body() : nullptr;
    };
    ASSERT_TRUE(harness.base.advanceUntil([&] { return shown() && shown()->showsWholeFile(); }));
    body = shown();
    EXPECT_FALSE(body->updateBanner()->isVisibleTo(body));
    EXPECT_FALSE(body->model().updating());
}

TEST_F(ChangesWindowTest, EveryWindowFollowsTheLayoutChosenInOne) {
    start({{"a.txt", "a\nb\n"}});
    ASSERT_TRUE(edit("a.txt", "a\nc\n"));
    auto other = harness.session(repo);
    ASSERT_TRUE(other);
    auto first = open(selection());
    auto second = open(SessionSelection{"local", other->id});
    ASSERT_TRUE(showsDetail(*first, Detail::Overview) && showsDetail(*second, Detail::Overview));
    // No stored layout: side by side.
    EXPECT_TRUE(first->browser()->layoutButton(PatchLayout::Split)->isChecked());
    first->browser()->layoutButton(PatchLayout::Unified)->click();
    EXPECT_EQ(harness.base.defaults->stringValue("changes.layout"), "unified");
    EXPECT_TRUE(second->browser()->layoutButton(PatchLayout::Unified)->isChecked());
    second->browser()->model().select(QStringLiteral("a.txt"));
    ASSERT_TRUE(showsDetail(*second, Detail::File));
    EXPECT_EQ(second->browser()->filePage()->body()->patchView()->effectiveLayout(),
              PatchLayout::Unified);

    // A screen reader's own action on a layout button, which toggles it without a click.
    QAccessibleInterface* split =
        QAccessible::queryAccessibleInterface(second->browser()->layoutButton(PatchLayout::Split));
    ASSERT_TRUE(split && split->actionInterface());
    const QStringList actions = split->actionInterface()->actionNames();
    ASSERT_FALSE(actions.isEmpty());
    split->actionInterface()->doAction(actions.first());
    EXPECT_EQ(harness.base.defaults->stringValue("changes.layout"), "split");
    EXPECT_TRUE(first->browser()->layoutButton(PatchLayout::Split)->isChecked());
}
