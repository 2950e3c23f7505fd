// The top strip of the session detail: the session's icon, its name and status, where it runs
// (host, folder, git branch), and its actions as a row of round icon buttons and a "More" menu.
// Which buttons show, which are enabled, their titles and tooltips (with the current shortcut)
// and the menu's entries follow the `State` it is given; what each one does is the owner's
// `Handlers` (the session detail view runs them against the daemon).
//
// A narrow header keeps its title readable: the buttons go into the "More" menu, the least needed
// first (Copy Directory, Show in File Manager, the terminal, the summary, the changes), before the
// name and the place line shrink below a readable width. The menu is built anew whenever it
// opens, from the last state. GUI thread.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Settings/AgentPreset.hpp"

class AppModel;
class AppSettings;
class ElidedLabel;
class QMenu;
class QToolButton;
class SessionIcon;
class SessionPlaceLine;
class StatusLabel;

class SessionHeader : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kHeight = 64;

    struct State {
        SessionInfo session;
        QString hostID;
        QString hostName;
        bool connected = false;
        bool local = false;
        std::optional<AgentPreset> preset;  // the session's resolved agent preset
        bool showsChanges = false;
        bool showsSummary = false;
        bool showsCompanion = false;
        bool offersNewTask = false;  // the task store knows the session's repository
    };

    using Action = std::function<void()>;
    struct Handlers {
        Action toggleChanges, toggleSummary, toggleTerminal, reveal, copyDirectory;
        Action newSessionHere, newTask, rename, chooseIcon, doctor;
        Action restart, remove;             // exited sessions: at once
        Action confirmStop, confirmRemove;  // running sessions: ask first
    };

    // The model must outlive the header.
    SessionHeader(AppModel& model, Handlers handlers, QWidget* parent = nullptr);

    void setState(const State& state);
    const State& state() const { return m_state; }

    // The action buttons shown now, in order (the "More" button last).
    QList<QToolButton*> shownButtons() const;
    // The buttons the header has no room for, whose actions head the "More" menu.
    QList<QToolButton*> foldedButtons() const;
    // The "More" menu as it opens now (rebuilt from the state).
    QMenu* moreMenu();
    ElidedLabel* nameLabel() const { return m_name; }
    SessionPlaceLine* placeLine() const { return m_place; }
    QString metadataText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* addButton(const QString& symbol, const Action& action);
    // A narrow header keeps its room for the name: when the name and the status's words do not
    // fit side by side, the status shows its compact form (its words stay in its tooltip and
    // accessible name).
    void fitStatus();
    // Shows the buttons the state asks for that leave the title its readable width.
    void fitButtons();
    // The buttons that may go into the menu, the least needed first, with whether the state
    // asks for each.
    QList<std::pair<QToolButton*, bool>> foldable() const;
    void updateTexts();
    void updateIcon();
    void rebuildMenu();

    AppModel& m_model;
    const AppSettings& m_settings;
    Handlers m_handlers;
    State m_state;
    QWidget* m_icon;  // holds the session's icon, made anew for another host
    SessionIcon* m_sessionIcon = nullptr;
    QString m_iconHostID;  // the host and place the icon was made for
    bool m_iconLocal = false;
    ElidedLabel* m_name;
    StatusLabel* m_status;
    QWidget* m_titleRow;        // the name and the status
    SessionPlaceLine* m_place;  // host, folder and branch
    QToolButton* m_changes;
    QToolButton* m_summary;
    QToolButton* m_terminal;
    QToolButton* m_reveal;
    QToolButton* m_copy;
    QToolButton* m_more;
    QMenu* m_menu;
    int m_folded = 0;  // how many of the wanted foldable buttons are in the menu
};
