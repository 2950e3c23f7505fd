// The app's picture of task branches: for every git repository on every connected host, its task
// worktrees as the host's daemon lists them (`task.list`), and for every plain session (not a
// companion terminal, not in a task worktree, inside a repository) the repository it works in.
// `refresh` rebuilds both from the daemons, `refreshRepo` one repository's list at once; folder
// roots (`task.repo`) are cached for the life of the process, failures included. The repositories
// known to have tasks are remembered across launches under "taskRepositories.v1" (a JSON array of
// {"hostID", "path"}), so their tasks stay listed after every session in them has gone.
//
// A refresh works on the hosts that were connected when it started. It forgets a remembered
// repository only when that repository's `task.list` answered an empty list; a failed list, a host
// that dropped meanwhile and a host that connected meanwhile leave it remembered. Failures are
// neither shown nor reported.
//
// Holds a reference to the defaults store, which must outlive it. GUI thread; requests go out one
// at a time and overlapping refreshes are not serialised (the last assignment wins).
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

#include "Connection/LinkError.hpp"
#include "Connection/SessionRecords.hpp"
#include "Connection/TaskRecords.hpp"
#include "Model/RepoRef.hpp"

class DefaultsStore;
class HostConnection;

class TaskStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "taskRepositories.v1";
    using TaskMap = QMap<RepoRef, QList<TaskInfo>>;

    explicit TaskStore(DefaultsStore& defaults, QObject* parent = nullptr);

    // Task lists by repository, each ordered by branch name (natural order).
    const TaskMap& tasks() const { return m_tasks; }
    // Repository of each plain session, by session key.
    const QMap<QString, RepoRef>& sessionRepos() const { return m_sessionRepos; }

    struct SessionTask {
        RepoRef repo;
        TaskInfo task;
    };
    // The task the session runs in: the task of its worktree's repository on its host whose path
    // is the worktree's root.
    std::optional<SessionTask> task(const SessionInfo& session, const HostConnection& host) const;
    // The repository recorded for a plain session at the last refresh.
    std::optional<RepoRef> repo(const SessionInfo& session, const HostConnection& host) const;

    // Rebuilds the picture from the hosts; `done` runs when the refresh has ended. A store that is
    // destroyed meanwhile ends it without calling `done`.
    void refresh(const QList<HostConnection*>& hosts, std::function<void()> done = nullptr);

    // Asks `host` for the tasks of `repo` at once, outside the periodic refresh, and keeps the
    // answer in `tasks` and in the remembered repositories as a refresh would; `done` gets the
    // answer in branch order, or the failure, which changes nothing here. A store that is
    // destroyed meanwhile drops the answer without calling `done`.
    void refreshRepo(HostConnection& host, const RepoRef& repo,
                     std::function<void(LinkResult<QList<TaskInfo>>)> done);

    // The remembered repositories, read afresh from the store.
    QSet<RepoRef> known() const;

    // File-manager order: letter case not significant, digit runs by numeric value.
    static bool branchLessThan(const QString& a, const QString& b);

  signals:
    void tasksChanged();
    void sessionReposChanged();
    // A refresh has ended.
    void refreshed();

  private:
    struct Refresh;
    friend struct Refresh;

    void setKnown(const QSet<RepoRef>& repos);
    // Remembers the repositories whose answered list has tasks and forgets those whose list
    // answered empty; writes only a change (or over an unreadable value).
    void rememberAnswered(const TaskMap& answered);
    // Absent, or stored in a form `known()` reads.
    bool knownIsReadable() const;
    void setTasks(TaskMap tasks);
    void setSessionRepos(QMap<QString, RepoRef> repos);

    DefaultsStore& m_defaults;
    TaskMap m_tasks;
    QMap<QString, RepoRef> m_sessionRepos;
    // "<hostID>/<folder>" to the folder's repository root, or none when the lookup failed.
    QHash<QString, std::optional<QString>> m_roots;
};
