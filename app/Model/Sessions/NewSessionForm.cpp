/*
 * Holds the new-session sheet's choices and works out the dependent values (folder, project
 * suggestion, branch, name, start parameters) on demand from the root model and its stores. It
 * emits changed for its own edits and for every watched store and host. setUp fills it once; each
 * setter ignores an unchanged value and otherwise re-suggests what depends on it. start checks the
 * folder, outside a task, and then sends session.create through the host's daemon connection. One
 * completion lambda applies the answer to the model and, while the form still exists, to the form.
 */
#include "Model/Sessions/NewSessionForm.hpp"

#include <QPointer>

#include "Connection/DaemonCalls.hpp"
#include "Connection/DaemonErrorText.hpp"
#include "Connection/FolderRecords.hpp"
#include "Model/AppModel.hpp"
#include "Platform/DefaultsStore.hpp"

NewSessionForm::NewSessionForm(AppModel& model, NewSessionRequest request, Clock clock,
                               QObject* parent)
    : QObject(parent), m_model(model), m_request(std::move(request)), m_clock(std::move(clock)) {
    // With no clock given, the system moment is used, so suggestedBranch can always call m_clock.
    if (!m_clock)
        m_clock = &SessionNaming::Moment::current;
    // Hosts added later need their own connections, so the list is watched again before the view
    // is told.
    connect(&model, &AppModel::hostsChanged, this, [this] {
        watchHosts();
        emit changed();
    });
    connect(&model.projects(), &ProjectStore::projectsChanged, this, &NewSessionForm::changed);
    connect(&model.agentPresets(), &AgentPresetStore::presetsChanged, this,
            &NewSessionForm::changed);
    connect(&model.recentDirectories(), &RecentDirectoryStore::entriesChanged, this,
            &NewSessionForm::changed);
    watchHosts();
}

void NewSessionForm::watchHosts() {
    for (HostConnection* host : m_model.hosts())
        for (auto signal : {&HostConnection::stateChanged, &HostConnection::hostChanged})
            connect(host, signal, this, &NewSessionForm::changed, Qt::UniqueConnection);
}

void NewSessionForm::setUp() {
    // A requested host counts only if the model still lists it; else the selected host; else the
    // member default "local".
    if (m_request.hostID && m_model.host(*m_request.hostID))
        m_hostID = *m_request.hostID;
    else if (m_model.selection())
        m_hostID = m_model.selection()->hostID;
    const QString wanted = m_model.settings().defaultAgentID();
    const auto& presets = m_model.agentPresets();
    // The default agent if it still exists, else the first preset, else empty, which canStart then
    // rejects.
    if (presets.preset(wanted))
        m_presetID = wanted;
    else
        m_presetID = presets.presets().isEmpty() ? QString() : presets.presets().first().id;
    m_directory = m_request.directory ? *m_request.directory : initialDirectory();
    m_taskRequested = m_request.asTask;
    // The folder is tied to the host it was chosen for; setHostID replaces it only for a different
    // host.
    m_directoryHostID = m_hostID;
    // A project from the request counts as picked, so later folder changes leave it alone.
    if (m_request.projectID) {
        m_projectID = m_request.projectID;
        m_projectChosen = true;
    } else {
        suggestProject();
    }
    emit changed();
}

void NewSessionForm::setHostID(const QString& id) {
    if (m_hostID == id)
        return;
    m_hostID = id;
    if (m_directoryHostID != id) {
        m_directory = initialDirectory();
        m_directoryHostID = id;
    }
    // This runs after the folder is replaced, so the suggestion fits the new host and folder.
    suggestProject();
    emit changed();
}

void NewSessionForm::setPresetID(const QString& id) {
    if (m_presetID == id)
        return;
    m_presetID = id;
    emit changed();
}

void NewSessionForm::setDirectory(const QString& directory) {
    if (m_directory == directory)
        return;
    m_directory = directory;
    suggestProject();
    emit changed();
}

void NewSessionForm::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

// There is no equality check: picking the current project again must still end suggestions.
void NewSessionForm::chooseProject(const std::optional<QUuid>& project) {
    m_projectID = project;
    m_projectChosen = true;
    emit changed();
}

void NewSessionForm::setBranch(const QString& branch) {
    if (m_branch == branch)
        return;
    m_branch = branch;
    emit changed();
}

bool NewSessionForm::prefersTasks() const {
    // An absent key reads as false, so tasks stay off until the box is first ticked.
    return m_model.settings()
        .defaults()
        .boolValue(QString::fromLatin1(kUsesWorktreeKey))
        .value_or(false);
}

void NewSessionForm::setTaskChecked(bool checked) {
    m_model.settings().defaults().setBool(QString::fromLatin1(kUsesWorktreeKey), checked);
    // Clearing the request's wish leaves isTaskMode to the stored choice alone: a request with
    // asTask whose box is then unticked stores false and gives non-task mode.
    m_taskRequested = false;
    emit changed();
}

QList<HostConnection*> NewSessionForm::hosts() const {
    return m_model.hosts();
}

const QList<AgentPreset>& NewSessionForm::presets() const {
    return m_model.agentPresets().presets();
}

const QList<Project>& NewSessionForm::projects() const {
    return m_model.projects().projects();
}

HostConnection* NewSessionForm::host() const {
    return m_model.host(m_hostID);
}

bool NewSessionForm::isLocal() const {
    const HostConnection* connection = host();
    // An unknown host counts as local, so initialDirectory then uses the default directory.
    return !connection || connection->host().isLocal();
}

bool NewSessionForm::showsNotConnected() const {
    const HostConnection* connection = host();
    // An unknown host id shows no warning; only a listed, unconnected host does.
    return connection && connection->state() != HostConnection::State::Connected;
}

QList<RecentDirectory> NewSessionForm::recents() const {
    // At most the first five recents; a shorter list comes back whole.
    return m_model.recentDirectories().directories(m_hostID).mid(0, kRecentCount);
}

QString NewSessionForm::initialDirectory() const {
    const auto recent = m_model.recentDirectories().directories(m_hostID);
    if (!recent.isEmpty())
        return recent.first().path;
    // A remote host without recents starts at "~"; the settings' default folder is used only for
    // local or unknown hosts.
    if (!isLocal())
        return QStringLiteral("~");
    return m_model.settings().defaultDirectory();
}

void NewSessionForm::suggestProject() {
    if (m_projectChosen)
        return;
    // The folder is trimmed, so spaces around a path do not change the suggestion.
    m_projectID = m_model.suggestedProject(m_hostID, SessionNaming::trimmed(m_directory));
}

bool NewSessionForm::canStart() const {
    const HostConnection* connection = host();
    // m_started also blocks another start after an error that says the session was made anyway.
    return !SessionNaming::trimmed(m_directory).isEmpty() && connection &&
           connection->state() == HostConnection::State::Connected &&
           m_model.agentPresets().preset(m_presetID) && !m_starting && !m_started;
}

QString NewSessionForm::suggestedBranch() const {
    std::optional<QString> prefix;
    // A project id that no longer resolves leaves the prefix unset, as with no project.
    if (m_projectID)
        if (const auto project = m_model.projects().project(*m_projectID))
            prefix = project->branchPrefix;
    // The clock is read on each call, so the placeholder's date follows the current moment.
    return SessionNaming::suggestedBranch(m_name, m_directory, prefix, m_clock());
}

QString NewSessionForm::branchName() const {
    return SessionNaming::branchName(m_branch, suggestedBranch());
}

std::optional<QString> NewSessionForm::sessionName() const {
    return SessionNaming::sessionName(m_name, isTaskMode(), branchName(), m_directory);
}

std::optional<CreateSessionParams> NewSessionForm::createParams() const {
    const auto preset = m_model.agentPresets().preset(m_presetID);
    if (!host() || !preset)
        return std::nullopt;
    CreateSessionParams params;
    // The name is worked out now, so a blank Name falls back to the branch or folder as they are
    // at start.
    params.name = sessionName();
    params.cwd = SessionNaming::trimmed(m_directory);
    params.command = preset->command;
    params.args = preset->args;
    params.cols = kColumns;
    params.rows = kRows;
    if (isTaskMode())
        params.worktree = WorktreeRequest{branchName(), std::nullopt};
    return params;
}

void NewSessionForm::setError(const std::optional<QString>& error) {
    m_error = error;
}

void NewSessionForm::start() {
    HostConnection* connection = host();
    const auto params = createParams();
    if (!connection || !params)
        return;
    // m_starting turns canStart off until the answer arrives, so a second send cannot start.
    m_starting = true;
    setError(std::nullopt);
    emit changed();

    // The work after the answer belongs to the root model and the stores; it happens even when
    // the sheet has gone meanwhile, all but the selection.
    QPointer<NewSessionForm> self(this);
    // Guarded pointers let the answer test whether the form, the model and the host still exist
    // after the sheet closes.
    QPointer<AppModel> model(&m_model);
    QPointer<HostConnection> target(connection);
    // Mode, folder and project are copied now, so the answer uses the start's values, not later
    // edits.
    const bool taskMode = isTaskMode();
    const QString typedFolder = params->cwd;
    const std::optional<QUuid> project = m_projectID;
    auto finish = [self, model, target, taskMode, typedFolder,
                   project](LinkResult<SessionInfo> created) {
        if (!created) {
            if (self) {
                self->m_starting = false;
                // An error saying the change was made keeps the form from starting again; see
                // hasStarted.
                self->m_started = DaemonErrorText::saysChangeWasMade(created.error());
                self->setError(created.error().description());
                emit self->changed();
            }
            return;
        }
        const SessionInfo& session = created.value();
        SessionSelection selection;
        if (model && target) {
            const QString hostID = target->host().id;
            target->upsert(session);
            // For a task the typed folder is remembered, not the cwd the daemon reports.
            model->recentDirectories().record(hostID, taskMode ? typedFolder : session.cwd);
            model->projects().assign(hostID, session.id, project);
            if (taskMode)
                model->tasks().refresh(model->hosts());
            // The selection is filled even when it is not applied, so started carries the new
            // session whenever the model and host remain; otherwise it is empty.
            selection = SessionSelection{hostID, session.id};
            // Only for a sheet that still waits: a late answer must not take the user away from
            // the session they went on to, nor the keys they type into it.
            if (self && !self->m_left)
                model->setSelection(selection);
        }
        if (self) {
            self->m_starting = false;
            emit self->changed();
            emit self->started(selection);
        }
    };
    auto daemon = connection->requireConnection();
    // A missing connection goes through finish like a failed create: m_starting is reset and the
    // error is shown.
    if (!daemon)
        return finish(daemon.error());
    if (taskMode) {
        // The daemon refuses a task in a folder that is not there.
        callDaemon<SessionInfo>(*daemon.value(), QStringLiteral("session.create"), *params,
                                std::move(finish));
        return;
    }
    // A session in a missing folder would start in the home folder while the app shows the
    // typed one: the folder is looked up first, and a missing one starts nothing.
    std::weak_ptr<DaemonConnection> weak = daemon.value();
    callDaemon<FolderList>(
        *daemon.value(), QStringLiteral("folder.list"), FolderListParams{params->cwd, false},
        [weak, create = *params, finish = std::move(finish)](LinkResult<FolderList> folder) {
            if (!folder)
                return finish(folder.error());
            const auto live = weak.lock();
            if (!live)
                return finish(LinkError::closed());
            // Only a successful lookup gets here; the listing's contents are not used.
            callDaemon<SessionInfo>(*live, QStringLiteral("session.create"), create, finish);
        });
}
