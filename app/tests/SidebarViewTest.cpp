// The sidebar as a user drives it, offscreen over the real daemon and real git: the context menus
// with their entries and conditions, the confirmations, the naming sheet, the delete command, the
// clean-up of finished tasks, drops on the list, and the rows' controls.
#include "Views/Sidebar/SidebarView.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "Design/Theme.hpp"
#include "SidebarTestSupport.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Components/NameSheet.hpp"
#include "Views/Components/SessionIcon.hpp"
#include "Views/Components/StatusLabel.hpp"
#include "Views/Sessions/SessionDetailView.hpp"
#include "Views/Sessions/SessionHeader.hpp"
#include "Views/Sidebar/HostHeader.hpp"
#include "Views/Sidebar/SessionRow.hpp"
#include "Views/Sidebar/SidebarList.hpp"

using namespace sidebartest;

namespace {

// Menu texts mark shortcut letters with '&'. Stripping every '&' lets "&Rename…" compare equal to
// "Rename…".
QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// The entries of a menu: "Text", "(off) Text" when disabled, "---" for separators, and a submenu's
// title followed by " >".
QStringList entries(QMenu* menu) {
    // A missing menu yields one marker line, so list comparisons fail with readable text instead
    // of dereferencing null.
    if (!menu)
        return {"(no menu)"};
    QStringList list;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            list << "---";
            continue;
        }
        QString text = plain(action->text());
        if (action->menu())
            text += " >";
        // A disabled entry is prefixed with "(off) ", as in "(off) Move Up".
        list << (action->isEnabled() ? text : "(off) " + text);
    }
    return list;
}

// Matches entries by their text with '&' removed. A miss records a non-fatal failure that lists
// the menu's entries and returns null, so callers must check the result.
QAction* entry(QMenu* menu, const QString& text) {
    if (!menu) {
        ADD_FAILURE() << "no menu to find " << text.toStdString() << " in";
        return nullptr;
    }
    for (QAction* action : menu->actions())
        if (plain(action->text()) == text)
            return action;
    ADD_FAILURE() << "no entry " << text.toStdString() << " in " << lines(entries(menu));
    return nullptr;
}

// Chooses the entry `text` of `menu`; false (and a failure) when the menu has none.
bool trigger(QMenu* menu, const QString& text) {
    QAction* action = entry(menu, text);
    if (action)
        action->trigger();
    return action != nullptr;
}

// The submenu of the entry `text`, or none.
QMenu* submenuOf(QMenu* menu, const QString& text) {
    QAction* action = entry(menu, text);
    return action ? action->menu() : nullptr;
}

// Returns the first visible top-level widget of type T. Windows already hidden, such as an
// answered message box, are skipped.
template <class T>
T* openWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// Clicks the button named `name` of the open message box; false when there is none.
bool answer(const QString& name) {
    // Buttons are matched by accessible name, for example "Stop Session" or "Cancel", not by their
    // displayed text.
    auto* box = openWindow<QMessageBox>();
    if (!box)
        return false;
    for (QAbstractButton* button : box->buttons())
        if (button->accessibleName() == name) {
            button->click();
            return true;
        }
    return false;
}

class SidebarViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        h.build();
        ASSERT_TRUE(h.connectLocal());
        // The two callbacks record what the sidebar asks of its owner: the host a doctor run was
        // requested for, and each new-session request. Tests then check these without any other
        // window.
        sidebar = std::make_unique<SidebarView>(
            model(), [this](HostConnection* host) { diagnosed = host; },
            [this](const NewSessionRequest& request) { requests << request; });
        // The fixed size keeps row geometry the same from run to run.
        sidebar->resize(280, 700);
        sidebar->show();
    }
    void TearDown() override {
        // Every top-level QDialog still open, such as a message box left by a failed step, is
        // closed before the sidebar is destroyed.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget))
                widget->close();
        sidebar.reset();
    }
    AppModel& model() { return h.model(); }
    // The menu of the row with `key`, once the sidebar shows it, built from the model as it is
    // now (the sidebar itself rebuilds its rows only on a later turn of the event loop).
    std::unique_ptr<QMenu> menuOf(const QString& key) {
        // rebuild is asked for first, then the loop runs until the row exists.
        sidebar->rebuild();
        if (!waitUntil([&] { return sidebar->indexOf(key) >= 0; })) {
            ADD_FAILURE() << "no row " << key.toStdString();
            return nullptr;
        }
        // The caller owns the returned menu, which is deleted when the unique_ptr goes.
        return std::unique_ptr<QMenu>(sidebar->contextMenu(sidebar->indexOf(key)));
    }
    // Session rows are keyed as "session:" + host id + "/" + session id.
    QString sessionKey(const QString& id) { return "session:local/" + id; }

    ModelHarness h;
    std::unique_ptr<SidebarView> sidebar;
    // A QPointer becomes null if the host object is deleted, rather than dangling.
    QPointer<HostConnection> diagnosed;
    QList<NewSessionRequest> requests;
};

TEST_F(SidebarViewTest, SessionMenuStopsRestartsRenamesAndRemovesThroughTheDaemon) {
    const auto session = h.create("worker", h.daemon.root());
    ASSERT_TRUE(session);
    auto menu = menuOf(sessionKey(session->id));
    ASSERT_TRUE(menu);
    // The entries of a running session. Stopping and removing both ask first, which the ellipses
    // show.
    EXPECT_EQ(lines(entries(menu.get())),
              lines({"Rename…", "Choose Icon…", "Copy Directory", "New Session Here",
                     "Move to Project >", "---", "Stop Session…", "Remove Session…"}));
    EXPECT_EQ(lines(entries(submenuOf(menu.get(), "Move to Project"))), lines({"New Project…"}))
        << "no projects: no separator";

    // Rename through the naming sheet: the placeholder is the folder, the field the name.
    ASSERT_TRUE(trigger(menu.get(), "Rename…"));
    auto* sheet = openWindow<NameSheet>();
    ASSERT_TRUE(sheet);
    // The sheet starts with the current name. Its placeholder is the last name of the session's
    // folder.
    EXPECT_EQ(sheet->field()->text(), "worker");
    EXPECT_EQ(sheet->field()->placeholderText(), QFileInfo(h.daemon.root()).fileName());
    // The surrounding spaces are trimmed away: the daemon ends up listing "renamed".
    sheet->field()->setText("  renamed  ");
    sheet->confirmButton()->click();
    // Confirming closes the sheet at once. The rename itself reaches the daemon later, hence the
    // wait that follows.
    EXPECT_FALSE(sidebar->naming());
    ASSERT_TRUE(waitUntil([&] {
        const auto listed = h.listed(session->id);
        return listed && listed->name == "renamed";
    }));

    // Stopping asks first, then the session exits and stays listed.
    menu = menuOf(sessionKey(session->id));
    ASSERT_TRUE(trigger(menu.get(), "Stop Session…"));
    auto* box = openWindow<QMessageBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Stop renamed?");
    ASSERT_TRUE(answer("Stop Session"));
    ASSERT_TRUE(h.waitForStatus(session->id, SessionStatus::Exited));

    // An exited session restarts and is removed without a question.
    menu = menuOf(sessionKey(session->id));
    // Past the first five entries and the separator, an exited session offers Restart and a Remove
    // without an ellipsis, meaning no question is asked.
    EXPECT_EQ(entries(menu.get()).mid(6), QStringList({"Restart Session", "Remove Session"}));
    ASSERT_TRUE(trigger(menu.get(), "Restart Session"));
    ASSERT_TRUE(waitUntil([&] {
        const auto listed = h.listed(session->id);
        return listed && listed->status != SessionStatus::Exited;
    }));
    // Restarted, the session runs again, so its removal asks once more.
    menu = menuOf(sessionKey(session->id));
    ASSERT_TRUE(trigger(menu.get(), "Remove Session…"));
    ASSERT_TRUE(answer("Remove Session"));
    EXPECT_TRUE(h.advanceUntil([&] { return !h.listed(session->id); }));
    // Every action succeeded, so no error is left to show.
    EXPECT_FALSE(sidebar->actionError());
}

TEST_F(SidebarViewTest, FailuresOfActionsShowInOneAlert) {
    const auto session = h.create("doomed", h.daemon.root());
    ASSERT_TRUE(session);
    // The menu is built while the host is connected and used only after it is gone, so its entries
    // act on a lost host.
    auto menu = menuOf(sessionKey(session->id));
    h.local()->disconnectFromDaemon();
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() != HostConnection::State::Connected; }));

    // The naming sheet closes; the rename then fails and the name stays.
    ASSERT_TRUE(trigger(menu.get(), "Rename…"));
    auto* sheet = openWindow<NameSheet>();
    ASSERT_TRUE(sheet);
    sheet->field()->setText("new name");
    sheet->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sidebar->actionError().has_value(); }));
    // The error names the host that could not be reached.
    EXPECT_EQ(sidebar->actionError(), QString("Not connected to This Computer."));
    auto* alert = openWindow<QMessageBox>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Action failed");
    ASSERT_TRUE(h.listed(session->id));
    EXPECT_EQ(h.listed(session->id)->name, "doomed");

    // The delete command reports a failed removal the same way.
    SessionInfo exited = *h.listed(session->id);
    // The copy is marked Exited in the host's list, so Delete will remove it without a question.
    exited.status = SessionStatus::Exited;
    h.local()->upsert(exited);
    model().setSelection(SessionSelection{"local", session->id});
    // The rename's alert is still open. Dismissing it with OK clears the stored error before the
    // next failure.
    ASSERT_TRUE(answer("OK"));
    EXPECT_FALSE(sidebar->actionError());
    // Delete acts on the selected session.
    QTest::keyClick(sidebar->list(), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] { return sidebar->actionError().has_value(); }));
    EXPECT_EQ(sidebar->actionError(), QString("Not connected to This Computer."));
}

TEST_F(SidebarViewTest, DeleteKeyRemovesExitedSessionsAndAsksForRunningOnes) {
    const auto running = h.create("running", h.daemon.root());
    // /bin/true exits at once, which gives a session that has already ended.
    const auto ended = h.create("ended", h.daemon.root(), std::nullopt, std::nullopt, "/bin/true");
    ASSERT_TRUE(running && ended);
    ASSERT_TRUE(h.waitForStatus(ended->id, SessionStatus::Exited));

    // Delete with nothing selected shows no question.
    QTest::keyClick(sidebar->list(), Qt::Key_Delete);
    EXPECT_FALSE(openWindow<QMessageBox>()) << "nothing selected, nothing asked";

    model().setSelection(SessionSelection{"local", ended->id});
    // An exited selected session is removed right away.
    QTest::keyClick(sidebar->list(), Qt::Key_Delete);
    EXPECT_FALSE(openWindow<QMessageBox>());
    ASSERT_TRUE(waitUntil([&] { return !h.listed(ended->id); }));

    model().setSelection(SessionSelection{"local", running->id});
    // A running selected session asks first. Cancel keeps it listed.
    QTest::keyClick(sidebar->list(), Qt::Key_Delete);
    auto* box = openWindow<QMessageBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Remove running?");
    ASSERT_TRUE(answer("Cancel"));
    EXPECT_TRUE(h.listed(running->id));
}

TEST_F(SidebarViewTest, HostMenusOfferServerEntriesOnlyForServers) {
    auto local = menuOf("host:local");
    // The local host offers no server entries, so there is no separator either.
    EXPECT_EQ(lines(entries(local.get())),
              lines({"New Session…", "Run Doctor", "Reconnect", "New Project…"}));
    ASSERT_TRUE(trigger(local.get(), "Run Doctor"));
    EXPECT_EQ(diagnosed, h.local());
    ASSERT_TRUE(trigger(local.get(), "New Session…"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().hostID, QString("local"));
    // A request from a host menu carries only the host id. Directory, project and the task flag
    // stay unset.
    EXPECT_FALSE(requests.first().directory || requests.first().projectID ||
                 requests.first().asTask);

    // With no name given, the host's name equals its alias and its id becomes "ssh:build".
    model().addRemote("build");
    auto server = menuOf("host:ssh:build");
    // Past the four entries it shares with the local host come a separator and the three server
    // entries.
    EXPECT_EQ(entries(server.get()).mid(4),
              QStringList({"---", "Reconnect/Repair…", "Rename…", "Remove Server…"}));
    ASSERT_TRUE(trigger(server.get(), "Reconnect/Repair…"));
    EXPECT_EQ(model().serverWizard(), ServerWizardMode::repair("ssh:build"));

    // Its name equals its alias: the field starts empty; an empty answer keeps the alias.
    ASSERT_TRUE(trigger(server.get(), "Rename…"));
    auto* sheet = openWindow<NameSheet>();
    ASSERT_TRUE(sheet);
    // The field starts empty because the name equals the alias. The alias is offered as the
    // placeholder instead.
    EXPECT_EQ(sheet->field()->text(), "");
    EXPECT_EQ(sheet->field()->placeholderText(), "build");
    sheet->field()->setText(" Build box ");
    sheet->confirmButton()->click();
    // The typed name is trimmed before it is stored.
    EXPECT_EQ(model().host("ssh:build")->host().name, "Build box");

    server = menuOf("host:ssh:build");
    ASSERT_TRUE(trigger(server.get(), "Remove Server…"));
    auto* box = openWindow<QMessageBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Remove Build box?");
    ASSERT_TRUE(answer("Remove Server"));
    // Confirming the question removes the host, so looking it up gives null.
    EXPECT_FALSE(model().host("ssh:build"));
}

TEST_F(SidebarViewTest, HostHeaderRetriesALostConnection) {
    // The header is fetched again on each call, because a rebuild can replace the row's widget.
    const auto header = [&] {
        return qobject_cast<HostHeader*>(sidebar->rowWidget(sidebar->indexOf("host:local")));
    };
    ASSERT_TRUE(waitUntil([&] { return header() != nullptr; }));
    // While connected, the header shows no control and has no button.
    EXPECT_EQ(header()->control(), HostHeaderModel::Control::None);
    EXPECT_FALSE(header()->controlButton());

    h.local()->disconnectFromDaemon();
    ASSERT_TRUE(waitUntil([&] { return header()->control() == HostHeaderModel::Control::Retry; }));
    QAbstractButton* retry = header()->controlButton();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->accessibleName(), "Retry");
    // The tooltip starts with the reason the host is not connected and ends with the hint to
    // retry.
    EXPECT_TRUE(retry->toolTip().startsWith("Not connected: ")) << retry->toolTip().toStdString();
    EXPECT_TRUE(retry->toolTip().endsWith("\nClick to retry."));

    // Clicking the button reconnects the host, after which the control disappears again.
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() == HostConnection::State::Connected; }));
    EXPECT_TRUE(waitUntil([&] { return header()->control() == HostHeaderModel::Control::None; }));
}

TEST_F(SidebarViewTest, ProjectMenusMoveRenameAndAssign) {
    const auto session = h.create("member", h.daemon.root());
    ASSERT_TRUE(session);
    ProjectStore& projects = model().projects();
    const Project first = projects.create("First");
    const Project second = projects.create("Second");
    // Project rows are keyed by the project's uuid without braces.
    const QString firstKey = "project:" + first.id.toString(QUuid::WithoutBraces);
    const QString secondKey = "project:" + second.id.toString(QUuid::WithoutBraces);

    auto menu = menuOf(firstKey);
    EXPECT_EQ(lines(entries(menu.get())),
              lines({"New Session in Project…", "Branch Prefix for Tasks…", "---",
                     "Link Git Repository…", "---", "Rename…", "(off) Move Up", "Move Down", "---",
                     "New Project…", "Delete Project"}));
    EXPECT_EQ(entries(menuOf(secondKey).get()).mid(6, 2),
              QStringList({"Move Up", "(off) Move Down"}));
    ASSERT_TRUE(trigger(menu.get(), "New Session in Project…"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().projectID, first.id);
    // A request from a project menu carries only the project id.
    EXPECT_FALSE(requests.first().hostID || requests.first().directory);

    // The branch prefix takes an empty answer and keeps a given one exactly.
    ASSERT_TRUE(trigger(menu.get(), "Branch Prefix for Tasks…"));
    auto* sheet = openWindow<NameSheet>();
    ASSERT_TRUE(sheet);
    // The branch prefix can be confirmed even when empty.
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    sheet->field()->setText("feature/");
    sheet->confirmButton()->click();
    // The prefix is stored exactly as typed, trailing slash included.
    EXPECT_EQ(projects.project(first.id)->branchPrefix, QString("feature/"));
    // A project name of spaces only cannot be confirmed.
    ASSERT_TRUE(trigger(menu.get(), "Rename…"));
    sheet = openWindow<NameSheet>();
    ASSERT_TRUE(sheet);
    sheet->field()->setText("   ");
    // A name of spaces only disables the confirm button. Rejecting the sheet leaves the name
    // unchanged.
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    sheet->reject();
    EXPECT_EQ(projects.project(first.id)->name, "First");

    // Move to Project: the current project is disabled; only an explicit member can leave.
    auto sessionMenu = menuOf(sessionKey(session->id));
    QMenu* submenu = submenuOf(sessionMenu.get(), "Move to Project");
    // Before any assignment, the submenu lists the projects. Choosing Second assigns the session
    // to it.
    ASSERT_TRUE(trigger(submenu, "Second"));
    EXPECT_EQ(projects.project("local", session->id), second.id);
    sessionMenu = menuOf(sessionKey(session->id));
    // Now an explicit member, the session gets "Remove from Project", and its own project is
    // disabled.
    EXPECT_EQ(lines(entries(submenuOf(sessionMenu.get(), "Move to Project"))),
              lines({"First", "(off) Second", "---", "New Project…", "Remove from Project"}));
    ASSERT_TRUE(trigger(submenuOf(sessionMenu.get(), "Move to Project"), "Remove from Project"));
    EXPECT_FALSE(projects.project("local", session->id));

    ASSERT_TRUE(trigger(menuOf(secondKey).get(), "Move Up"));
    // Move Up changes the order of the store's project list.
    EXPECT_EQ(projects.projects().first().id, second.id);
    ASSERT_TRUE(trigger(menuOf(firstKey).get(), "Delete Project"));
    EXPECT_FALSE(projects.project(first.id));
}

TEST_F(SidebarViewTest, RowsAreAsHighAsTheLinesTheyShow) {
    const QString repo = QDir(h.daemon.root()).filePath("repo");
    ASSERT_TRUE(makeRepository(repo));
    const auto plain = h.create("plain", h.daemon.root());
    // A session in a repository has a branch line to show, so its row is higher than the plain
    // one.
    const auto branched = h.create("branched", repo);
    ASSERT_TRUE(plain && branched);
    const auto height = [&](const QString& id) {
        const int index = sidebar->indexOf(sessionKey(id));
        // Yields -1 while the row does not exist yet.
        return index < 0 ? -1 : sidebar->list()->rowRect(index).height();
    };
    // Both rows are new widgets of one rebuild: the plain one must not keep room for a branch
    // line it never shows.
    ASSERT_TRUE(waitUntil([&] { return height(plain->id) > 0 && height(branched->id) > 0; }));
    // 36 is the lowest height accepted for a row of one line plus subtitle.
    EXPECT_GE(height(plain->id), 36);
    EXPECT_LT(height(plain->id), height(branched->id));
    // The list gives each row exactly the height its widget asks for.
    EXPECT_EQ(sidebar->rowWidget(sidebar->indexOf(sessionKey(plain->id)))->sizeHint().height(),
              height(plain->id));
}

TEST_F(SidebarViewTest, RowsKeepTheirHeightWhenMoreSessionsThanFitAndTheListScrolls) {
    // Fourteen sessions cannot fit in 300 pixels, so the list must scroll.
    sidebar->resize(280, 300);
    QStringList ids;
    for (int i = 0; i < 14; ++i) {
        const auto session = h.create(QStringLiteral("session-%1").arg(i), h.daemon.root());
        ASSERT_TRUE(session);
        ids << session->id;
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) {
            return sidebar->indexOf(sessionKey(id)) >= 0;
        });
    }));
    // The rows lower than they ask to be, as "index: height of hint".
    const auto squeezed = [&] {
        QStringList rows;
        for (const QString& id : ids) {
            const int index = sidebar->indexOf(sessionKey(id));
            const int height = sidebar->list()->rowRect(index).height();
            const int hint = sidebar->rowWidget(index)->sizeHint().height();
            if (height != hint)
                rows << QStringLiteral("%1: %2 of %3").arg(index).arg(height).arg(hint);
        }
        return rows;
    };
    // The list scrolls exactly when its scroll bar can move, meaning its maximum is above 0.
    const auto scrolls = [&] { return sidebar->list()->verticalScrollBar()->maximum() > 0; };
    // The result of the wait is ignored, so the two checks below report which condition failed.
    waitUntil([&] { return squeezed().isEmpty() && scrolls(); });
    EXPECT_EQ(squeezed(), QStringList());
    EXPECT_TRUE(scrolls());
}

TEST_F(SidebarViewTest, SessionRowsShowTheSharedIconAndStatusInTheSelectionsColours) {
    const auto shell = h.create("shell", h.daemon.root());
    ASSERT_TRUE(shell);
    SessionRow* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Rows appear only after a rebuild, so each poll asks for one.
        sidebar->rebuild();
        const int index = sidebar->indexOf(sessionKey(shell->id));
        row = index < 0 ? nullptr : qobject_cast<SessionRow*>(sidebar->rowWidget(index));
        return row != nullptr;
    }));
    // The row shows the agent glyph icon kind.
    EXPECT_EQ(row->icon()->kind(), SessionIcon::Kind::AgentGlyph);
    const auto statusColour = [&] { return row->statusLabel()->currentLook().color; };
    const auto listed = [&] {
        for (const SessionInfo& session : model().host("local")->sessions())
            if (session.id == shell->id)
                return session;
        // A default record comes back if the session is not listed.
        return SessionInfo{};
    };
    // The row follows the session's status (it may move on while the test looks).
    const auto showsOwnStatus = [&] {
        const SessionInfo session = listed();
        // The expected look comes from Theme for the session's current status and exit code, in
        // the light or dark variant that matches the row's palette.
        const Theme::StatusPresentation own = Theme::statusPresentation(
            session.status, session.exitCode, Theme::isDark(row->palette()));
        // The status title must also appear in the row's accessible name.
        return statusColour() == own.color && row->accessibleName().contains(own.title);
    };
    EXPECT_TRUE(waitUntil(showsOwnStatus)) << row->accessibleName().toStdString();

    // Selected, the status takes the selection's text colour, and its own colour back after.
    model().setSelection(SessionSelection{"local", shell->id});
    ASSERT_TRUE(waitUntil([&] { return row->isSelected(); }));
    // While selected, the status is drawn in the palette's highlighted text colour.
    EXPECT_EQ(statusColour(), row->palette().color(QPalette::HighlightedText));
    model().setSelection(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !row->isSelected(); }));
    EXPECT_TRUE(waitUntil(showsOwnStatus));
}

// While the daemon cannot be reached, the last status it reported may no longer hold: the row and
// the session's header say that the status is unknown, and say it again once the host is back.
TEST_F(SidebarViewTest, ASessionOnAHostThatCannotBeReachedShowsItsStatusAsUnknown) {
    const auto shell = h.create("shell", h.daemon.root());
    ASSERT_TRUE(shell);
    SessionRow* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sidebar->rebuild();
        const int index = sidebar->indexOf(sessionKey(shell->id));
        row = index < 0 ? nullptr : qobject_cast<SessionRow*>(sidebar->rowWidget(index));
        return row != nullptr;
    }));
    // The detail view needs focused actions. These have no target and a provider that returns
    // none.
    FocusedSessionActions focused{nullptr, [] { return nullptr; }};
    // A detail view of the same session supplies the header whose status is checked alongside the
    // row.
    SessionDetailView detail(
        model(), *h.local(), *shell, [](const NewSessionRequest&) {}, [] {}, &focused);
    detail.show();
    const auto unknown = [](const StatusLabel* label) {
        // The unknown look is recognised by its symbol name.
        return label->currentLook().symbol == "questionmark.circle";
    };
    auto* headerStatus = detail.header()->findChild<StatusLabel*>();
    ASSERT_NE(headerStatus, nullptr);
    EXPECT_FALSE(unknown(row->statusLabel()));
    EXPECT_FALSE(unknown(headerStatus));

    h.local()->disconnectFromDaemon();
    // Failed is waited for, not merely any state other than Connected.
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() == HostConnection::State::Failed; }));
    ASSERT_TRUE(h.listed(shell->id)) << "the host keeps its list while it is away";
    EXPECT_TRUE(waitUntil([&] { return unknown(row->statusLabel()); }));
    EXPECT_TRUE(row->accessibleName().contains(", Status unknown, on This Computer"))
        << row->accessibleName().toStdString();
    EXPECT_TRUE(waitUntil([&] { return unknown(headerStatus); }));
    EXPECT_EQ(headerStatus->currentLook().description, "Status unknown");

    // Reconnecting brings back a known status in both the row and the header.
    ASSERT_TRUE(h.connectLocal());
    EXPECT_TRUE(waitUntil([&] { return !unknown(row->statusLabel()); }));
    EXPECT_FALSE(row->accessibleName().contains("Status unknown"));
    EXPECT_TRUE(waitUntil([&] { return !unknown(headerStatus); }));
}

// A session's name and folder come from agents and the file system: a line break, a direction
// mark, an override or a zero-width space in them shows as its mark in the row's name, subtitle,
// tooltip and what a screen reader reads, never as the character itself.
TEST_F(SidebarViewTest, NamesShowTheirControlsAndDirectionMarksAsMarks) {
    // The folder name holds a right-to-left override, U+202E.
    const QString folder = QDir(h.daemon.root()).filePath(QString("app\u202Egpj.exe"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name holds a right-to-left mark, a line feed and a zero-width space.
    const auto session = h.create(QString("notes\u200F\nrm -rf ~\u200B"), folder);
    ASSERT_TRUE(session);
    SessionRow* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sidebar->rebuild();
        const int index = sidebar->indexOf(sessionKey(session->id));
        row = index < 0 ? nullptr : qobject_cast<SessionRow*>(sidebar->rowWidget(index));
        return row != nullptr;
    }));
    QStringList shown;
    for (ElidedLabel* label : row->findChildren<ElidedLabel*>())
        shown << label->fullText();
    EXPECT_TRUE(shown.contains(QString("notes‹RLM›‹LF›rm -rf ~‹ZWSP›"))) << lines(shown);
    EXPECT_TRUE(shown.join(' ').contains(QString("app‹RLO›gpj.exe"))) << lines(shown);
    // None of these raw characters may appear in the labels, the tooltip or the accessible name.
    const QString raw = QString("\u200F\u202E\u200B");
    for (const QString& text : {shown.join(' '), row->toolTip(), row->accessibleName()}) {
        SCOPED_TRACE(text.toStdString());
        for (const QChar c : raw)
            EXPECT_FALSE(text.contains(c));
    }
    // The tooltip starts with the folder path, with the override replaced by its mark.
    EXPECT_TRUE(row->toolTip().startsWith(QString(folder).replace(QChar(0x202E), "‹RLO›")));
    EXPECT_TRUE(row->accessibleName().startsWith(QString("notes‹RLM›‹LF›rm -rf ~‹ZWSP›, ")));
}

TEST_F(SidebarViewTest, ARowDraggedOntoAProjectHeaderJoinsIt) {
    const auto session = h.create("dragged", h.daemon.root());
    ASSERT_TRUE(session);
    const Project project = model().projects().create("Target");
    const QString header = "project:" + project.id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(waitUntil([&] {
        return sidebar->indexOf(sessionKey(session->id)) >= 0 && sidebar->indexOf(header) >= 0;
    }));

    // What a drag of the row carries, dropped on the project's header.
    SidebarList* list = sidebar->list();
    const QRect target = list->rowRect(sidebar->indexOf(header));
    ASSERT_TRUE(target.isValid());
    // As a text dragged from another program may carry it: one line ending in "\r\n".
    QMimeData mime;
    // The text must be trimmed of its trailing "\r\n" for its session id to match.
    mime.setText("local/" + session->id + "\r\n");
    // Enter and then move over the header's centre, as a real drag would.
    QDragEnterEvent enter(target.center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent move(target.center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    // An accepted move means the header offers to take the drop.
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(target.center()), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(model().projects().project("local", session->id), project.id);

    QMimeData stranger;
    stranger.setText("no slash here");
    QDropEvent refused(QPointF(target.center()), Qt::CopyAction, &stranger, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &refused);
    // A text without a slash names no session, so the drop is refused and nothing changes.
    EXPECT_FALSE(refused.isAccepted());
}

// Counts how often each watched row is shown again (a row sets its tooltip every time).
class RefreshCounter : public QObject {
  public:
    // Each watched row is remembered under a name and filtered for its events.
    void watch(QWidget* row, const QString& name) {
        m_names[row] = name;
        row->installEventFilter(this);
    }
    // Returns the names seen since the last call, sorted, and clears them, so each case sees only
    // its own refreshes.
    QStringList take() {
        QStringList shown = m_shown;
        shown.sort();
        m_shown.clear();
        return shown;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A row that is shown again sets its tooltip, so each ToolTipChange counts as one refresh.
        if (event->type() == QEvent::ToolTipChange)
            m_shown << m_names.value(watched);
        // Returns false so the event still reaches the row.
        return false;
    }

  private:
    QHash<QObject*, QString> m_names;
    QStringList m_shown;
};

// An update shows again only the rows it changes: a status, a rename, a session added (which
// keeps every other row's widget), and a list that did not change at all.
TEST_F(SidebarViewTest, AnUpdateShowsAgainOnlyTheRowsItChanges) {
    HostConnection* local = h.local();
    // Four idle records with the same creation time are ordered by their ids.
    for (const char* id : {"a", "b", "c", "d"})
        local->upsert(fixture(id, QStringLiteral("session ") + id, 100, SessionStatus::Idle));
    const auto widgetOf = [&](const QString& id) {
        // The rebuild runs before the lookup, so the widget found is the one currently shown.
        sidebar->rebuild();
        return sidebar->rowWidget(sidebar->indexOf(sessionKey(id)));
    };
    ASSERT_TRUE(waitUntil([&] { return widgetOf("d") != nullptr; }));
    RefreshCounter counter;
    QHash<QString, QWidget*> widgets;
    for (const char* id : {"a", "b", "c", "d"}) {
        widgets[id] = widgetOf(id);
        counter.watch(widgets[id], id);
    }
    // Copies the listed record, applies the change and upserts the result back into the host.
    const auto changed = [&](const char* id, const std::function<void(SessionInfo&)>& change) {
        SessionInfo session = *h.listed(id);
        change(session);
        local->upsert(session);
    };
    struct Case {
        const char* rule;
        std::function<void()> update;
        QStringList shown;
    };
    // Cases run in order on one sidebar. After each update and a rebuild, the refreshed rows are
    // compared with the expected names.
    const QList<Case> cases = {
        {"a status shows again its one row",
         [&] { changed("b", [](SessionInfo& s) { s.status = SessionStatus::Blocked; }); },
         {"b"}},
        {"a rename shows again its one row",
         [&] { changed("c", [](SessionInfo& s) { s.name = "renamed"; }); },
         {"c"}},
        {"a session added shows no other row again",
         [&] { local->upsert(fixture("e", "added", 200, SessionStatus::Idle)); },
         {}},
        {"the same list again shows nothing again", [&] { changed("a", [](SessionInfo&) {}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        c.update();
        sidebar->rebuild();
        EXPECT_EQ(counter.take(), c.shown);
    }
    for (const char* id : {"a", "b", "c", "d"})
        EXPECT_EQ(widgetOf(id), widgets[id]) << id << " kept its widget";
}

// By keyboard the list chooses sessions and keeps the focus; Return opens the session (its
// terminal is asked for) and a project header folds; a click opens the clicked session as well,
// and Delete in the list then acts on the clicked row.
TEST_F(SidebarViewTest, KeysChooseRowsAndKeepTheFocusUntilReturnOrAClickOpensOne) {
    HostConnection* local = h.local();
    local->upsert(fixture("a", "first", 100, SessionStatus::Idle));
    // b has exited. Its finishedAt is 30.
    local->upsert(fixture("b", "second", 200, SessionStatus::Exited, 30));
    const Project project = model().projects().create("Folded");
    const QString header = "project:" + project.id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(waitUntil(
        [&] { return sidebar->indexOf(sessionKey("b")) >= 0 && sidebar->indexOf(header) >= 0; }));
    // The sidebar is made the active window so that key clicks reach the focused list.
    QApplication::setActiveWindow(sidebar.get());
    sidebar->takeFocus();
    ASSERT_TRUE(waitUntil([&] { return sidebar->hasFocusWithin(); }));
    // The spy counts how often sessionOpened is emitted.
    QSignalSpy opened(sidebar.get(), &SidebarView::sessionOpened);
    SidebarList* list = sidebar->list();

    list->setCurrentRow(sidebar->indexOf(sessionKey("a")));
    QTest::keyClick(list, Qt::Key_Down);
    // Moving down selects b but does not open it.
    EXPECT_EQ(model().selection(), (SessionSelection{"local", "b"}));
    EXPECT_TRUE(sidebar->hasFocusWithin());
    EXPECT_EQ(opened.size(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    // Return opens the current session.
    EXPECT_EQ(opened.size(), 1);

    list->setCurrentRow(sidebar->indexOf(header));
    QTest::keyClick(list, Qt::Key_Return);
    // Return on a project header folds the project.
    EXPECT_TRUE(waitUntil([&] { return !model().projects().project(project.id)->isExpanded; }));

    // A click on the running session opens it; then Delete: the question is about that session.
    const QRect row = list->rowRect(sidebar->indexOf(sessionKey("a")));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    // A click both selects and opens the session.
    EXPECT_EQ(model().selection(), (SessionSelection{"local", "a"}));
    EXPECT_EQ(opened.size(), 2);
    // A press that does not end on its row (a drag begun and given up) opens nothing.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    // The press lands on a but the release lands on the header, so nothing opens.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->rowRect(sidebar->indexOf(header)).center());
    EXPECT_EQ(opened.size(), 2);
    // Delete acts on the clicked running session, so it asks before removing.
    QTest::keyClick(list, Qt::Key_Delete);
    QMessageBox* question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = openWindow<QMessageBox>()) != nullptr; }));
    EXPECT_EQ(question->text(), "Remove first?");
    question->reject();
}

// The buttons inside rows are widgets of their own: in the accessibility tree under the sidebar,
// and reached by Tab right after the list, before the sidebar's footer.
TEST_F(SidebarViewTest, RowButtonsAreReachedByTabAndReadByScreenReaders) {
    const Project project = model().projects().create("Reachable");
    const QString header = "project:" + project.id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(waitUntil([&] { return sidebar->indexOf(header) >= 0; }));
    QWidget* row = sidebar->rowWidget(sidebar->indexOf(header));
    // The first tool button in the header row is its folding chevron.
    QToolButton* chevron = row->findChild<QToolButton*>();
    ASSERT_TRUE(chevron);
    // The chevron's accessible name ends with the project's name.
    EXPECT_TRUE(chevron->accessibleName().endsWith(" Reachable"));

    QWidget* reached = nullptr;
    // The walk follows the focus chain from the list until it comes back round. It stops at the
    // chevron or at the footer's "Add Server…" button, whichever comes first.
    for (QWidget* next = sidebar->list()->nextInFocusChain(); next != sidebar->list();
         next = next->nextInFocusChain()) {
        if (next == chevron || next->accessibleName() == "Add Server…") {
            reached = next;
            break;
        }
    }
    EXPECT_EQ(reached, chevron) << "the row's button comes before the footer";

    // Found by walking the accessibility tree from the sidebar down.
    std::function<bool(QAccessibleInterface*)> holds = [&](QAccessibleInterface* node) {
        // Descends recursively and is true when the chevron appears anywhere below the given node.
        if (!node)
            return false;
        if (node->object() == chevron)
            return true;
        for (int i = 0; i < node->childCount(); ++i)
            if (holds(node->child(i)))
                return true;
        return false;
    };
    EXPECT_TRUE(holds(QAccessible::queryAccessibleInterface(sidebar.get())));
}

}  // namespace

namespace {

class SidebarTasksTest : public SidebarViewTest {
  protected:
    // Each test also gets a fresh repository named "repo" under the daemon's root.
    void SetUp() override {
        SidebarViewTest::SetUp();
        repo = QDir(h.daemon.root()).filePath("repo");
        ASSERT_TRUE(makeRepository(repo));
    }
    // A task on `branch` whose session is removed again, so the task stays without sessions.
    QString leftTask(const QString& branch) {
        // An empty string comes back when the session cannot be created or has no worktree.
        const auto session = h.create("tmp " + branch, repo, WorktreeRequest{branch, {}});
        if (!session || !session->worktree)
            return QString();
        // The tasks are refreshed while the session still works in the worktree, so the store
        // knows the repository before the session goes.
        EXPECT_TRUE(refreshTasks(model()));
        EXPECT_TRUE(removeSession(h, session->id));
        return session->worktree->root;
    }
    // Searches every repository's tasks for the branch. Returns nullopt when none has it.
    std::optional<TaskInfo> task(const QString& branch) {
        for (const auto& list : model().tasks().tasks())
            for (const TaskInfo& t : list)
                if (t.branch == branch)
                    return t;
        return std::nullopt;
    }

    QString repo;
};

TEST_F(SidebarTasksTest, CleanUpDiscardsOnlyTasksThatAreStillUntouched) {
    const auto one = h.create("one", repo);
    const auto two = h.create("two", repo);
    ASSERT_TRUE(one && two);
    const QString first = leftTask("a-first");
    const QString second = leftTask("b-second");
    const QString kept = leftTask("c-kept");
    ASSERT_FALSE(first.isEmpty() || second.isEmpty() || kept.isEmpty());
    // A commit on c-kept marks that task as touched, so it is not offered for clean-up.
    ASSERT_TRUE(git(kept, {"commit", "-q", "--allow-empty", "-m", "work"}));
    ASSERT_TRUE(refreshTasks(model()));
    // The older of the two (by creation, then id) anchors the repository.
    const auto repoRef = model().tasks().repo(*h.listed(one->id), *h.local());
    ASSERT_TRUE(repoRef);
    // The anchor is the repository's oldest session.
    const auto anchor = model().anchor(*repoRef);
    ASSERT_TRUE(anchor);
    const auto later = anchor->id == one->id ? two : one;

    auto menu = menuOf(sessionKey(anchor->id));
    // The count of 2 is a-first and b-second, both still untouched when the menu is built.
    QAction* cleanUp = entry(menu.get(), "Clean Up 2 Task(s)");
    ASSERT_TRUE(cleanUp);
    EXPECT_TRUE(cleanUp->isEnabled());
    EXPECT_FALSE(entries(menuOf(sessionKey(later->id)).get()).join(",").contains("Clean Up"))
        << "only the anchor offers the clean-up";

    // The second task gains a commit after the menu was built: it is skipped.
    ASSERT_TRUE(git(second, {"commit", "-q", "--allow-empty", "-m", "late work"}));
    // The action is taken after b-second gained its commit, so that task is skipped.
    cleanUp->trigger();
    ASSERT_TRUE(h.advanceUntil([&] { return !task("a-first"); }));
    // Discarding a task also deletes its worktree folder.
    EXPECT_TRUE(h.advanceUntil([&] { return !QFileInfo::exists(first); }));
    ASSERT_TRUE(refreshTasks(model()));
    EXPECT_TRUE(task("b-second")) << "gained a commit since the menu was built";
    EXPECT_TRUE(task("c-kept"));
    EXPECT_FALSE(sidebar->actionError());

    menu = menuOf(sessionKey(anchor->id));
    QAction* none = entry(menu.get(), "Clean Up 0 Task(s)");
    ASSERT_TRUE(none);
    // With no untouched task left, the entry reads 0 and is disabled.
    EXPECT_FALSE(none->isEnabled());
}

TEST_F(SidebarTasksTest, TaskRowsAndTaskSessionsOfferFinishingAndOnlyWebReviewLinks) {
    const auto anchor = h.create("anchor", repo);
    ASSERT_TRUE(anchor);
    const QString path = leftTask("feat/web");
    const auto working = h.create("on task", repo, WorktreeRequest{"feat/ftp", {}});
    ASSERT_TRUE(!path.isEmpty() && working);
    // Review links are read from git config under branch.<name>.pivrareview. One link is https,
    // the other ftp.
    ASSERT_TRUE(git(repo, {"config", "branch.feat/web.pivrareview", "https://example.com/mr/1"}));
    ASSERT_TRUE(git(repo, {"config", "branch.feat/ftp.pivrareview", "ftp://example.com/mr/2"}));
    ASSERT_TRUE(refreshTasks(model()));
    // The https link gives feat/web a review.
    ASSERT_TRUE(task("feat/web") && task("feat/web")->review);

    // Task rows are keyed as "task:" + host id + newline + worktree path.
    const QString taskKey = "task:local\n" + task("feat/web")->path;
    auto taskMenu = menuOf(taskKey);
    EXPECT_EQ(lines(entries(taskMenu.get())),
              lines({"New Session in Task…", "Finish…", "Open Merge Request", "---",
                     "Show in File Manager", "Copy Path", "Copy Branch Name"}));
    ASSERT_TRUE(trigger(taskMenu.get(), "New Session in Task…"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().directory, task("feat/web")->path);
    // A request from a task row carries the task's path as its directory and does not ask for a
    // new task.
    EXPECT_FALSE(requests.first().asTask);

    auto sessionMenu = menuOf(sessionKey(working->id));
    // The task session's menu starts with the finish entry. Its ftp link leaves the merge request
    // entry disabled.
    EXPECT_EQ(entries(sessionMenu.get()).mid(0, 3),
              QStringList({"Finish Task…", "(off) Open Merge Request", "---"}))
        << "an ftp link stays closed";

    // The session row of a task session carries the finish button and the branch line.
    const int index = sidebar->indexOf(sessionKey(working->id));
    auto* row = qobject_cast<SessionRow*>(sidebar->rowWidget(index));
    ASSERT_TRUE(row);
    // A task session's row shows both its finish button and its branch line, and is nested one
    // level deep.
    EXPECT_FALSE(row->finishButton()->isHidden());
    EXPECT_FALSE(row->branchLine()->isHidden());
    EXPECT_EQ(sidebar->rows().at(index).indent, 1);
    auto* anchorRow =
        qobject_cast<SessionRow*>(sidebar->rowWidget(sidebar->indexOf(sessionKey(anchor->id))));
    ASSERT_TRUE(anchorRow);
    // The anchor in the main checkout has no finish button but still shows its branch line.
    EXPECT_TRUE(anchorRow->finishButton()->isHidden());
    EXPECT_FALSE(anchorRow->branchLine()->isHidden()) << "on main";
}

}  // namespace
