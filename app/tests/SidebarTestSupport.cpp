/*
 * Helpers shared by the sidebar tests. describe turns built rows into indented text lines, so a
 * whole tree is compared as one list of strings. fixture makes session records that tests upsert
 * straight into a host's list. refreshTasks and removeSession drive the real daemon and wait on
 * the event loop until their effect shows, returning false when a request fails or the wait ends
 * first.
 */
#include "SidebarTestSupport.hpp"

#include <QFileInfo>

namespace sidebartest {

namespace {

// One short text per row kind. Project and host headers end with their member count, and a session
// that belongs to a task adds its branch in brackets.
QString line(const SidebarTree::Row& row) {
    using Kind = SidebarTree::Row::Kind;
    switch (row.kind) {
        case Kind::ProjectHeader:
            return QStringLiteral("project %1 %2").arg(row.project->name).arg(row.memberCount);
        case Kind::DragHere:
            return QStringLiteral("drag sessions here");
        case Kind::HostHeader:
            return QStringLiteral("host %1 %2").arg(row.host->host().name).arg(row.memberCount);
        case Kind::Session:
            return QStringLiteral("session ") + row.session.name +
                   (row.task ? QStringLiteral(" [") + row.task->branch + QStringLiteral("]")
                             : QString());
        case Kind::Repo:
            return QStringLiteral("repo ") + QFileInfo(row.repo.path).fileName();
        case Kind::Task:
            return QStringLiteral("task ") + row.task->branch;
        case Kind::EmptyHost:
            return QStringLiteral("no sessions yet");
    }
    // Reached only when kind holds a value outside the listed kinds.
    return QString();
}

}  // namespace

QStringList describe(const QList<SidebarTree::Row>& rows) {
    QStringList lines;
    for (const SidebarTree::Row& row : rows) {
        const bool header = row.kind == SidebarTree::Row::Kind::ProjectHeader ||
                            row.kind == SidebarTree::Row::Kind::HostHeader;
        // Headers sit at level 0 and every other row at 1 + indent. For example, a session with
        // indent 1 is level 2 and gets four leading spaces.
        const int level = header ? 0 : 1 + row.indent;
        lines << QString(level * 2, QLatin1Char(' ')) + line(row);
    }
    return lines;
}

SessionInfo fixture(const QString& id, const QString& name, quint64 createdAt, SessionStatus status,
                    std::optional<quint64> finishedAt, const QString& cwd) {
    SessionInfo session;
    session.id = id;
    session.name = name;
    session.cwd = cwd;
    session.command = QStringLiteral("/bin/sh");
    session.status = status;
    session.createdAt = createdAt;
    session.finishedAt = finishedAt;
    // The status counts as held since creation, so records made with the same arguments compare
    // equal.
    session.statusSince = createdAt;
    return session;
}

bool refreshTasks(AppModel& model) {
    bool done = false;
    // The refresh reports completion through its callback. done is captured by reference and stays
    // false until then.
    model.tasks().refresh(model.hosts(), [&] { done = true; });
    // Whatever waitUntil returns is passed on, so a refresh that never calls back makes the helper
    // return false.
    return waitUntil([&] { return done; });
}

bool removeSession(ModelHarness& h, const QString& id) {
    // On a running session, the first kill only ends its program; the session stays listed as
    // Exited.
    if (!h.request<Empty>(QStringLiteral("session.kill"), SessionRef{id}))
        return false;
    if (!h.waitForStatus(id, SessionStatus::Exited))
        return false;
    // A second kill, now on the exited session, removes it. The helper then waits until the
    // harness no longer lists the id.
    if (!h.request<Empty>(QStringLiteral("session.kill"), SessionRef{id}))
        return false;
    return waitUntil([&] { return !h.listed(id); });
}

}  // namespace sidebartest
