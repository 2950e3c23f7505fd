// The main window's content over a live model and the real daemon: which detail it shows (the
// welcome view, "Select a session", the session), the requests its buttons make, the worktree
// question of a removal with the requests each answer sends, and the window's notices.
#include "Views/Window/ContentView.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "AppModelTestSupport.hpp"
#include "Views/Components/Banner.hpp"
#include "Views/Sessions/SessionDetailView.hpp"
#include "Views/Window/NoticeBanners.hpp"
#include "Views/Window/WelcomeView.hpp"

using namespace apptest;

namespace {

using Detail = ContentView::Detail;

bool press(QMessageBox* box, const QString& text) {
    if (!box)
        return false;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text) {
            button->click();
            return true;
        }
    return false;
}

// The buttons' texts in name order (the platform lays them out by role).
QStringList buttonTexts(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* button : box->buttons())
        out << button->text();
    out.sort();
    return out;
}

// How the question names a local folder: "~" for the home folder.
QString shown(const QString& path) {
    const QString home = QDir::homePath();
    return path.startsWith(home + "/") ? "~" + path.mid(home.size()) : path;
}

}  // namespace

TEST(ContentView, ShowsWelcomeUntilAHostListsASessionThenTheHintThenTheSession) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    ContentView content(model, nullptr);
    content.resize(1100, 700);
    content.show();
    EXPECT_EQ(content.detail(), Detail::Welcome);

    // Return in the welcome view asks for a session with nothing preset; "Add Server…" for the
    // wizard in its add mode.
    content.welcome()->setFocus();
    QTest::keyClick(content.welcome(), Qt::Key_Return);
    ASSERT_TRUE(model.newSessionRequest());
    EXPECT_FALSE(model.newSessionRequest()->hostID || model.newSessionRequest()->directory ||
                 model.newSessionRequest()->projectID || model.newSessionRequest()->asTask);
    model.setNewSessionRequest(std::nullopt);
    content.welcome()->addServerButton()->click();
    ASSERT_TRUE(model.serverWizard());
    EXPECT_EQ(model.serverWizard()->kind, ServerWizardMode::Kind::Add);
    model.setServerWizard(std::nullopt);

    ASSERT_TRUE(h.connectLocal());
    const auto first = h.create("first", h.daemon.root());
    const auto second = h.create("second", h.daemon.root());
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(waitUntil([&] { return content.detail() == Detail::SelectHint; }));

    model.setSelection(SessionSelection{"local", first->id});
    ASSERT_TRUE(waitUntil([&] { return content.detail() == Detail::Session; }));
    QPointer<SessionDetailView> shown = content.sessionDetail();
    EXPECT_EQ(shown->session().id, first->id);
    EXPECT_EQ(content.window()->windowTitle(), "first");

    // Another session: a fresh detail view. A selection that resolves to nothing: the hint.
    model.setSelection(SessionSelection{"local", second->id});
    ASSERT_TRUE(waitUntil([&] { return !shown && content.sessionDetail(); }));
    EXPECT_EQ(content.sessionDetail()->session().id, second->id);
    model.setSelection(SessionSelection{"local", "gone"});
    ASSERT_TRUE(waitUntil([&] { return content.detail() == Detail::SelectHint; }));

    content.newSessionAction()->trigger();
    ASSERT_TRUE(content.newSessionSheet());
}

TEST(ContentView, AsksAboutAWorktreeAndAsksAgainWhenItHasChanges) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    const QString repo = QDir(h.daemon.root()).filePath("repo");
    ASSERT_TRUE(makeRepository(repo));
    h.recordRequests();
    AppModel& model = h.build();
    ASSERT_TRUE(h.connectLocal());
    const QString worktree = QDir(h.daemon.root()).filePath("wt-feature");
    ASSERT_TRUE(git(repo, {"worktree", "add", "-q", "-b", "feature", worktree}));
    const auto session = h.create("feature work", worktree);
    ASSERT_TRUE(session && session->worktree);
    // The removal stops the session before it asks.
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{session->id}));
    ASSERT_TRUE(h.waitForStatus(session->id, SessionStatus::Exited));

    ContentView content(model, nullptr);
    content.show();
    model.setWorktreeRemoval(AppModel::WorktreeRemoval{h.local(), *session, false});
    QMessageBox* question = content.worktreeQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Remove feature work?");
    EXPECT_EQ(question->informativeText(),
              "Its worktree at " + shown(session->worktree->root) +
                  " can be deleted too. Branch feature and its commits stay.");
    EXPECT_EQ(buttonTexts(question),
              QStringList({"Cancel", "Remove Session Only", "Remove Session and Worktree"}));

    QFile change(worktree + "/README.md");
    ASSERT_TRUE(change.open(QIODevice::Append));
    change.write("changed\n");
    change.close();
    h.clearRequests();
    ASSERT_TRUE(press(question, "Remove Session and Worktree"));
    EXPECT_FALSE(model.worktreeRemoval()) << "the choice closes the question";

    // The daemon refuses to delete changes: the question comes back in its second form.
    ASSERT_TRUE(h.advanceUntil([&] {
        return content.worktreeQuestion() && model.worktreeRemoval() &&
               model.worktreeRemoval()->hasChanges;
    }));
    question = content.worktreeQuestion();
    EXPECT_TRUE(question->informativeText().startsWith(
        "The worktree at " + shown(session->worktree->root) + " has uncommitted changes"));
    EXPECT_EQ(buttonTexts(question),
              QStringList({"Cancel", "Delete Worktree Anyway", "Remove Session Only"}));
    ASSERT_TRUE(press(question, "Remove Session Only"));
    ASSERT_TRUE(h.advanceUntil([&] { return !h.listed(session->id); }));
    EXPECT_TRUE(QFileInfo::exists(worktree)) << "the worktree stays";
    const QString removeRequest =
        "worktree.remove {\"force\":false,\"id\":\"" + session->id + "\"}";
    EXPECT_EQ(lines(h.requests({"worktree.remove"})), lines({removeRequest}));
    EXPECT_FALSE(content.worktreeQuestion());
    EXPECT_FALSE(content.removalAlert());
}

TEST(ContentView, AFailedRemovalShowsTheAlertAndTheQuestionStaysClosed) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    ASSERT_TRUE(h.connectLocal());
    const auto session = h.create("vanishing", h.daemon.root());
    ASSERT_TRUE(session);
    ContentView content(model, nullptr);
    content.show();

    SessionInfo ghost = *session;
    ghost.id = "no-such-session";
    ghost.worktree = WorktreeInfo{h.daemon.root(), h.daemon.root()};
    model.setWorktreeRemoval(AppModel::WorktreeRemoval{h.local(), ghost, true});
    ASSERT_TRUE(press(content.worktreeQuestion(), "Delete Worktree Anyway"));
    ASSERT_TRUE(h.advanceUntil([&] { return content.removalAlert() != nullptr; }));
    EXPECT_EQ(content.removalAlert()->text(), "Couldn't remove the session");
    EXPECT_FALSE(content.removalAlert()->informativeText().isEmpty());
    ASSERT_TRUE(press(content.removalAlert(), "OK"));
    EXPECT_FALSE(model.worktreeRemoval());
    EXPECT_FALSE(content.worktreeQuestion());
}

// A corrupt settings file once cost every saved server and project without a word. The window
// says that the settings were reset and where the old file is, until the user dismisses it; the
// next start, with a readable file, says nothing.
TEST(ContentView, SaysOnceThatTheSettingsWereResetAndWhereTheOldFileIs) {
    ModelHarness h;
    const QString file = h.dir.filePath(QStringLiteral("defaults.json"));
    QFile corrupt(file);
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly) && corrupt.write("{\"version\": 1, \"val") > 0);
    corrupt.close();
    h.defaults = std::make_unique<DefaultsStore>(file);
    {
        ContentView content(h.build(), nullptr);
        content.resize(900, 600);
        content.show();
        ASSERT_EQ(content.notices()->banners().size(), 1);
        Banner* banner = content.notices()->banners().front();
        ASSERT_TRUE(waitUntil([&] { return banner->width() > 800; }));
        EXPECT_EQ(banner->height(), banner->heightForWidth(banner->width()))
            << "as tall as the message wrapped at the window's width";
        EXPECT_EQ(banner->message(),
                  "Your settings couldn't be read, so Pivra started with new ones. The old "
                  "settings file is kept at " +
                      file + ".corrupt.");
        ASSERT_EQ(banner->actions().size(), 1);
        EXPECT_EQ(banner->actions()[0]->accessibleName(), "Dismiss");
        banner->actions()[0]->click();
        EXPECT_TRUE(content.notices()->banners().isEmpty());
        EXPECT_TRUE(content.notices()->isHidden());
    }
    h.destroyModel();
    h.defaults = std::make_unique<DefaultsStore>(file);
    EXPECT_TRUE(h.build().windowNotices().notices().isEmpty());
}

// Sessions lost when the daemon died once vanished from the app silently, the selected one with
// its scrollback. The window says which ended, until the user dismisses it; a session that had
// exited before ("Exited · code 1") is not blamed on the stop.
TEST(ContentView, SaysWhichSessionsEndedWhenTheBackgroundServiceStopped) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    ContentView content(model, nullptr);
    content.show();
    ASSERT_TRUE(h.connectLocal());
    const auto build = h.create("build", h.daemon.root());
    const auto failed = h.create("failed", h.daemon.root(), std::nullopt, std::nullopt,
                                 QStringLiteral("/bin/false"));
    const auto notes = h.create("notes", h.daemon.root());
    ASSERT_TRUE(build && failed && notes);
    ASSERT_TRUE(h.waitForStatus(failed->id, SessionStatus::Exited));
    model.setSelection(SessionSelection{"local", build->id});
    EXPECT_TRUE(content.notices()->banners().isEmpty());

    // The daemon dies, and its saved sessions with it, as a reboot once took them.
    const quint32 before = h.local()->info()->pid;
    ASSERT_EQ(::kill(static_cast<pid_t>(before), SIGKILL), 0);
    const QString socket = h.daemon.socketPath();
    const QString stem = socket.left(socket.lastIndexOf('.'));
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() != HostConnection::State::Connected; }));
    QFile::remove(stem + ".sessions.json");
    QDir(stem + ".history").removeRecursively();
    ASSERT_TRUE(h.advanceUntil([&] {
        return h.local()->state() == HostConnection::State::Connected &&
               h.local()->info()->pid != before;
    })) << h.daemon.log().toStdString();

    ASSERT_EQ(content.notices()->banners().size(), 1);
    Banner* banner = content.notices()->banners().front();
    EXPECT_EQ(banner->message(),
              "2 session(s) ended when the background service stopped: build, notes");
    banner->actions()[0]->click();
    EXPECT_TRUE(model.windowNotices().notices().isEmpty());
    EXPECT_TRUE(content.notices()->banners().isEmpty());
    ::kill(static_cast<pid_t>(h.local()->info()->pid), SIGTERM);
}
