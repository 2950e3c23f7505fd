/*
 * Answers lookups against the task lists and session repositories that a refresh assigns, and
 * reads and writes the set of remembered repositories as compact JSON in the defaults store.
 * setTasks and setSessionRepos assign and signal only when the new value differs, so a refresh
 * that finds nothing new emits nothing. branchLessThan supplies the natural order in which each
 * task list is sorted.
 */
#include "Model/Tasks/TaskStore.hpp"

#include <QJsonArray>
#include <QJsonDocument>

#include "Model/Hosts/HostConnection.hpp"
#include "Platform/DefaultsStore.hpp"

TaskStore::TaskStore(DefaultsStore& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {}

std::optional<TaskStore::SessionTask> TaskStore::task(const SessionInfo& session,
                                                      const HostConnection& host) const {
    // A session outside a task worktree has no task. Otherwise the lookup is by host id plus the
    // worktree's repository, followed by a linear scan for the task whose path equals the worktree
    // root.
    if (!session.worktree)
        return std::nullopt;
    const RepoRef repo{host.host().id, session.worktree->repo};
    const auto it = m_tasks.constFind(repo);
    if (it == m_tasks.cend())
        return std::nullopt;
    for (const TaskInfo& task : it.value())
        if (task.path == session.worktree->root)
            return SessionTask{repo, task};
    return std::nullopt;
}

std::optional<RepoRef> TaskStore::repo(const SessionInfo& session,
                                       const HostConnection& host) const {
    // Keys have the form "<hostID>/<session id>", built the same way as in the refresh's
    // applyRoot. For example, host "h1" and session "s7" look up "h1/s7".
    const auto it = m_sessionRepos.constFind(host.host().id + QLatin1Char('/') + session.id);
    return it == m_sessionRepos.cend() ? std::nullopt : std::optional(it.value());
}

namespace {

// Decoding is all-or-nothing: a document that is not an array, or any element that
// RepoRef::fromJson rejects, makes the whole value unreadable (nullopt) rather than a partial set.
// Duplicate entries collapse in the set.
std::optional<QSet<RepoRef>> decodeKnown(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return std::nullopt;
    QSet<RepoRef> repos;
    for (const QJsonValue& value : document.array()) {
        const auto repo = RepoRef::fromJson(value);
        if (!repo)
            return std::nullopt;
        repos.insert(*repo);
    }
    return repos;
}

}  // namespace

QSet<RepoRef> TaskStore::known() const {
    const auto data = m_defaults.dataValue(QString::fromLatin1(kKey));
    // A missing key and an unreadable value both read as the empty set; knownIsReadable is what
    // tells the two apart.
    return data ? decodeKnown(*data).value_or(QSet<RepoRef>()) : QSet<RepoRef>();
}

bool TaskStore::knownIsReadable() const {
    // An absent key counts as readable, so rememberAnswered does not rewrite it just for being
    // missing. Only a present value that fails to decode gives false.
    if (!m_defaults.contains(QString::fromLatin1(kKey)))
        return true;
    const auto data = m_defaults.dataValue(QString::fromLatin1(kKey));
    return data && decodeKnown(*data).has_value();
}

void TaskStore::setKnown(const QSet<RepoRef>& repos) {
    // Sorted, so an unchanged set writes the same bytes (and the store does not write at all).
    QList<RepoRef> sorted(repos.begin(), repos.end());
    std::sort(sorted.begin(), sorted.end());
    QJsonArray array;
    for (const RepoRef& repo : sorted)
        array.append(repo.toJson());
    m_defaults.setData(QString::fromLatin1(kKey),
                       QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void TaskStore::setTasks(TaskMap tasks) {
    // Identical repeated refreshes therefore emit no tasksChanged.
    if (tasks == m_tasks)
        return;
    m_tasks = std::move(tasks);
    emit tasksChanged();
}

void TaskStore::setSessionRepos(QMap<QString, RepoRef> repos) {
    if (repos == m_sessionRepos)
        return;
    m_sessionRepos = std::move(repos);
    emit sessionReposChanged();
}

namespace {

// Compares the digit runs starting at a[i] and b[j] by value; advances both past them.
int compareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j) {
    // Skips leading zeros but keeps the last digit of the run, so "007" yields "7" and "000"
    // yields "0". The returned view holds only the significant digits.
    const auto run = [](const QString& s, qsizetype& k) {
        while (k < s.size() && s[k] == QLatin1Char('0') && k + 1 < s.size() && s[k + 1].isDigit())
            ++k;
        const qsizetype begin = k;
        while (k < s.size() && s[k].isDigit())
            ++k;
        return QStringView(s).mid(begin, k - begin);
    };
    const QStringView x = run(a, i);
    const QStringView y = run(b, j);
    // With leading zeros gone, a longer run is a larger number, so length decides first and only
    // equal lengths are compared digit by digit: "9" is less than "10" because it has fewer
    // digits. No run is converted to an integer, so runs of any length compare correctly.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

}  // namespace

bool TaskStore::branchLessThan(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs compare as numbers, so "task2" comes before "task10". Equal numbers such as
        // "02" and "2" let the loop continue past both runs.
        if (a[i].isDigit() && b[j].isDigit()) {
            if (const int c = compareNumbers(a, i, b, j); c != 0)
                return c < 0;
            continue;
        }
        // Other characters compare case-folded, so "Fix" and "fix" tie at this point.
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // The loop has used up at least one string, so the one with less left over comes first: "task"
    // before "task1".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Equal but for case or leading zeros: a fixed order all the same.
    return a < b;
}
