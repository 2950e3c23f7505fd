// AppModel: which project, task and repository each session belongs to. Plain scans over the
// in-memory lists, recomputed on every call (views call them while they draw).
#include "Model/AppModel.hpp"

#include <QDir>

namespace {

bool createdBefore(const SessionInfo& a, const SessionInfo& b) {
    return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.id < b.id;
}

// Foundation's rule: below the root gives "/", a path without "/" gives "".
QString parentOf(const QString& path) {
    // Callers pass normalized paths, which carry no trailing slash except the root itself.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

}  // namespace

// Local paths get ~ expanded and are lowercased, so "~/Code/App/" and "/Users/me/code/app" compare
// equal when the home is /Users/me; remote paths keep their case and their ~. A trailing slash
// goes except on "/" alone.
QString AppModel::normalized(const QString& path, bool isLocal) {
    QString result = path;
    if (isLocal) {
        if (result == QLatin1String("~"))
            result = QDir::homePath();
        else if (result.startsWith(QLatin1String("~/")))
            result = QDir::homePath() + result.mid(1);
        result = result.toLower();
    }
    if (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

std::optional<QUuid> AppModel::projectID(const SessionInfo& session,
                                         const HostConnection& host) const {
    const QString hostID = host.host().id;
    // An explicit assignment wins over any path match.
    if (const auto explicitProject = m_projects->project(hostID, session.id))
        return explicitProject;
    const bool local = host.host().isLocal();
    // A worktree session is matched by the repository it was made from, not by its own folder.
    const QString directory =
        normalized(session.worktree ? session.worktree->repo : session.cwd, local);
    for (const Project& project : m_projects->projects()) {
        if (!project.repo || project.repo->hostID != hostID)
            continue;
        const QString repo = normalized(project.repo->path, local);
        // The slash keeps the match on folder boundaries: repo /src/app takes /src/app and
        // /src/app/lib but not /src/apple; the first such project in list order wins.
        if (directory == repo || directory.startsWith(repo + QLatin1Char('/')))
            return project.id;
    }
    return std::nullopt;
}

// Task sessions never count as project members.
QList<AppModel::HostSession> AppModel::sessionsIn(const QUuid& project) const {
    QList<HostSession> members;
    for (HostConnection* host : m_hosts)
        for (const SessionInfo& session : host->listedSessions())
            if (!m_tasks->task(session, *host) && projectID(session, *host) == project)
                members << HostSession{host, session};
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return createdBefore(a.session, b.session);
    });
    return members;
}

// Unsorted; sidebarOrder sorts these itself.
QList<SessionInfo> AppModel::sessionsOutsideProjects(const HostConnection& host) const {
    QList<SessionInfo> outside;
    for (const SessionInfo& session : host.listedSessions())
        if (!m_tasks->task(session, host) && !projectID(session, host))
            outside << session;
    return outside;
}

QList<SessionInfo> AppModel::sessionsOfTask(const TaskInfo& task,
                                            const HostConnection& host) const {
    QList<SessionInfo> sessions;
    for (const SessionInfo& session : host.listedSessions())
        if (session.worktree && session.worktree->root == task.path)
            sessions << session;
    return sessions;
}

// True when the session's worktree root is the path of a task of any repository.
bool AppModel::isTaskSession(const SessionInfo& session) const {
    if (!session.worktree)
        return false;
    for (const QList<TaskInfo>& list : m_tasks->tasks())
        for (const TaskInfo& task : list)
            if (task.path == session.worktree->root)
                return true;
    return false;
}

// The oldest listed session of the repository, the one tasksUnder hands the repository's tasks to;
// none when the host is unknown or no listed session belongs to the repository.
std::optional<SessionInfo> AppModel::anchor(const RepoRef& repo) const {
    HostConnection* connection = host(repo.hostID);
    if (!connection)
        return std::nullopt;
    std::optional<SessionInfo> best;
    for (const SessionInfo& session : connection->listedSessions())
        if (m_tasks->repo(session, *connection) == repo && (!best || createdBefore(session, *best)))
            best = session;
    return best;
}

std::optional<AppModel::RepoTasks> AppModel::tasksUnder(const SessionInfo& session,
                                                        const HostConnection& host) const {
    const auto repo = m_tasks->repo(session, host);
    if (!repo)
        return std::nullopt;
    const auto first = anchor(*repo);
    // Only the anchor gets the repository's tasks, so each repository's tasks are returned for one
    // session only.
    if (!first || first->id != session.id)
        return std::nullopt;
    // value() yields an empty list when no tasks are known for the repository.
    return RepoTasks{*repo, m_tasks->tasks().value(*repo)};
}

QList<AppModel::RepoTasks> AppModel::reposWithoutAnchor(const HostConnection& host) const {
    QList<RepoTasks> found;
    const auto& tasks = m_tasks->tasks();
    for (auto it = tasks.cbegin(); it != tasks.cend(); ++it)
        if (it.key().hostID == host.host().id && !it.value().isEmpty() && !anchor(it.key()))
            found << RepoTasks{it.key(), it.value()};
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.repo.path < b.repo.path; });
    return found;
}

QList<TaskInfo> AppModel::cleanableTasks(const RepoRef& repo) const {
    HostConnection* connection = host(repo.hostID);
    if (!connection)
        return {};
    QList<TaskInfo> cleanable;
    for (const TaskInfo& task : m_tasks->tasks().value(repo)) {
        // Only a task with no commits ahead, no uncommitted changes and no review can be cleaned,
        // and only when no session at all, listed or not, works in its worktree.
        if (task.ahead != 0 || task.dirty || task.review)
            continue;
        const auto& sessions = connection->sessions();
        const bool used = std::any_of(sessions.begin(), sessions.end(), [&](const auto& s) {
            return s.worktree && s.worktree->root == task.path;
        });
        if (!used)
            cleanable << task;
    }
    return cleanable;
}

std::optional<QUuid> AppModel::suggestedProject(const QString& hostID,
                                                const QString& directory) const {
    HostConnection* connection = host(hostID);
    if (!connection)
        return std::nullopt;
    const bool local = connection->host().isLocal();
    const QString wanted = normalized(directory, local);
    // Only sessions with an explicit project count, newest first, so the most recent choice wins.
    QList<std::pair<SessionInfo, QUuid>> members;
    for (const SessionInfo& session : connection->listedSessions())
        if (const auto project = m_projects->project(hostID, session.id))
            members.append({session, *project});
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return a.first.createdAt > b.first.createdAt;
    });
    for (const auto& [session, project] : members)
        if (normalized(session.cwd, local) == wanted)
            return project;
    // With no exact folder match, a sibling folder counts: wanting /src/b, a session in /src/a of
    // project P gives P.
    const QString wantedParent = parentOf(wanted);
    for (const auto& [session, project] : members)
        if (parentOf(normalized(session.cwd, local)) == wantedParent)
            return project;
    return std::nullopt;
}
