// The state of the new-session sheet: the host, agent preset, folder, name, project and task
// choice of one new session, the suggestions that follow them (the folder of a host, the project
// of a folder, the branch of a task), and the start itself: `session.create` on the host's daemon,
// after which the session is listed, its folder remembered, its project recorded, the task lists
// refreshed (for a task) and the session selected.
//
// One form per request; it lives as long as its sheet. A start that is under way when the form
// goes away (or its sheet is left) still finishes its work in the root model and the stores, but
// selects nothing: the user has moved on, and the selection and the keys stay where they put them.
// The remembered task choice lives in the user defaults under "newSessionUsesWorktree".
//
// GUI thread only; the root model must outlive the form.
#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Folders/RecentDirectoryStore.hpp"
#include "Model/NewSessionRequest.hpp"
#include "Model/Projects/Project.hpp"
#include "Model/SessionSelection.hpp"
#include "Model/Sessions/SessionNaming.hpp"
#include "Model/Settings/AgentPreset.hpp"

class AppModel;
class HostConnection;

class NewSessionForm : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kUsesWorktreeKey = "newSessionUsesWorktree";
    static constexpr int kRecentCount = 5;
    static constexpr quint16 kColumns = 120;
    static constexpr quint16 kRows = 36;
    using Clock = std::function<SessionNaming::Moment()>;

    // `clock` gives the date and locale of branch suggestions (the user's own when none).
    NewSessionForm(AppModel& model, NewSessionRequest request, Clock clock = nullptr,
                   QObject* parent = nullptr);

    const NewSessionRequest& request() const { return m_request; }
    // Fills the form from the request and the stores; once, when the sheet is first shown.
    void setUp();

    const QString& hostID() const { return m_hostID; }
    // A real change of host replaces the folder with the new host's own.
    void setHostID(const QString& id);
    const QString& presetID() const { return m_presetID; }
    void setPresetID(const QString& id);
    const QString& directory() const { return m_directory; }
    void setDirectory(const QString& directory);
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const std::optional<QUuid>& projectID() const { return m_projectID; }
    bool isProjectChosen() const { return m_projectChosen; }
    // The user's pick in the Project menu (none for "None"); suggestions stop.
    void chooseProject(const std::optional<QUuid>& project);
    const std::optional<QString>& error() const { return m_error; }
    const QString& branch() const { return m_branch; }
    void setBranch(const QString& branch);
    bool isStarting() const { return m_starting; }
    // The daemon started the session but answered that it could not save it (a full disk): the
    // session runs and is listed, `error` says what happened, and the form starts nothing more.
    bool hasStarted() const { return m_started; }

    bool prefersTasks() const;
    bool isTaskRequested() const { return m_taskRequested; }
    bool isTaskMode() const { return m_taskRequested || prefersTasks(); }
    // The task check box: remembers the choice and ends the request's own task wish.
    void setTaskChecked(bool checked);

    // What the menus offer: the root model's hosts, presets and projects, in their order.
    QList<HostConnection*> hosts() const;
    const QList<AgentPreset>& presets() const;
    const QList<Project>& projects() const;

    HostConnection* host() const;
    bool isLocal() const;
    // A listed host with the chosen id that is not connected.
    bool showsNotConnected() const;
    QList<RecentDirectory> recents() const;
    QString initialDirectory() const;
    void suggestProject();
    bool canStart() const;

    QString suggestedBranch() const;
    QString branchName() const;
    std::optional<QString> sessionName() const;
    // The parameters a start sends now; none while the host or the preset is missing.
    std::optional<CreateSessionParams> createParams() const;

    // Sends `session.create`; `started` follows a success, `error` a failure. Outside a task the
    // folder is looked up first: a folder that is not there (or cannot be opened) is the error,
    // in the daemon's words, and nothing starts.
    void start();
    // The sheet was left (Cancel, Escape, closed) while a start may still wait for the daemon: its
    // answer, should it come, lists the session without selecting it.
    void leave() { m_left = true; }

  signals:
    void changed();
    void started(const SessionSelection& session);

  private:
    void watchHosts();
    void setError(const std::optional<QString>& error);

    AppModel& m_model;
    NewSessionRequest m_request;
    Clock m_clock;
    QString m_hostID = QStringLiteral("local");
    QString m_presetID;
    QString m_directory;
    std::optional<QString> m_directoryHostID;
    QString m_name;
    std::optional<QUuid> m_projectID;
    bool m_projectChosen = false;
    std::optional<QString> m_error;
    bool m_taskRequested = false;
    QString m_branch;
    bool m_starting = false;
    bool m_started = false;
    bool m_left = false;
};
