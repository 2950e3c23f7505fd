// Shared pieces of the sidebar tests: the tree written as indented lines, session records made up
// for a host's list, and steps against the real daemon (task refresh, removing a session).
#pragma once

#include <QStringList>

#include <ostream>
#include <string>

#include "AppModelTestSupport.hpp"
#include "Model/Sidebar/SidebarTree.hpp"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const RepoRef& repo, std::ostream* out) {
    *out << repo.hostID.toStdString() << ":" << repo.path.toStdString();
}

namespace sidebartest {

using namespace apptest;

// One line per row: headers flush left ("project Work 1", "host This Computer 2"), the other rows
// indented by two spaces per level ("  session plain", "    task feat/two").
QStringList describe(const QList<SidebarTree::Row>& rows);

// A session record as a daemon would report it.
SessionInfo fixture(const QString& id, const QString& name, quint64 createdAt,
                    SessionStatus status = SessionStatus::Working,
                    std::optional<quint64> finishedAt = std::nullopt,
                    const QString& cwd = QStringLiteral("/tmp"));

// Refreshes the task store over every host and waits for it.
bool refreshTasks(AppModel& model);
// Ends the session's program and removes it from the daemon; waits until it is gone.
bool removeSession(ModelHarness& h, const QString& id);

}  // namespace sidebartest
