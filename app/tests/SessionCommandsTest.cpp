// The menu bar's session commands over a real model: the focused window's actions, live key
// combinations, the numbered sessions in sidebar order over the real daemon, the text sizes, the
// items' access keys, and Alt with a menu's key from the terminal.
#include "App/SessionCommands.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include "AppModelTestSupport.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"
#include "Views/Terminal/TerminalFindBar.hpp"

using namespace apptest;

namespace {

// A main window with the commands, whose active window is whatever the test says.
struct CommandsFixture {
    explicit CommandsFixture(AppModel& model)
        : focused(nullptr, [this] { return active; }),
          commands(SessionCommands::install(window, model, focused)) {
        active = &window;
    }
    QAction* item(ShortcutCommand command) {
        commands->refresh();
        return commands->action(command);
    }

    QMainWindow window;
    QWidget* active = nullptr;
    FocusedSessionActions focused;
    SessionCommands* commands;
};

const ShortcutCommand kSessionItems[] = {
    ShortcutCommand::toggleChanges, ShortcutCommand::openChangesWindow,
    ShortcutCommand::toggleSummary, ShortcutCommand::toggleTerminal,
    ShortcutCommand::restartSession};

TEST(SessionCommands, FollowTheFrontWindowsActionsAndTheirKeyCombination) {
    ModelHarness h;
    AppModel& model = h.build();
    CommandsFixture f(model);
    QAction* close = f.item(ShortcutCommand::removeSession);

    // Nothing published (the settings window in front): every session item is off.
    EXPECT_EQ(close->text(), "&Close Session");
    EXPECT_FALSE(close->isEnabled());
    for (ShortcutCommand command : kSessionItems)
        EXPECT_FALSE(f.item(command)->isEnabled()) << command.rawValue().toStdString();

    // The session detail of the main window: its actions drive the items.
    QWidget detail(&f.window);
    QStringList ran;
    SessionActions actions;
    actions.toggleChanges = [&] { ran << "changes"; };
    actions.remove = [&] { ran << "remove"; };
    f.focused.publish(&detail, actions);
    EXPECT_TRUE(f.item(ShortcutCommand::toggleChanges)->isEnabled());
    EXPECT_FALSE(f.item(ShortcutCommand::toggleSummary)->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    f.item(ShortcutCommand::toggleChanges)->trigger();
    close->trigger();
    EXPECT_EQ(ran, QStringList({"changes", "remove"}));

    // The changes window in front: only "Close Window", on Close Session's combination.
    QMainWindow changesWindow;
    SessionActions closeOnly;
    closeOnly.closeWindow = [&] { ran << "close window"; };
    f.focused.publish(&changesWindow, closeOnly);
    f.active = &changesWindow;
    EXPECT_EQ(f.item(ShortcutCommand::removeSession)->text(), "&Close Window");
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(close->shortcut(), QKeySequence("Ctrl+Shift+W"));
    for (ShortcutCommand command : kSessionItems)
        EXPECT_FALSE(f.item(command)->isEnabled()) << command.rawValue().toStdString();
    close->trigger();
    EXPECT_EQ(ran.last(), "close window");

    // The main window in front again, and its detail gone: nothing is published any more.
    f.active = &f.window;
    EXPECT_EQ(f.item(ShortcutCommand::removeSession)->text(), "&Close Session");
    EXPECT_TRUE(close->isEnabled());
    f.focused.publish(&detail, std::nullopt);
    EXPECT_FALSE(f.item(ShortcutCommand::removeSession)->isEnabled());
}

TEST(SessionCommands, KeyCombinationsFollowTheShortcutSettingsAtOnce) {
    ModelHarness h;
    AppModel& model = h.build();
    CommandsFixture f(model);
    EXPECT_EQ(f.item(ShortcutCommand::find)->shortcut(), QKeySequence("Ctrl+Shift+F"));
    EXPECT_EQ(f.item(ShortcutCommand::newSession)->text(), "&New Session…");

    ShortcutSettings shortcuts = model.settings().shortcuts();
    shortcuts.set(std::nullopt, ShortcutCommand::find);
    shortcuts.set(KeyCombo::character("c", KeyCombo::command | KeyCombo::shift),
                  ShortcutCommand::toggleChanges);
    model.settings().setShortcuts(shortcuts);
    EXPECT_TRUE(f.item(ShortcutCommand::find)->shortcut().isEmpty());
    EXPECT_EQ(f.item(ShortcutCommand::find)->text(), "&Find…");
    EXPECT_EQ(f.item(ShortcutCommand::toggleChanges)->shortcut(), QKeySequence("Ctrl+Shift+C"));
}

TEST(SessionCommands, AKeyCombinationRunsTheFocusedActionThroughTheWindow) {
    ModelHarness h;
    AppModel& model = h.build();
    CommandsFixture f(model);
    QWidget* detail = new QWidget;
    f.window.setCentralWidget(detail);
    int removed = 0;
    SessionActions actions;
    actions.remove = [&] { ++removed; };
    f.focused.publish(detail, actions);
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    ASSERT_TRUE(
        waitUntil([&] { return f.commands->action(ShortcutCommand::removeSession)->isEnabled(); }));
    QTest::keyClick(&f.window, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(removed, 1);
    // Ctrl+W alone stays the terminal's.
    QTest::keyClick(&f.window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(removed, 1);
}

TEST(SessionCommands, NumberedItemsNameTheSessionsInSidebarOrderAndNavigate) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    AppModel& model = h.build();
    ASSERT_TRUE(h.connectLocal());
    CommandsFixture f(model);
    QStringList ids;
    for (const char* name : {"alpha", "beta", "a&b"}) {
        const auto session = h.create(name, h.daemon.root());
        ASSERT_TRUE(session);
        ids << session->id;
    }
    ASSERT_TRUE(waitUntil([&] { return f.item(ShortcutCommand::session3)->isEnabled(); }));
    // Created one after another, so sidebar order is creation order (ties by id).
    const QList<SessionSelection> order = model.sidebarOrder();
    ASSERT_EQ(order.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        const auto session = h.listed(order.at(n - 1).sessionID);
        ASSERT_TRUE(session);
        QString name = session->name;
        EXPECT_EQ(
            f.item(ShortcutCommand(ShortcutCommand::Id(ShortcutCommand::session1 + n - 1)))->text(),
            "&" + QString::number(n) + " · " + name.replace("&", "&&"));
    }
    for (int n = 4; n <= 9; ++n) {
        QAction* item =
            f.item(ShortcutCommand(ShortcutCommand::Id(ShortcutCommand::session1 + n - 1)));
        EXPECT_EQ(item->text(), QString("Session &%1").arg(n));
        EXPECT_FALSE(item->isEnabled());
    }

    f.item(ShortcutCommand::session2)->trigger();
    EXPECT_EQ(model.selection(), order.at(1));
    model.setSelection(std::nullopt);
    f.item(ShortcutCommand::previousSession)->trigger();
    EXPECT_EQ(model.selection(), order.at(2));
    model.setSelection(std::nullopt);
    f.item(ShortcutCommand::nextSession)->trigger();
    EXPECT_EQ(model.selection(), order.at(0));
}

TEST(SessionCommands, TextSizesStayWithinTheirBoundsAndNewSessionAsksAfresh) {
    ModelHarness h;
    AppModel& model = h.build();
    CommandsFixture f(model);
    model.settings().setTerminalFontSize(24);
    f.item(ShortcutCommand::fontBigger)->trigger();
    EXPECT_EQ(model.settings().terminalFontSize(), 24);
    EXPECT_TRUE(f.item(ShortcutCommand::fontBigger)->isEnabled());
    f.item(ShortcutCommand::fontSmaller)->trigger();
    EXPECT_EQ(model.settings().terminalFontSize(), 23);
    f.item(ShortcutCommand::fontReset)->trigger();
    EXPECT_EQ(model.settings().terminalFontSize(), 13);

    f.item(ShortcutCommand::newSession)->trigger();
    ASSERT_TRUE(model.newSessionRequest());
    const NewSessionRequest first = *model.newSessionRequest();
    EXPECT_FALSE(first.hostID || first.directory || first.projectID || first.asTask);
    f.item(ShortcutCommand::newSession)->trigger();
    EXPECT_NE(model.newSessionRequest()->id, first.id);
}

TEST(SessionCommands, ShowOrHideTextsFollowThePanels) {
    ModelHarness h;
    AppModel& model = h.build();
    CommandsFixture f(model);
    EXPECT_EQ(f.item(ShortcutCommand::toggleChanges)->text(), "Show C&hanges");
    model.setShowsChanges(true);
    EXPECT_EQ(f.item(ShortcutCommand::toggleChanges)->text(), "Hide C&hanges");
    EXPECT_EQ(f.item(ShortcutCommand::toggleSummary)->text(), "Show S&ummary");
    model.setShowsSummary(true);
    EXPECT_EQ(f.item(ShortcutCommand::toggleSummary)->text(), "Hide S&ummary");
}

}  // namespace

TEST(SessionCommands, TheFileMenuOpensTheServerWizardForANewServer) {
    ModelHarness h;
    AppModel& model = h.build();
    CommandsFixture f(model);
    auto* addServer = f.window.findChild<QAction*>("addServer");
    ASSERT_TRUE(addServer);
    EXPECT_EQ(addServer->text(), "Add &Server…");
    addServer->trigger();
    EXPECT_EQ(model.serverWizard(), ServerWizardMode::add());
}

namespace {

// A main window whose content is a session terminal beside a text field, with the commands
// installed as the app installs them (no lookup given: the window's focused terminal).
struct TerminalWindowFixture {
    explicit TerminalWindowFixture(AppModel& model) : focused(nullptr, [this] { return &window; }) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        terminal = new PivraTerminalView(content);
        field = new QLineEdit(content);
        column->addWidget(terminal);
        column->addWidget(field);
        window.setCentralWidget(content);
        commands = SessionCommands::install(window, model, focused, {}, [this] { ++switches; });
        QObject::connect(terminal, &TerminalView::sendBytes,
                         [this](const QByteArray& bytes) { sent += bytes; });
        window.resize(800, 500);
        window.show();
    }

    QMainWindow window;
    FocusedSessionActions focused;
    PivraTerminalView* terminal;
    QLineEdit* field;
    SessionCommands* commands = nullptr;
    QByteArray sent;
    int switches = 0;
};

}  // namespace

// Find and Clear Scrollback act on the terminal that has the focus, by menu and by key, and on
// nothing while the focus is elsewhere.
TEST(SessionCommands, FindAndClearScrollbackReachTheFocusedTerminal) {
    ModelHarness h;
    AppModel& model = h.build();
    TerminalWindowFixture f(model);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    for (int line = 1; line <= 200; ++line)
        f.terminal->feed(QByteArray::number(line) + "\r\n");
    ASSERT_GT(f.terminal->screen().scrollbackSize(), 0);
    auto* findBar = f.terminal->findChild<TerminalFindBar*>();
    ASSERT_TRUE(findBar);

    f.field->setFocus();
    f.commands->action(ShortcutCommand::find)->trigger();
    f.commands->action(ShortcutCommand::clearScrollback)->trigger();
    EXPECT_FALSE(findBar->isVisible());
    EXPECT_GT(f.terminal->screen().scrollbackSize(), 0);

    f.terminal->setFocus();
    QTest::keyClick(f.terminal, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.terminal->screen().scrollbackSize(), 0);
    EXPECT_EQ(f.sent, "\x0c") << "the program is asked to redraw";
    f.commands->action(ShortcutCommand::find)->trigger();
    EXPECT_TRUE(findBar->isVisible());
    EXPECT_TRUE(findBar->isAncestorOf(QApplication::focusWidget()));
}

// The keys the menus show work while the terminal has the focus, and the program never sees
// them; every other key still goes to the program.
TEST(SessionCommands, TheMenusKeysWorkFromTheTerminal) {
    ModelHarness h;
    AppModel& model = h.build();
    TerminalWindowFixture f(model);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    f.terminal->setFocus();
    ASSERT_TRUE(waitUntil([&] { return f.terminal->hasFocus(); }));
    struct Case {
        const char* rule;
        int key;
        Qt::KeyboardModifiers modifiers;
        int fontSize;
        int switches;
        QByteArray sent;
    };
    const QList<Case> cases = {
        {"Ctrl++ makes the text bigger", Qt::Key_Plus, Qt::ControlModifier, 14, 0, ""},
        {"Ctrl+- makes it smaller", Qt::Key_Minus, Qt::ControlModifier, 13, 0, ""},
        {"Ctrl+0 resets it", Qt::Key_0, Qt::ControlModifier, 13, 0, ""},
        {"Ctrl+2 is the second session's key, not the program's", Qt::Key_2, Qt::ControlModifier,
         13, 0, ""},
        {"F6 switches the pane", Qt::Key_F6, Qt::NoModifier, 13, 1, ""},
        {"Ctrl+R is no menu's key and goes to the program", Qt::Key_R, Qt::ControlModifier, 13, 1,
         "\x12"},
        {"Tab goes to the program", Qt::Key_Tab, Qt::NoModifier, 13, 1, "\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        f.sent.clear();
        QTest::keyClick(f.terminal, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(model.settings().terminalFontSize(), c.fontSize);
        EXPECT_EQ(f.switches, c.switches);
        EXPECT_EQ(f.sent, c.sent);
    }
    EXPECT_EQ(f.commands->switchPaneAction()->shortcut(), QKeySequence(Qt::Key_F6));

    // Ctrl with "=", the key "+" is typed with, makes the text bigger as well.
    f.sent.clear();
    QTest::keyClick(f.terminal, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(model.settings().terminalFontSize(), 14);
    EXPECT_EQ(f.sent, "");

    // The pane switch turned off in the keyboard settings: F6 is the program's again.
    ShortcutSettings shortcuts = model.settings().shortcuts();
    shortcuts.set(std::nullopt, ShortcutCommand::switchPane);
    model.settings().setShortcuts(shortcuts);
    f.sent.clear();
    QTest::keyClick(f.terminal, Qt::Key_F6);
    EXPECT_EQ(f.switches, 1);
    EXPECT_EQ(f.sent, "\x1b[17~");
}

// Every item of the menu bar's menus, and every menu in the bar, has an access key of its own in
// its menu, in either state of the items whose text follows the panels.
TEST(SessionCommands, EveryMenuItemHasAnAccessKeyOfItsOwn) {
    ModelHarness h;
    AppModel& model = h.build();
    TerminalWindowFixture f(model);
    const auto check = [](const QString& where, const QList<QAction*>& items) {
        QMap<QKeySequence, QString> taken;
        for (const QAction* item : items) {
            if (item->isSeparator())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            EXPECT_FALSE(key.isEmpty())
                << where.toStdString() << ": " << item->text().toStdString();
            if (key.isEmpty())
                continue;
            EXPECT_FALSE(taken.contains(key))
                << where.toStdString() << ": " << item->text().toStdString() << " and "
                << taken.value(key).toStdString();
            taken.insert(key, item->text());
        }
    };
    for (const bool shown : {false, true}) {
        model.setShowsChanges(shown);
        model.setShowsSummary(!shown);
        f.commands->refresh();
        check("menu bar", f.window.menuBar()->actions());
        for (QMenu* menu : {f.commands->fileMenu(), f.commands->viewMenu(),
                            f.commands->sessionMenu(), f.commands->helpMenu()})
            check(menu->title(), menu->actions());
    }
}

// Alt with a menu's access key opens that menu from the terminal only where the user gave the Alt
// keys to the menus; by default every Alt key is the program's, and Alt with any other letter is
// the program's either way: Escape and the letter, never the bare letter.
TEST(SessionCommands, AltWithAMenusKeyOpensItFromTheTerminalOnlyWhereAltIsForTheMenus) {
    ModelHarness h;
    AppModel& model = h.build();
    TerminalWindowFixture f(model);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    struct Case {
        const char* rule;
        TerminalOptionKey meta;
        Qt::Key key;
        QMenu* opens;
        QByteArray sent;
    };
    const Case cases[] = {
        {"Alt for the menus: Alt+F opens the File menu", TerminalOptionKey::MenuLetters, Qt::Key_F,
         f.commands->fileMenu(), ""},
        {"Alt for the menus: Alt+S opens the Session menu", TerminalOptionKey::MenuLetters,
         Qt::Key_S, f.commands->sessionMenu(), ""},
        {"Alt for the menus: Alt+X is no menu's key", TerminalOptionKey::MenuLetters, Qt::Key_X,
         nullptr,
         "\x1b"
         "x"},
        {"the default: Alt+F is the program's Meta-F", TerminalOptionKey::Both, Qt::Key_F, nullptr,
         "\x1b"
         "f"},
        {"the default: Alt+X too", TerminalOptionKey::Both, Qt::Key_X, nullptr,
         "\x1b"
         "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        f.terminal->setOptionKey(c.meta);
        f.terminal->setFocus();
        ASSERT_TRUE(waitUntil([&] { return f.terminal->hasFocus(); }));
        f.sent.clear();
        QTest::keyClick(f.terminal, c.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), c.opens);
        EXPECT_EQ(f.sent, c.sent);
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menu->close();
            ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
        }
    }
}
