/*
 * Builds File, View, Session and Help menus into a main window's menu bar, registers each command
 * item as a window action bound to the user's shortcut settings, and keeps texts and enabled
 * states current. Construction builds View before Session, because Session is placed right after
 * View, then routes the sidebar watcher, the focused actions and the model's show flags into one
 * coalesced refresh. Session items act through whatever `FocusedSessionActions` offers at trigger
 * time; Find and Clear Scrollback ask the terminal lookup on each trigger. `m_actions` maps
 * command ids to items, and commands without an item stay null.
 */
#include "App/SessionCommands.hpp"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include "Model/AppModel.hpp"
#include "Model/Shortcuts/MenuKeys.hpp"
#include "Model/Sidebar/SidebarTreeWatcher.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Components/MenuBarKeyboard.hpp"
#include "Views/Components/MenuText.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"

namespace {

// The menu of `menuBar` with this object name, made (with `title`) when there is none yet;
// `before` is the menu to insert a new one in front of, or none to append it.
QMenu* menuNamed(QMenuBar* menuBar, const QString& name, const QString& title,
                 QMenu* before = nullptr) {
    // Only direct children are searched. An existing menu keeps its title and position, and
    // `before` is then ignored.
    if (auto* existing = menuBar->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly))
        return existing;
    auto* menu = new QMenu(title, menuBar);
    menu->setObjectName(name);
    if (before)
        menuBar->insertMenu(before->menuAction(), menu);
    else
        menuBar->addMenu(menu);
    return menu;
}

// Gives `action` the menu command's own keys while no shortcut of the user holds them, now and
// after every change of the shortcuts.
void bindMenuKeys(QAction* action, MenuKeys::Command command, AppSettings& settings) {
    // Set now and again on each shortcutsChanged. The action is the connection's context, so the
    // update stops when the action is destroyed; `settings` is captured by reference and must
    // outlive the action.
    action->setShortcut(MenuKeys::keySequence(command, settings.shortcuts()));
    QObject::connect(&settings, &AppSettings::shortcutsChanged, action,
                     [action, command, &settings] {
                         action->setShortcut(MenuKeys::keySequence(command, settings.shortcuts()));
                     });
}

}  // namespace

SessionCommands* SessionCommands::install(QMainWindow& window, AppModel& model,
                                          FocusedSessionActions& focused, TerminalLookup terminal,
                                          std::function<void()> switchPane) {
    // The constructor parents the object to the window, so the caller does not own the returned
    // pointer.
    return new SessionCommands(window, model, focused, std::move(terminal), std::move(switchPane));
}

SessionCommands::TerminalLookup SessionCommands::focusedTerminalOf(QWidget& window) {
    // The window is held through a QPointer, so after it is destroyed the lookup yields nothing
    // instead of touching it.
    return [window = QPointer<QWidget>(&window)]() -> std::optional<FocusedTerminal> {
        // The window's focus child stays the same while one of its menus is open.
        QPointer<PivraTerminalView> view =
            window ? PivraTerminalView::containing(window->focusWidget()) : nullptr;
        if (!view)
            return std::nullopt;
        // Each command re-checks its own QPointer, so a FocusedTerminal kept past the view's
        // destruction does nothing.
        return FocusedTerminal{[view] {
                                   if (view)
                                       view->openFindBar();
                               },
                               [view] {
                                   if (view)
                                       view->clearCommand();
                               }};
    };
}

SessionCommands::SessionCommands(QMainWindow& window, AppModel& model,
                                 FocusedSessionActions& focused, TerminalLookup terminal,
                                 std::function<void()> switchPane)
    : QObject(&window),
      m_window(window),
      m_model(model),
      m_focused(focused),
      m_terminal(terminal ? std::move(terminal) : focusedTerminalOf(window)),
      m_switchPane(std::move(switchPane)) {
    // Sized to every command id before any `add`, because `add` writes by index; slots of commands
    // that get no item stay null.
    m_actions.fill(nullptr, ShortcutCommand::count);
    buildFileMenu();
    buildViewMenu();
    // Must follow buildViewMenu: the Session menu is positioned after the View menu's action.
    buildSessionMenu();
    buildHelpMenu();
    MenuBarKeyboard::install(window, *window.menuBar());

    auto* watcher = new SidebarTreeWatcher(model, this);
    // Every change signal goes through scheduleRefresh, so a burst of them yields one refresh on
    // the next event-loop pass.
    connect(watcher, &SidebarTreeWatcher::changed, this, &SessionCommands::scheduleRefresh);
    connect(&focused, &FocusedSessionActions::changed, this, &SessionCommands::scheduleRefresh);
    connect(&model, &AppModel::showsChangesChanged, this, &SessionCommands::scheduleRefresh);
    connect(&model, &AppModel::showsSummaryChanged, this, &SessionCommands::scheduleRefresh);
    // Opening the Session menu refreshes directly, so its items are current even while a scheduled
    // refresh is still pending.
    connect(m_sessionMenu, &QMenu::aboutToShow, this, &SessionCommands::refresh);
    // Fills the texts that buildSessionMenu left empty.
    refresh();
}

QAction* SessionCommands::action(ShortcutCommand command) const {
    // value() gives null both for an id past the list and for a command whose slot was never
    // filled.
    return m_actions.value(command.id());
}

QAction* SessionCommands::add(QMenu* menu, ShortcutCommand command, const QString& text,
                              std::function<void()> run) {
    // Menu texts carry their own access keys: the command titles serve the keyboard settings
    // and tooltips, where an "&" would show.
    auto* action = menu->addAction(text);
    // The object name is the command's raw value, so each item can be looked up by it.
    action->setObjectName(command.rawValue());
    // Menu items are reached through their window's menu bar and key combinations only; the
    // window lists them, so its terminals hand their keys over.
    action->setShortcutContext(Qt::WindowShortcut);
    m_window.addAction(action);
    m_model.settings().bindShortcut(action, command);
    connect(action, &QAction::triggered, this, std::move(run));
    // A command added twice would replace its earlier item in the table.
    m_actions[command.id()] = action;
    return action;
}

void SessionCommands::buildFileMenu() {
    m_fileMenu = menuNamed(m_window.menuBar(), QStringLiteral("fileMenu"), tr("&File"));
    add(m_fileMenu, ShortcutCommand::newSession, tr("&New Session…"),
        [this] { m_model.setNewSessionRequest(NewSessionRequest{}); });
    // Add Server has no shortcut command, so it is neither bound to settings nor stored in the
    // table.
    QAction* addServer = m_fileMenu->addAction(
        tr("Add &Server…"), this, [this] { m_model.setServerWizard(ServerWizardMode::add()); });
    addServer->setObjectName(QStringLiteral("addServer"));
    m_fileMenu->addSeparator();
    // Their own keys, unless the user gave them to a shortcut of theirs.
    m_settings = m_fileMenu->addAction(tr("Se&ttings…"), &m_model, &AppModel::openSettings);
    bindMenuKeys(m_settings, MenuKeys::Command::settings, m_model.settings());
    m_settings->setObjectName(QStringLiteral("settings"));
    // The menu roles let Qt move Settings, Quit and the About items into the application menu on
    // platforms that have one.
    m_settings->setMenuRole(QAction::PreferencesRole);
    m_settings->setShortcutContext(Qt::WindowShortcut);
    m_fileMenu->addSeparator();
    // Quit goes straight to QCoreApplication::quit; the action is also added to the window so its
    // keys work with the menu closed.
    m_quit = m_fileMenu->addAction(tr("&Quit"), qApp, &QCoreApplication::quit);
    bindMenuKeys(m_quit, MenuKeys::Command::quit, m_model.settings());
    m_quit->setObjectName(QStringLiteral("quit"));
    m_quit->setMenuRole(QAction::QuitRole);
    m_window.addAction(m_quit);
}

void SessionCommands::buildViewMenu() {
    m_viewMenu = menuNamed(m_window.menuBar(), QStringLiteral("viewMenu"), tr("&View"));
    AppSettings& settings = m_model.settings();
    add(m_viewMenu, ShortcutCommand::fontBigger, tr("&Bigger Text"),
        [&settings] { settings.setTerminalFontSize(settings.terminalFontSize() + 1); });
    add(m_viewMenu, ShortcutCommand::fontSmaller, tr("&Smaller Text"),
        [&settings] { settings.setTerminalFontSize(settings.terminalFontSize() - 1); });
    add(m_viewMenu, ShortcutCommand::fontReset, tr("&Actual Size"),
        [&settings] { settings.setTerminalFontSize(13); });
    m_viewMenu->addSeparator();
    // Without a pane switch the item and its separator are left out and switchPaneAction stays
    // null.
    if (m_switchPane) {
        // F6 by default, as desktop apps cycle their panes; the key the terminal gives up for it
        // while it is bound.
        m_switchPaneAction = add(m_viewMenu, ShortcutCommand::switchPane,
                                 tr("S&witch Between Sidebar and Terminal"), m_switchPane);
        m_viewMenu->addSeparator();
    }
}

void SessionCommands::buildHelpMenu() {
    m_helpMenu = menuNamed(m_window.menuBar(), QStringLiteral("helpMenu"), tr("&Help"));
    QAction* about = m_helpMenu->addAction(tr("&About Pivra"), this, [this] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, tr("About Pivra"),
                                    tr("Pivra %1").arg(QApplication::applicationVersion()),
                                    QMessageBox::Ok, &m_window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(
            tr("Runs command-line coding agents in long-lived terminal sessions, locally and on "
               "servers over SSH, and lets you watch, steer and review what they change.") +
            QStringLiteral("\n\n") +
            tr("Built with Qt %1, used under the GNU Lesser General Public License version 3.")
                .arg(QString::fromLatin1(qVersion())));
        box->setAccessibleName(tr("About Pivra"));
        box->open();
    });
    about->setObjectName(QStringLiteral("about"));
    about->setMenuRole(QAction::AboutRole);
    m_helpMenu->addAction(tr("About &Qt"), qApp, &QApplication::aboutQt)
        ->setMenuRole(QAction::AboutQtRole);
}

void SessionCommands::buildSessionMenu() {
    QMenuBar* bar = m_window.menuBar();
    // The Session menu follows the View menu, before any menu that comes after it (Window, Help).
    const QList<QAction*> menus = bar->actions();
    const qsizetype view = menus.indexOf(m_viewMenu->menuAction());
    // With menus [File, View, Window, Help], View is at 1, so Window becomes `next` and Session
    // goes in front of it. With View last, or an action after View that is not a menu, `next` is
    // null and Session is appended.
    QMenu* next = view >= 0 && view + 1 < menus.size() ? menus.at(view + 1)->menu() : nullptr;
    m_sessionMenu = menuNamed(bar, QStringLiteral("sessionMenu"), tr("&Session"), next);

    add(m_sessionMenu, ShortcutCommand::find, tr("&Find…"), [this] {
        // The lookup runs at trigger time, so the command follows whichever terminal has focus
        // then; with none it does nothing.
        if (const auto terminal = m_terminal ? m_terminal() : std::nullopt)
            terminal->showFind();
    });
    add(m_sessionMenu, ShortcutCommand::clearScrollback, tr("C&lear Scrollback"), [this] {
        if (const auto terminal = m_terminal ? m_terminal() : std::nullopt)
            terminal->clearScrollback();
    });
    m_sessionMenu->addSeparator();
    // The texts of the items whose text follows the state are set by `refresh`.
    add(m_sessionMenu, ShortcutCommand::toggleChanges, QString(),
        [this] { runFocused(&SessionActions::toggleChanges); });
    add(m_sessionMenu, ShortcutCommand::openChangesWindow, tr("Open Changes in &Window"),
        [this] { runFocused(&SessionActions::openChangesWindow); });
    add(m_sessionMenu, ShortcutCommand::toggleSummary, QString(),
        [this] { runFocused(&SessionActions::toggleSummary); });
    add(m_sessionMenu, ShortcutCommand::toggleTerminal, tr("Open or Hide &Terminal"),
        [this] { runFocused(&SessionActions::toggleTerminal); });
    add(m_sessionMenu, ShortcutCommand::restartSession, tr("&Restart Session"),
        [this] { runFocused(&SessionActions::restart); });
    add(m_sessionMenu, ShortcutCommand::removeSession, QString(), [this] {
        // Close Window takes precedence when both closeWindow and remove are set; refresh names
        // the item by the same rule.
        const auto actions = m_focused.current();
        if (actions && actions->closeWindow)
            actions->closeWindow();
        else if (actions && actions->remove)
            actions->remove();
    });
    m_sessionMenu->addSeparator();
    add(m_sessionMenu, ShortcutCommand::previousSession, tr("&Previous Session"),
        [this] { m_model.selectAdjacentSession(-1); });
    add(m_sessionMenu, ShortcutCommand::nextSession, tr("&Next Session"),
        [this] { m_model.selectAdjacentSession(1); });
    add(m_sessionMenu, ShortcutCommand::nextWaitingSession, tr("Next Session That Needs &You"),
        [this] { m_model.selectNextWaitingSession(); });
    m_sessionMenu->addSeparator();
    // Maps n to session1 + n - 1, so the nine session ids must be consecutive.
    for (int n = 1; n <= 9; ++n) {
        const ShortcutCommand command(
            static_cast<ShortcutCommand::Id>(ShortcutCommand::session1 + n - 1));
        // `n` is captured by value, so each item selects its own 1-based sidebar position.
        add(m_sessionMenu, command, QString(), [this, n] { m_model.selectSession(n); });
    }
}

void SessionCommands::runFocused(SessionActions::Action SessionActions::*member) {
    const auto actions = m_focused.current();
    // Both the focused actions and the chosen member are checked at call time, so an action
    // cleared since the last refresh is skipped.
    if (actions && (*actions).*member)
        ((*actions).*member)();
}

QString SessionCommands::sessionTitle(int number, const QList<SessionSelection>& order) const {
    // Number 3 with five entries reads "&3 · " plus the third session's name. Number 7 with five
    // entries, or an entry whose host or session is no longer found, falls back to "Session &7".
    if (number >= 1 && number <= order.size()) {
        const SessionSelection& entry = order.at(number - 1);
        if (HostConnection* host = m_model.host(entry.hostID))
            for (const SessionInfo& session : host->sessions())
                if (session.id == entry.sessionID)
                    return QStringLiteral("&%1 · ").arg(number) + MenuText::name(session.name);
    }
    // The number is the item's access key, as it is the session's.
    return tr("Session &%1").arg(number);
}

void SessionCommands::scheduleRefresh() {
    // At most one timer is pending, and later calls before it fires are dropped. The flag clears
    // before refresh runs, so a change during refresh schedules another pass.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // The timer's context is this object, so it never fires after destruction.
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void SessionCommands::refresh() {
    const auto actions = m_focused.current();
    // True only when there are focused actions and the given member holds a callable.
    const auto has = [&](SessionActions::Action SessionActions::*member) {
        return actions && bool((*actions).*member);
    };
    // Every command read here was given an item by buildSessionMenu, so action() is not null.
    action(ShortcutCommand::toggleChanges)
        ->setText(m_model.showsChanges() ? tr("Hide C&hanges") : tr("Show C&hanges"));
    action(ShortcutCommand::toggleChanges)->setEnabled(has(&SessionActions::toggleChanges));
    action(ShortcutCommand::openChangesWindow)->setEnabled(has(&SessionActions::openChangesWindow));
    action(ShortcutCommand::toggleSummary)
        ->setText(m_model.showsSummary() ? tr("Hide S&ummary") : tr("Show S&ummary"));
    action(ShortcutCommand::toggleSummary)->setEnabled(has(&SessionActions::toggleSummary));
    action(ShortcutCommand::toggleTerminal)->setEnabled(has(&SessionActions::toggleTerminal));
    action(ShortcutCommand::restartSession)->setEnabled(has(&SessionActions::restart));
    QAction* close = action(ShortcutCommand::removeSession);
    const bool closesWindow = has(&SessionActions::closeWindow);
    close->setText(closesWindow ? tr("&Close Window") : tr("&Close Session"));
    // Enabled when either closeWindow or remove is set, matching the order the trigger tries them.
    close->setEnabled(closesWindow || has(&SessionActions::remove));

    const QList<SessionSelection> order = m_model.sidebarOrder();
    for (int n = 1; n <= 9; ++n) {
        // at() is unchecked; buildSessionMenu filled all nine session slots.
        QAction* item = m_actions.at(ShortcutCommand::session1 + n - 1);
        item->setText(sessionTitle(n, order));
        // Numbers past the sidebar's length are disabled, so a key for a missing session does
        // nothing.
        item->setEnabled(n <= order.size());
    }
}
