// The app's commands in a main window's menu bar: "New Session…", "Settings…" and "Quit" in the
// File menu, the text sizes in the View menu, and the Session menu with the focused session's
// actions, the navigation between sessions and the nine numbered sessions in sidebar order. Every
// item carries the current key combination of its command from the user's shortcut settings, so a
// change in the keyboard settings shows at once ("Settings…" keeps Ctrl+Shift+comma).
//
// Items that act on a session follow the `SessionActions` of the frontmost window (through
// `FocusedSessionActions`); "Find…" and "Clear Scrollback" reach the session terminal that has the
// keyboard focus, and do nothing elsewhere. Every item is also an action of the window, so a
// terminal with the focus hands the items' keys to them. With a pane switch, the View menu has
// "Switch Between Sidebar and Terminal" (F6 unless rebound). The Help menu tells the app's name,
// version and what it is built with. Every item has an access key of its own within its menu, in
// each language (the numbered sessions their number), and the menus theirs in the menu bar. Texts
// and enabled states are kept current as the model, the settings and the focused actions change,
// so a key combination never hits a stale item. F10 opens the menu bar and Escape leaves it
// (`MenuBarKeyboard`).
//
// A child of the window it was installed into; the model and the focused actions must outlive it.
// GUI thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

#include "Model/SessionSelection.hpp"
#include "Model/Shortcuts/ShortcutCommand.hpp"
#include "Views/Components/SessionActions.hpp"

class AppModel;
class FocusedSessionActions;
class QAction;
class QMainWindow;
class QMenu;

class SessionCommands : public QObject {
    Q_OBJECT

  public:
    // The terminal commands of the focused session terminal.
    struct FocusedTerminal {
        std::function<void()> showFind;
        // Clears the view locally (home, erase screen and scrollback), tells the session's
        // daemon, then sends Control-L so the program redraws.
        std::function<void()> clearScrollback;
    };
    // The session terminal that has the keyboard focus in the key window, or none.
    using TerminalLookup = std::function<std::optional<FocusedTerminal>()>;

    // Adds the commands to `window`'s menu bar (reusing menus of the same names it has) and lives
    // as the window's child. Without `terminal`, the terminal is the window's focused session
    // terminal (`focusedTerminalOf`).
    static SessionCommands* install(QMainWindow& window, AppModel& model,
                                    FocusedSessionActions& focused, TerminalLookup terminal = {},
                                    std::function<void()> switchPane = {});
    // The session terminal (`PivraTerminalView`) that has the focus within `window`, or none.
    static TerminalLookup focusedTerminalOf(QWidget& window);

    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* viewMenu() const { return m_viewMenu; }
    QMenu* sessionMenu() const { return m_sessionMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    // The item of a menu command; `removeSession` gives the one item that reads "Close Session"
    // or "Close Window". None for the terminal commands, which have no item.
    QAction* action(ShortcutCommand command) const;
    QAction* quitAction() const { return m_quit; }
    // "Settings…": asks the model for the settings window.
    QAction* settingsAction() const { return m_settings; }
    // "Switch Between Sidebar and Terminal"; none without a pane switch.
    QAction* switchPaneAction() const { return m_switchPaneAction; }

    // Evaluates every text and enabled state now.
    void refresh();

  private:
    SessionCommands(QMainWindow& window, AppModel& model, FocusedSessionActions& focused,
                    TerminalLookup terminal, std::function<void()> switchPane);
    QAction* add(QMenu* menu, ShortcutCommand command, const QString& text,
                 std::function<void()> run);
    void buildFileMenu();
    void buildSessionMenu();
    void buildViewMenu();
    void buildHelpMenu();
    // Runs the focused window's action `member` when it is set at the moment of the call.
    void runFocused(SessionActions::Action SessionActions::*member);
    QString sessionTitle(int number, const QList<SessionSelection>& order) const;
    void scheduleRefresh();

    QMainWindow& m_window;
    AppModel& m_model;
    FocusedSessionActions& m_focused;
    TerminalLookup m_terminal;
    std::function<void()> m_switchPane;
    QAction* m_switchPaneAction = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_sessionMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_quit = nullptr;
    QAction* m_settings = nullptr;
    QList<QAction*> m_actions;  // by ShortcutCommand id; null for terminal commands
    bool m_refreshPending = false;
};
