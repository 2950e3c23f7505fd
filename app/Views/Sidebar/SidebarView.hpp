// The main window's left column: the list of projects and hosts with their sessions, task
// branches and repositories (the rows of `SidebarTree`, rebuilt whenever the model changes), and
// below it the usage block and the "Add Server…" and "New Project" buttons. Choosing a session row
// selects that session in the root model; a selection made elsewhere shows here. Session rows can
// be dragged onto a project (or their host's header) to move them; every row has a context menu
// built anew each time it opens. Choosing a row by keyboard keeps the keyboard focus in the
// sidebar; a click on a session row or opening it (Return, double click) asks for its terminal
// (`sessionOpened`), opening a project header folds or unfolds it.
//
// The sidebar presents what its menus ask for, one optional piece of state each: the stop and
// remove confirmations, the naming sheet, the icon picker, the project and finish-task sheets
// (through `SidebarSheets`), and the "Action failed" alert that shows the failure of an action
// that waited for a daemon. Closing a presentation by any choice clears its state.
//
// The model must outlive the sidebar; so must a `SidebarSheets` given to it. GUI thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

#include "Model/AppModel.hpp"
#include "Model/Projects/ProjectSheetMode.hpp"
#include "Model/Sidebar/SidebarTree.hpp"
#include "Model/Tasks/FinishRequest.hpp"

class QDialog;
class QMenu;
class QMessageBox;
class SidebarList;
class SidebarRowWidget;
class SidebarSheets;
class SidebarTreeWatcher;
struct SidebarRowActions;

class SidebarView : public QWidget {
    Q_OBJECT

  public:
    using OpenDiagnostics = std::function<void(HostConnection* host)>;
    using NewSession = std::function<void(const NewSessionRequest& request)>;

    // What the naming sheet asks for.
    struct Naming {
        enum class Kind { RenameProject, BranchPrefix, RenameSession, RenameHost };
        Kind kind = Kind::RenameProject;
        QUuid project;                  // RenameProject, BranchPrefix
        QPointer<HostConnection> host;  // RenameSession, RenameHost
        SessionInfo session;            // RenameSession: the session as the menu saw it
    };

    // A host and a copy of one of its sessions, as they were when a menu entry was chosen.
    struct HostSession {
        QPointer<HostConnection> host;
        SessionInfo session;
    };

    // `openDiagnostics` shows the diagnostics of a host; `onNewSession` asks for the new-session
    // sheet.
    SidebarView(AppModel& model, OpenDiagnostics openDiagnostics, NewSession onNewSession,
                QWidget* parent = nullptr);
    ~SidebarView() override;

    // Who builds the project and finish-task sheets; none drops those requests.
    void setSheets(SidebarSheets* sheets) { m_sheets = sheets; }

    // --- The tree (SidebarView.cpp) ---
    const QList<SidebarTree::Row>& rows() const { return m_rows; }
    SidebarList* list() const { return m_list; }
    SidebarRowWidget* rowWidget(int index) const;
    // The index of the row with `key`, or -1.
    int indexOf(const QString& key) const;
    // Builds the rows now (otherwise done once per turn of the event loop after a change); only
    // the rows that changed are shown again.
    void rebuild();
    // Whether the keyboard focus is in the sidebar.
    bool hasFocusWithin() const;
    // Whether the user is browsing the list: it has the focus and they work in it.
    bool isBrowsing() const;
    // Gives the list the keyboard focus.
    void takeFocus();
    // The delete command: removes an exited selected session, asks before removing another.
    void deleteSelected();

    // --- Menus (SidebarViewMenus.cpp) ---
    // The context menu of the row at `index`, built from the model as it is now; the caller owns
    // it. None for a row without a menu.
    QMenu* contextMenu(int index);

    // --- Naming (SidebarViewNaming.cpp) ---
    void startNaming(const Naming& naming);
    void commitNaming();
    const std::optional<Naming>& naming() const { return m_naming; }
    QString draftName() const { return m_draftName; }
    QString namingTitle() const;
    QString namingConfirm() const;
    QString namingPrompt() const;

    // --- Presentations (SidebarViewPresent.cpp) ---
    const std::optional<QString>& actionError() const { return m_actionError; }
    const std::optional<ProjectSheetMode>& projectSheet() const { return m_projectSheet; }
    const std::optional<FinishRequest>& finishing() const { return m_finishing; }

  signals:
    // A session row was opened (Return or a double click): its terminal is wanted.
    void sessionOpened();

  private:
    // SidebarView.cpp
    void buildFooter();
    void changeEvent(QEvent* event) override;
    SidebarRowWidget* makeRowWidget(const SidebarTree::Row& row);
    SidebarRowActions rowActions();
    void applySelectionFromModel();
    void rowChosen(int index);
    void rowOpened(int index);
    void showContextMenu(int index, const QPoint& globalPosition);

    // SidebarViewMenus.cpp
    QMenu* projectMenu(const SidebarTree::Row& row);
    QMenu* repoMenu(const RepoRef& repo, HostConnection* host);
    QMenu* hostMenu(HostConnection* host);
    QMenu* sessionMenu(HostConnection* host, const SessionInfo& session);
    void fillProjectSubmenu(QMenu* submenu, HostConnection* host, const SessionInfo& session);
    QMenu* taskMenu(const TaskInfo& task, const RepoRef& repo);
    void addOpenReview(QMenu* menu, const TaskInfo& task);
    void addReveal(QMenu* menu, const QString& path);
    void newSession(std::optional<QString> hostID, std::optional<QString> directory,
                    std::optional<QUuid> projectID, bool asTask);
    void cleanUp(const QList<TaskInfo>& tasks, const RepoRef& repo);
    void cleanUpNext(QList<TaskInfo> tasks, RepoRef repo, AppModel::StatusCallback done);

    // SidebarViewPresent.cpp
    using Action = std::function<void(AppModel::StatusCallback done)>;
    // Runs `action`; a failure shows in the "Action failed" alert.
    void perform(Action action);
    void showActionError(const QString& message);
    void askStop(HostConnection* host, const SessionInfo& session);
    void askRemoveRunning(HostConnection* host, const SessionInfo& session);
    void askRemoveServer(HostConnection* host);
    void presentProjectSheet(const ProjectSheetMode& mode);
    void presentFinish(const FinishRequest& request);
    void presentIconPicker(HostConnection* host, const SessionInfo& session);
    void present(QDialog* dialog, std::function<void()> closed);

    AppModel& m_model;
    OpenDiagnostics m_openDiagnostics;
    NewSession m_onNewSession;
    SidebarSheets* m_sheets = nullptr;
    SidebarTreeWatcher* m_watcher;
    SidebarList* m_list;
    QList<SidebarTree::Row> m_rows;
    QStringList m_keys;
    QList<Host> m_hosts;

    std::optional<HostSession> m_stopCandidate;
    std::optional<HostSession> m_removeRunning;
    QPointer<HostConnection> m_removeCandidate;
    std::optional<ProjectSheetMode> m_projectSheet;
    std::optional<FinishRequest> m_finishing;
    std::optional<QString> m_actionError;
    QPointer<QMessageBox> m_actionAlert;
    std::optional<Naming> m_naming;
    QString m_draftName;
    QPointer<QDialog> m_namingSheet;
    std::optional<HostSession> m_choosingIcon;
};
