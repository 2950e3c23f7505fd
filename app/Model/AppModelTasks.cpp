// AppModel: removing sessions (with the question about their worktree), looking up and finishing
// tasks, linking projects to repositories, and the debounced task refresh. A session leaves its
// daemon through a second `session.kill` once it has exited; the waits for exits look at the
// host's session list every 0.1 s, at most 50 times, while the daemon's events keep that list
// current.
#include "Model/AppModel.hpp"

#include <QTimer>

#include "Connection/DaemonCalls.hpp"

namespace {

constexpr std::chrono::milliseconds kRefreshDebounce{500};
constexpr std::chrono::milliseconds kExitPoll{100};

// Searches every session of the host, not only the listed ones; a null host, as from a cleared
// QPointer, gives nothing.
std::optional<SessionInfo> findSession(const HostConnection* host, const QString& id) {
    if (!host)
        return std::nullopt;
    for (const SessionInfo& session : host->sessions())
        if (session.id == id)
            return session;
    return std::nullopt;
}

// The sessions of the task among all the host's sessions (companion terminals included).
QList<SessionInfo> taskSessions(const HostConnection* host, const TaskInfo& task) {
    QList<SessionInfo> found;
    if (!host)
        return found;
    for (const SessionInfo& session : host->sessions())
        if (session.worktree && session.worktree->root == task.path)
            found << session;
    return found;
}

// The failure of a host that is no longer among the hosts, by its display name when it is known.
LinkError notConnected(const QString& hostID, HostConnection* host) {
    // With neither a host nor an id there is nothing to name, so the plain closed error is used.
    if (!host && hostID.isEmpty())
        return LinkError::closed();
    QString name = host ? host->host().name : hostID;
    if (!host && hostID == Host::local().id)
        name = Host::local().name;
    else if (!host && hostID.startsWith(QLatin1String("ssh:")))
        name = hostID.mid(4);
    return LinkError::closed(HostConnection::tr("Not connected to %1.").arg(name));
}

// Sends a request through the host's current connection; a missing connection fails from the
// event loop, like every other answer.
template <class R, class P>
void request(QObject* context, HostConnection* host, const QString& hostID, const QString& method,
             const P& params, DaemonReply<R> done) {
    auto connection =
        host ? host->requireConnection()
             : LinkResult<std::shared_ptr<DaemonConnection>>(notConnected(hostID, nullptr));
    if (!connection) {
        // Even this failure reaches done only after request has returned, so callers never see
        // their callback run inside their own call.
        QTimer::singleShot(0, context, [done, error = connection.error()] { done(error); });
        return;
    }
    callDaemon<R>(*connection.value(), method, params, std::move(done));
}

}  // namespace

void AppModel::scheduleTaskRefresh() {
    QPointer<AppModel> self(this);
    // Replacing the handle cancels the pending refresh: a burst makes one refresh, after the last.
    m_taskRefresh = m_services.link.tools.sleepClock().sleep(kRefreshDebounce, [self] {
        // A refresh that fires after the model is gone does nothing; otherwise every host's tasks
        // are refreshed.
        if (self)
            self->m_tasks->refresh(self->m_hosts);
    });
}

// then runs either when exited() holds or when the checks run out: a timeout goes on as if the
// wait had succeeded. With 50 checks, exited() is tried 50 times, 0.1 s apart, and then runs after
// about 5 s at the latest.
void AppModel::waitForExit(std::function<bool()> exited, std::function<void()> then, int checks) {
    if (checks <= 0)
        return then();
    if (exited())
        return then();
    QPointer<AppModel> self(this);
    after(kExitPoll, [self, exited, then, checks] {
        if (self)
            self->waitForExit(exited, then, checks - 1);
    });
}

// Kills the ids one request at a time in list order. Without ignoreFailures the first failure is
// reported and the rest are not sent; with it every id is tried and done always gets Done. If the
// model is destroyed midway, done is never called.
void AppModel::killEach(HostConnection* host, QStringList ids, bool ignoreFailures,
                        StatusCallback done) {
    if (ids.isEmpty())
        return QTimer::singleShot(0, this, [done] { done(Done{}); });
    const QString id = ids.takeFirst();
    QPointer<AppModel> self(this);
    QPointer<HostConnection> target(host);
    request<Empty>(this, host, host ? host->host().id : QString(), QStringLiteral("session.kill"),
                   SessionRef{id},
                   [self, target, ids, ignoreFailures, done](LinkResult<Empty> killed) {
                       if (!self)
                           return;
                       if (!killed && !ignoreFailures)
                           return done(killed.error());
                       self->killEach(target, ids, ignoreFailures, done);
                   });
}

void AppModel::removeSession(const SessionInfo& session, HostConnection* host,
                             StatusCallback done) {
    // A session in its own worktree that is not a task's is not killed yet: the worktree question
    // is opened and the call reports Done at once; finishRemoval carries the removal on when the
    // question is answered.
    if (session.worktree && !isTaskSession(session)) {
        setWorktreeRemoval(WorktreeRemoval{host, session, false});
        return QTimer::singleShot(0, this, [done] { done(Done{}); });
    }
    killEach(host, {session.id}, false, std::move(done));
}

void AppModel::stopAndRemove(const SessionInfo& session, HostConnection* host,
                             StatusCallback done) {
    QPointer<AppModel> self(this);
    QPointer<HostConnection> target(host);
    const QString id = session.id;
    // Reads the session again, as its state may have changed during the wait; when it is already
    // gone there is nothing left to remove.
    const auto removeCurrent = [self, target, id, done] {
        if (!self)
            return;
        if (const auto current = findSession(target, id))
            self->removeSession(*current, target, done);
        else
            done(Done{});
    };
    if (session.status == SessionStatus::Exited)
        return removeCurrent();
    // A live session is killed first and removed only once the host lists it as exited, so
    // removeSession's kill is the second one that takes it off the daemon.
    killEach(host, {id}, false, [self, target, id, removeCurrent, done](LinkStatus killed) {
        if (!self)
            return;
        if (!killed)
            return done(killed);
        self->waitForExit(
            [target, id] {
                const auto current = findSession(target, id);
                return current && current->status == SessionStatus::Exited;
            },
            removeCurrent);
    });
}

void AppModel::finishRemoval(const WorktreeRemoval& removal, bool deleteWorktree, bool force,
                             StatusCallback done) {
    // The pending question is cleared first; it comes back only on the 409 below.
    setWorktreeRemoval(std::nullopt);
    QPointer<AppModel> self(this);
    HostConnection* host = removal.host;
    const auto kill = [self, removal, done] {
        if (self)
            self->killEach(removal.host, {removal.session.id}, false, done);
    };
    if (!deleteWorktree)
        return kill();
    // An empty id is passed, so a null host gives the plain closed error.
    request<Empty>(this, host, QString(), QStringLiteral("worktree.remove"),
                   RemoveWorktreeParams{removal.session.id, force},
                   [self, removal, force, kill, done](LinkResult<Empty> removed) {
                       if (!self)
                           return;
                       if (removed)
                           return kill();
                       const LinkError& error = removed.error();
                       // 409 without force means the worktree has changes: the question reopens
                       // with hasChanges set and the call reports Done, leaving the forced retry
                       // to the user.
                       if (error.kind() == LinkError::Kind::Rpc && error.code() == 409 && !force) {
                           WorktreeRemoval again = removal;
                           again.hasChanges = true;
                           self->setWorktreeRemoval(again);
                           return done(Done{});
                       }
                       done(error);
                   });
}

void AppModel::lookUpTask(const RepoRef& repo, const QString& path, const QString& branch,
                          TaskCallback done) {
    HostConnection* host = this->host(repo.hostID);
    if (!host) {
        const LinkError error = notConnected(repo.hostID, nullptr);
        return QTimer::singleShot(0, this, [done, error] { done(error); });
    }
    // The match is made on a fresh listing from refreshRepo; an empty optional means no task has
    // both the path and the branch.
    m_tasks->refreshRepo(*host, repo, [path, branch, done](LinkResult<QList<TaskInfo>> listed) {
        if (!listed)
            return done(listed.error());
        // Another branch checked out in the worktree is another task.
        for (const TaskInfo& task : listed.value())
            if (task.path == path && task.branch == branch)
                return done(std::optional(task));
        done(std::optional<TaskInfo>());
    });
}

void AppModel::finish(const TaskInfo& task, const RepoRef& repo, FinishAction action, bool force,
                      FinishCallback done) {
    HostConnection* host = this->host(repo.hostID);
    if (!host) {
        // The host is gone: the task is not finished, and saying so is better than silence.
        const LinkError error = notConnected(repo.hostID, nullptr);
        return QTimer::singleShot(0, this, [done, error] { done(error); });
    }
    QPointer<AppModel> self(this);
    QPointer<HostConnection> target(host);
    // The params keep the task's head as it was at this call.
    const TaskFinishParams params{repo.path, task.branch, action, force, task.head};

    // Removes the task's (now exited) sessions once the daemon has finished the task, then
    // refreshes the task lists and answers the request's address.
    const auto afterFinish = [self, target, task, action, done](FinishResult result) {
        if (!self)
            return;
        const auto refreshAndAnswer = [self, result, done](LinkStatus) {
            if (!self)
                return;
            self->m_tasks->refresh(self->m_hosts, [done, result] { done(result.url); });
        };
        // Push leaves the sessions running, so nothing is killed after it either.
        if (action == FinishAction::Push)
            return refreshAndAnswer(Done{});
        QStringList ids;
        for (const SessionInfo& session : taskSessions(target, task))
            ids << session.id;
        // Failures are ignored and the kill status is dropped: the task is already finished, so
        // the lists are refreshed and the url answered in any case.
        self->killEach(target, ids, true, refreshAndAnswer);
    };
    const auto callFinish = [self, target, repo, params, afterFinish, done] {
        if (!self)
            return;
        request<FinishResult>(self, target, repo.hostID, QStringLiteral("task.finish"), params,
                              [afterFinish, done](LinkResult<FinishResult> finished) {
                                  if (!finished)
                                      return done(finished.error());
                                  afterFinish(finished.value());
                              });
    };
    if (action == FinishAction::Push)
        return callFinish();

    // Exited sessions need no stop; with none running, killEach answers Done and the wait ends at
    // its first check.
    QStringList running;
    for (const SessionInfo& session : taskSessions(host, task))
        if (session.status != SessionStatus::Exited)
            running << session.id;
    killEach(host, running, false, [self, target, task, callFinish, done](LinkStatus stopped) {
        if (!self)
            return;
        if (!stopped)
            return done(stopped.error());
        // task.finish is called once every task session is listed as exited, or when the wait runs
        // out.
        self->waitForExit(
            [target, task] {
                const auto sessions = taskSessions(target, task);
                return std::all_of(sessions.begin(), sessions.end(),
                                   [](const auto& s) { return s.status == SessionStatus::Exited; });
            },
            callFinish);
    });
}

void AppModel::linkProject(const QUuid& project, const QString& directory, HostConnection* host,
                           StatusCallback done) {
    QPointer<AppModel> self(this);
    const QString hostID = host ? host->host().id : QString();
    // The daemon answers with the repository that holds the folder, and the project is linked to
    // that repository's path on this host; a null host fails with the plain closed error since
    // hostID is then empty.
    request<RepoInfo>(this, host, hostID, QStringLiteral("task.repo"), CwdParams{directory},
                      [self, project, hostID, done](LinkResult<RepoInfo> repo) {
                          if (!self)
                              return;
                          if (!repo)
                              return done(repo.error());
                          self->m_projects->link(project, ProjectRepo{hostID, repo->path});
                          done(Done{});
                      });
}
