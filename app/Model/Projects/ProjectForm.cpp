/*
 * Drives the project sheet's form. The setters store the name, host id and folder, and emit
 * `changed` only when a value differs. `confirm` marks the form working and then either creates a
 * project or links one. Creating without a folder needs no host; otherwise the host is looked up
 * by id at confirmation time, and the result arrives through a callback. Those callbacks reach the
 * form through a QPointer, so a form destroyed meanwhile is skipped, while the model still
 * receives its change.
 */
#include "Model/Projects/ProjectForm.hpp"

#include <QPointer>

#include "Connection/DaemonCalls.hpp"
#include "Model/AppModel.hpp"

namespace {

// Only tabs and Unicode space separators count, so a line feed or carriage return is kept.
bool isSpaceOrTab(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceOrTab(text[start]))
        ++start;
    while (end > start && isSpaceOrTab(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// "Not connected to <name>." for a host that is no longer among the root model's hosts.
QString goneHostMessage(const QString& hostID) {
    // The local host's id maps to its display name and "ssh:build" to "build"; any other id is
    // shown as it is.
    QString name = hostID;
    if (hostID == Host::local().id)
        name = Host::local().name;
    else if (hostID.startsWith(QLatin1String("ssh:")))
        name = hostID.mid(4);
    return HostConnection::tr("Not connected to %1.").arg(name);
}

}  // namespace

ProjectForm::ProjectForm(AppModel& model, ProjectSheetMode mode, QObject* parent)
    : QObject(parent), m_model(model), m_mode(std::move(mode)) {
    // The host list feeds `host()` and `isLocalHost()`, so views re-read the form when it changes.
    connect(&model, &AppModel::hostsChanged, this, &ProjectForm::changed);
}

void ProjectForm::prefill() {
    if (isNew())
        return;
    // Without members, host and folder keep their defaults.
    const auto members = m_model.sessionsIn(m_mode.project.id);
    if (members.isEmpty())
        return;
    const auto& first = members.first();
    m_hostID = first.host->host().id;
    // A member in a worktree gives the worktree's repository folder rather than its own working
    // directory.
    m_directory = first.session.worktree ? first.session.worktree->repo : first.session.cwd;
    emit changed();
}

void ProjectForm::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void ProjectForm::setHostID(const QString& id) {
    if (m_hostID == id)
        return;
    m_hostID = id;
    emit changed();
}

void ProjectForm::setDirectory(const QString& directory) {
    if (m_directory == directory)
        return;
    m_directory = directory;
    emit changed();
}

HostConnection* ProjectForm::host() const {
    return m_model.host(m_hostID);
}

bool ProjectForm::isLocalHost() const {
    const HostConnection* connection = host();
    return connection && connection->host().isLocal();
}

bool ProjectForm::canConfirm() const {
    // Blocks a second confirmation while one is under way.
    if (m_working)
        return false;
    // A new project needs a non-blank name; a link needs a non-blank folder.
    return !trimmed(isNew() ? m_name : m_directory).isEmpty();
}

void ProjectForm::fail(const QString& message) {
    m_error = message;
    m_working = false;
    emit changed();
}

void ProjectForm::confirm() {
    if (!canConfirm())
        return;
    // Set and announced before the work starts, so the sheet shows progress and `canConfirm` turns
    // false at once.
    m_working = true;
    m_error.reset();
    emit changed();
    if (isNew())
        confirmNew();
    else
        confirmLink();
}

void ProjectForm::confirmLink() {
    HostConnection* connection = host();
    if (!connection)
        return fail(goneHostMessage(m_hostID));
    QPointer<ProjectForm> self(this);
    m_model.linkProject(m_mode.project.id, trimmed(m_directory), connection,
                        [self](LinkStatus linked) {
                            // The form may be gone by the time the link answers.
                            if (!self)
                                return;
                            if (!linked)
                                return self->fail(linked.error().description());
                            self->m_working = false;
                            emit self->changed();
                            emit self->finished();
                        });
}

void ProjectForm::confirmNew() {
    const QString name = trimmed(m_name);
    const QString folder = trimmed(m_directory);
    QPointer<ProjectForm> self(this);
    // The model is also held weakly, because the create callback can run after a daemon
    // round-trip.
    QPointer<AppModel> model(&m_model);
    const auto member = m_mode.member;
    // Captures copies of the trimmed name, the member and the pointers, so nothing in it depends
    // on the form still existing.
    auto create = [self, model, name, member](const std::optional<ProjectRepo>& repo) {
        if (model) {
            const Project project = model->projects().create(name, repo);
            if (member)
                model->projects().assign(member->hostID, member->sessionID, project.id);
        }
        if (self) {
            self->m_working = false;
            emit self->changed();
            emit self->finished();
        }
    };
    // No folder means a project without a repository, created at once.
    if (folder.isEmpty())
        return create(std::nullopt);
    HostConnection* connection = host();
    // The user asked for a repository link; a host that is gone cannot make one.
    if (!connection)
        return fail(goneHostMessage(m_hostID));
    auto daemon = connection->requireConnection();
    if (!daemon)
        return fail(daemon.error().description());
    const QString hostID = connection->host().id;
    // Stores the daemon's `path` for the repository, not the folder the user typed.
    callDaemon<RepoInfo>(*daemon.value(), QStringLiteral("task.repo"), CwdParams{folder},
                         [self, hostID, create](LinkResult<RepoInfo> repo) {
                             if (!repo) {
                                 // A failure after the form is gone is dropped, and nothing is
                                 // created.
                                 if (self)
                                     self->fail(repo.error().description());
                                 return;
                             }
                             create(ProjectRepo{hostID, repo->path});
                         });
}
