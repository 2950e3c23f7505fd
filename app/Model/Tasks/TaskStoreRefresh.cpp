// TaskStore's refresh: the session pass (repositories of plain sessions, through cached
// `task.repo`), then the task pass (`task.list` of every candidate repository), one request at a
// time, each continuing the refresh from its answer. Also the refresh of one repository.
#include <QPointer>
#include <QTimer>

#include <memory>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Tasks/TaskStore.hpp"

namespace {

// stable_sort keeps the daemon's order among branches that compare equal. branchLessThan breaks
// case and zero ties with a plain comparison, so only identical branch names keep their original
// relative order.
QList<TaskInfo> inBranchOrder(QList<TaskInfo> list) {
    std::stable_sort(list.begin(), list.end(), [](const TaskInfo& a, const TaskInfo& b) {
        return TaskStore::branchLessThan(a.branch, b.branch);
    });
    return list;
}

}  // namespace

// Holds one refresh's state, kept alive by the shared_ptr that each pending daemon callback
// captures. Each answer re-enters sessionPass or taskPass, with nextSession and nextCandidate as
// cursors, so items already handled are never visited again.
struct TaskStore::Refresh : std::enable_shared_from_this<TaskStore::Refresh> {
    struct Item {
        QPointer<HostConnection> host;
        QString hostID;
        SessionInfo session;
    };

    // Callbacks check this and drop the refresh silently, without done or refreshed, once the
    // store is destroyed.
    QPointer<TaskStore> store;
    // Holds the hosts connected at the start. A host destroyed meanwhile reads as null and is
    // skipped by hostWithID.
    QList<QPointer<HostConnection>> hosts;
    QList<Item> sessions;
    qsizetype nextSession = 0;
    // Holds the repositories whose task lists will be asked for: remembered ones on connected
    // hosts, worktree repositories, and roots found for plain sessions. Being a set, each is asked
    // once.
    QSet<RepoRef> candidates;
    QMap<QString, RepoRef> sessionRepos;
    // The candidates, sorted when the session pass ends and then left fixed so the task pass can
    // index them by nextCandidate.
    QList<RepoRef> order;
    qsizetype nextCandidate = 0;
    // Holds only answered lists. A repository whose task.list failed is absent here, so it drops
    // out of the store's tasks but stays remembered.
    TaskMap tasks;
    std::function<void()> done;

    void sessionPass();
    void taskPass();
    void finish();
    void applyRoot(const Item& item, const std::optional<QString>& root);
    HostConnection* hostWithID(const QString& id) const;
};

// Sessions are snapshotted now, so sessions that appear later wait for the next refresh.
// Remembered repositories on hosts not connected now are not asked and, being absent from the
// answers, stay remembered.
void TaskStore::refresh(const QList<HostConnection*>& hosts, std::function<void()> done) {
    auto run = std::make_shared<Refresh>();
    run->store = this;
    run->done = std::move(done);
    QSet<QString> connectedIDs;
    for (HostConnection* host : hosts) {
        if (!host || host->state() != HostConnection::State::Connected)
            continue;
        run->hosts << host;
        connectedIDs.insert(host->host().id);
        for (const SessionInfo& session : host->sessions())
            run->sessions << Refresh::Item{host, host->host().id, session};
    }
    for (const RepoRef& repo : known())
        if (connectedIDs.contains(repo.hostID))
            run->candidates.insert(repo);
    run->sessionPass();
}

// A linear scan. It gives null for a host destroyed since the start or not connected then, and the
// task pass skips that repository.
HostConnection* TaskStore::Refresh::hostWithID(const QString& id) const {
    for (const auto& host : hosts)
        if (host && host->host().id == id)
            return host;
    return nullptr;
}

// A failed root lookup records nothing, so such a session gets no entry in sessionRepos.
void TaskStore::Refresh::applyRoot(const Item& item, const std::optional<QString>& root) {
    if (!root)
        return;
    const RepoRef repo{item.hostID, *root};
    candidates.insert(repo);
    sessionRepos.insert(item.hostID + QLatin1Char('/') + item.session.id, repo);
}

void TaskStore::Refresh::sessionPass() {
    while (nextSession < sessions.size()) {
        const Item item = sessions[nextSession++];
        const SessionInfo& session = item.session;
        // Companion terminals are skipped. Sessions in a worktree contribute their repository
        // without a lookup, and sessions without a git branch are treated as outside any
        // repository.
        if (session.companionOf)
            continue;
        if (session.worktree) {
            candidates.insert(RepoRef{item.hostID, session.worktree->repo});
            continue;
        }
        if (!session.gitBranch)
            continue;
        const QString key = item.hostID + QLatin1Char('/') + session.cwd;
        // Roots are cached per host and folder for the store's lifetime, failures included, so a
        // folder whose lookup once failed is never asked about again.
        if (const auto cached = store->m_roots.constFind(key); cached != store->m_roots.cend()) {
            applyRoot(item, cached.value());
            continue;
        }
        // A host destroyed since the refresh started behaves like a closed link.
        auto connection = item.host
                              ? item.host->requireConnection()
                              : LinkResult<std::shared_ptr<DaemonConnection>>(LinkError::closed());
        // A link that cannot be had is cached as no root, just like a failed lookup.
        if (!connection) {
            store->m_roots.insert(key, std::nullopt);
            continue;
        }
        // The callback keeps the refresh alive. Returning below suspends the loop until the answer
        // re-enters sessionPass, so only one request is outstanding at a time.
        auto self = shared_from_this();
        callDaemon<RepoInfo>(*connection.value(), "task.repo", CwdParams{session.cwd},
                             [self, item, key](LinkResult<RepoInfo> answer) {
                                 if (!self->store)
                                     return;
                                 const std::optional<QString> root =
                                     answer ? std::optional(answer->path) : std::nullopt;
                                 self->store->m_roots.insert(key, root);
                                 self->applyRoot(item, root);
                                 self->sessionPass();
                             });
        return;
    }
    // Session repositories are published before any task.list goes out, so sessionReposChanged
    // fires while tasks still hold the previous picture.
    store->setSessionRepos(sessionRepos);
    order = QList<RepoRef>(candidates.begin(), candidates.end());
    // Sorting gives a deterministic request order, since QSet iteration order is unspecified.
    std::sort(order.begin(), order.end());
    taskPass();
}

void TaskStore::Refresh::taskPass() {
    while (nextCandidate < order.size()) {
        const RepoRef repo = order[nextCandidate++];
        // Repositories on hosts that are gone, or whose link cannot be had, are skipped and get no
        // entry in tasks.
        HostConnection* host = hostWithID(repo.hostID);
        if (!host)
            continue;
        auto connection = host->requireConnection();
        if (!connection)
            continue;
        auto self = shared_from_this();
        callDaemon<QList<TaskInfo>>(*connection.value(), "task.list", CwdParams{repo.path},
                                    [self, repo](LinkResult<QList<TaskInfo>> answer) {
                                        if (!self->store)
                                            return;
                                        // A failed answer adds nothing, and the pass moves on to
                                        // the next candidate.
                                        if (answer)
                                            self->tasks.insert(repo, inBranchOrder(answer.value()));
                                        self->taskPass();
                                    });
        return;
    }
    finish();
}

// Reached either synchronously from refresh or from a callback that has just checked store. Tasks
// are published and remembered before refreshed is emitted and done runs, so listeners see the new
// state.
void TaskStore::Refresh::finish() {
    store->setTasks(tasks);
    store->rememberAnswered(tasks);
    emit store->refreshed();
    if (done)
        done();
}

// Example: with {A, B} remembered and answers {B: empty, C: one task}, the result is {A, C}. A is
// untouched because it was not answered, B is forgotten because its list is empty, and C is added.
void TaskStore::rememberAnswered(const TaskMap& answered) {
    // Only an answered list changes what is remembered.
    const QSet<RepoRef> before = known();
    QSet<RepoRef> repos = before;
    for (auto it = answered.cbegin(); it != answered.cend(); ++it) {
        if (it.value().isEmpty())
            repos.remove(it.key());
        else
            repos.insert(it.key());
    }
    // An unchanged set is not written, unless the stored value could not be read.
    if (repos != before || !knownIsReadable())
        setKnown(repos);
}

// Asks about a single repository and merges its answer into a copy of the current tasks, leaving
// other repositories as they were. A failure is passed to done unchanged.
void TaskStore::refreshRepo(HostConnection& host, const RepoRef& repo,
                            std::function<void(LinkResult<QList<TaskInfo>>)> done) {
    auto connection = host.requireConnection();
    QPointer<TaskStore> self(this);
    // The queued call has this store as its context, so it is dropped if the store is destroyed
    // first, and done is not called.
    if (!connection) {
        // Answered from the event loop, like every reply.
        QTimer::singleShot(0, this, [done, error = connection.error()] { done(error); });
        return;
    }
    callDaemon<QList<TaskInfo>>(*connection.value(), "task.list", CwdParams{repo.path},
                                [self, repo, done](LinkResult<QList<TaskInfo>> answer) {
                                    if (!self)
                                        return;
                                    // A failure reaches done and changes neither the tasks nor the
                                    // remembered set.
                                    if (!answer)
                                        return done(answer.error());
                                    const QList<TaskInfo> list = inBranchOrder(answer.value());
                                    TaskMap tasks = self->m_tasks;
                                    tasks.insert(repo, list);
                                    self->setTasks(std::move(tasks));
                                    // Only this repository is passed, so the rest of the
                                    // remembered set stays as it is. An empty list forgets this
                                    // repository.
                                    self->rememberAnswered(TaskMap{{repo, list}});
                                    done(list);
                                });
}
