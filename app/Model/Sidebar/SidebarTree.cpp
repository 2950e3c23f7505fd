/*
 * Builds the sidebar's rows fresh on each call through a one-shot Builder. The Builder walks
 * projects first and hosts second, and appends each section's header, session rows, task branches
 * and hint rows in display order. Rows at the top of a section take indent 0, and rows of a task
 * branch take indent 1. Static helpers count the header pills and apply dropped
 * "<hostID>/<sessionID>" texts to the project store, after checking that each one names a session
 * its host lists.
 */
#include "Model/Sidebar/SidebarTree.hpp"

#include <algorithm>

#include "Model/Hosts/HostConnection.hpp"

namespace {

using Row = SidebarTree::Row;
using Kind = Row::Kind;

bool createdBefore(const SessionInfo& a, const SessionInfo& b) {
    // Ties in creation time fall back to the id, so sessions created in the same instant keep one
    // order across builds.
    return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.id < b.id;
}

bool isConnected(const HostConnection& host) {
    return host.state() == HostConnection::State::Connected;
}

QString hostKey(const QString& prefix, const QString& hostID, const QString& path = QString()) {
    // The newline separates host id and path, so ("task:", "h1", "/w/a") gives "task:h1\n/w/a" and
    // the same path on two hosts gives two keys.
    return prefix + hostID + QLatin1Char('\n') + path;
}

}  // namespace

SessionSelection SidebarTree::Row::selection() const {
    // The QPointer is null once its HostConnection is destroyed; the selection then carries an
    // empty host id.
    return SessionSelection{host ? host->host().id : QString(), session.id};
}

// Appends the rows of one build; one instance per call of `build`.
class SidebarTree::Builder {
  public:
    explicit Builder(AppModel& model) : m_model(model) {}

    QList<Row> rows() {
        for (const Project& project : m_model.projects().projects())
            projectSection(project);
        for (HostConnection* host : m_model.hosts())
            hostSection(*host);
        // The rows are moved out, which is why one Builder serves exactly one build.
        return std::move(m_rows);
    }

  private:
    void projectSection(const Project& project) {
        const QList<AppModel::HostSession> members = m_model.sessionsIn(project.id);
        // Member rows, task branches and the hint all drop into this project, with no host
        // restriction.
        const DropTarget into{project.id, std::nullopt};
        Row header;
        header.kind = Kind::ProjectHeader;
        header.key = QStringLiteral("project:") + project.id.toString(QUuid::WithoutBraces);
        header.project = project;
        header.drop = into;
        header.memberCount = int(members.size());
        header.counts = projectCounts(m_model, members);
        header.members = members;
        m_rows << header;
        // A collapsed project still counts and lists every member in its header; only the member
        // rows are left out.
        if (!project.isExpanded)
            return;
        for (const AppModel::HostSession& member : members)
            sessionTree(*member.host, member.session, project, into);
        if (members.isEmpty()) {
            Row hint;
            hint.kind = Kind::DragHere;
            hint.key = QStringLiteral("drag:") + project.id.toString(QUuid::WithoutBraces);
            hint.project = project;
            hint.drop = into;
            m_rows << hint;
        }
    }

    void hostSection(HostConnection& host) {
        const QString hostID = host.host().id;
        QList<SessionInfo> outside = m_model.sessionsOutsideProjects(host);
        std::stable_sort(outside.begin(), outside.end(), createdBefore);
        Row header;
        header.kind = Kind::HostHeader;
        header.key = QStringLiteral("host:") + hostID;
        header.host = &host;
        // Dropping on a host header removes explicit project membership, and only for this host's
        // sessions.
        header.drop = DropTarget{std::nullopt, hostID};
        header.memberCount = int(outside.size());
        header.counts = hostCounts(m_model, host);
        m_rows << header;

        for (const SessionInfo& session : outside)
            sessionTree(host, session, std::nullopt, std::nullopt);
        for (const AppModel::RepoTasks& entry : m_model.reposWithoutAnchor(host)) {
            Row repo;
            repo.kind = Kind::Repo;
            repo.key = hostKey(QStringLiteral("repo:"), hostID, entry.repo.path);
            repo.host = &host;
            repo.repo = entry.repo;
            m_rows << repo;
            for (const TaskInfo& task : entry.tasks)
                taskBranch(host, entry.repo, task, std::nullopt, std::nullopt);
        }
        // Tests all of the host's sessions, not just those outside projects, so a host whose
        // sessions all stand in projects gets no invitation row.
        if (host.sessions().isEmpty() && isConnected(host)) {
            Row empty;
            empty.kind = Kind::EmptyHost;
            empty.key = QStringLiteral("empty:") + hostID;
            empty.host = &host;
            m_rows << empty;
        }
    }

    void sessionTree(HostConnection& host, const SessionInfo& session,
                     const std::optional<Project>& project, const std::optional<DropTarget>& drop) {
        sessionRow(host, session, project, drop, 0);
        // Only when the session anchors a repository do its tasks follow it, each task branch
        // taking the session's project and drop target.
        if (const auto under = m_model.tasksUnder(session, host))
            for (const TaskInfo& task : under->tasks)
                taskBranch(host, under->repo, task, project, drop);
    }

    void taskBranch(HostConnection& host, const RepoRef& repo, const TaskInfo& task,
                    const std::optional<Project>& project, const std::optional<DropTarget>& drop) {
        const QList<SessionInfo> sessions = m_model.sessionsOfTask(task, host);
        for (const SessionInfo& session : sessions)
            sessionRow(host, session, project, drop, 1);
        // A task shows its own row only while no session works in it; otherwise its sessions stand
        // in its place.
        if (!sessions.isEmpty())
            return;
        Row row;
        row.kind = Kind::Task;
        row.key = hostKey(QStringLiteral("task:"), host.host().id, task.path);
        row.indent = 1;
        row.host = &host;
        row.project = project;
        row.drop = drop;
        row.repo = repo;
        row.task = task;
        row.taskSessions = 0;
        m_rows << row;
    }

    void sessionRow(HostConnection& host, const SessionInfo& session,
                    const std::optional<Project>& project, const std::optional<DropTarget>& drop,
                    int indent) {
        Row row;
        row.kind = Kind::Session;
        row.key = QStringLiteral("session:") + SessionSelection::keyOf(host.host().id, session.id);
        row.indent = indent;
        row.host = &host;
        row.project = project;
        row.drop = drop;
        row.session = session;
        row.inProject = project.has_value();
        // Rows outside projects already sit under their host's header, so only project members on
        // non-local hosts show the host.
        row.showsHost = row.inProject && !host.host().isLocal();
        row.done = m_model.isDone(session, host.host().id);
        // On a disconnected host the session's status may be stale.
        row.statusKnown = isConnected(host);
        row.preset = m_model.agentPresets().resolve(session);
        // Looked up for every session row, including those at indent 0, so any session working in
        // a task carries its repository and task.
        if (const auto found = m_model.tasks().task(session, host)) {
            row.repo = found->repo;
            row.task = found->task;
        }
        m_rows << row;
    }

    AppModel& m_model;
    QList<Row> m_rows;
};

QList<SidebarTree::Row> SidebarTree::build(AppModel& model) {
    return Builder(model).rows();
}

SidebarTree::Counts SidebarTree::projectCounts(const AppModel& model,
                                               const QList<AppModel::HostSession>& members) {
    Counts counts;
    for (const AppModel::HostSession& member : members) {
        // Members whose host is gone or disconnected do not count. A blocked session counts as
        // blocked only, never also as done.
        if (!member.host || !isConnected(*member.host))
            continue;
        if (member.session.status == SessionStatus::Blocked)
            ++counts.blocked;
        else if (model.isDone(member.session, member.host->host().id))
            ++counts.done;
    }
    return counts;
}

SidebarTree::Counts SidebarTree::hostCounts(const AppModel& model, const HostConnection& host) {
    Counts counts;
    // A disconnected host shows no pills at all. Otherwise the rule is the same as for project
    // members.
    if (!isConnected(host))
        return counts;
    for (const SessionInfo& session : model.sessionsOutsideProjects(host)) {
        if (session.status == SessionStatus::Blocked)
            ++counts.blocked;
        else if (model.isDone(session, host.host().id))
            ++counts.done;
    }
    return counts;
}

std::optional<SessionSelection> SidebarTree::parseMemberKey(const QString& text) {
    // Splitting at the last "/" lets host ids contain "/": "a/b/c" gives host "a/b" and session
    // "c". "h/" gives an empty session id.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    return SessionSelection{text.left(slash), text.mid(slash + 1)};
}

bool SidebarTree::drop(AppModel& model, const QStringList& texts, const DropTarget& target) {
    bool assigned = false;
    for (const QString& text : texts) {
        const auto key = parseMemberKey(text);
        if (!key || (target.onlyFromHost && *target.onlyFromHost != key->hostID))
            continue;
        HostConnection* host = model.host(key->hostID);
        if (!host)
            continue;
        const auto& sessions = host->sessions();
        // Only a session the host currently lists is assigned; stale texts are skipped.
        const bool known = std::any_of(sessions.begin(), sessions.end(), [&](const SessionInfo& s) {
            return s.id == key->sessionID;
        });
        if (!known)
            continue;
        // A target without a project removes the session's explicit membership.
        model.projects().assign(key->hostID, key->sessionID, target.project);
        assigned = true;
    }
    // Later texts are still applied after one is skipped.
    return assigned;
}
