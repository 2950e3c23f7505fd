#include "Model/Tasks/FinishTaskForm.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include "Model/AppModel.hpp"

FinishTaskForm::FinishTaskForm(AppModel& model, FinishRequest request, QObject* parent)
    : QObject(parent), m_model(model), m_request(std::move(request)) {
    // The sessions of the task follow the host's live list.
    const auto watch = [this] {
        if (HostConnection* host = m_model.host(m_request.repo.hostID))
            connect(host, &HostConnection::sessionsChanged, this, &FinishTaskForm::changed,
                    Qt::UniqueConnection);
    };
    connect(&model, &AppModel::hostsChanged, this, [this, watch] {
        watch();
        emit changed();
    });
    watch();
}

void FinishTaskForm::setThrowsAwayChanges(bool throwAway) {
    if (m_throwAwayChanges == throwAway)
        return;
    m_throwAwayChanges = throwAway;
    emit changed();
}

QString FinishTaskForm::title() const {
    return tr("Finish %1").arg(task().name());
}

QList<SessionInfo> FinishTaskForm::running() const {
    QList<SessionInfo> alive;
    const HostConnection* host = m_model.host(m_request.repo.hostID);
    if (!host)
        return alive;
    for (const SessionInfo& session : host->listedSessions())
        if (session.worktree && session.worktree->root == task().path &&
            session.status != SessionStatus::Exited)
            alive << session;
    return alive;
}

QString FinishTaskForm::commitsText() const {
    if (task().ahead == 1)
        return tr("1 commit");
    return tr("%1 commits").arg(task().ahead);
}

QString FinishTaskForm::stateText() const {
    const TaskInfo& t = task();
    QStringList sentences;
    if (t.ahead == 0)
        sentences << tr("No commits in this task yet.");
    else if (t.ahead == 1)
        sentences << tr("This task has 1 commit that isn't in %1 yet.").arg(t.base);
    else
        sentences << tr("This task has %1 commits that aren't in %2 yet.").arg(t.ahead).arg(t.base);
    if (t.dirty)
        sentences << tr(
            "There are also uncommitted changes, which are committed along with the "
            "task.");
    if (t.behind == 1)
        sentences << tr("%1 has moved on by 1 commit since the task started.").arg(t.base);
    else if (t.behind >= 2)
        sentences << tr("%1 has moved on by %2 commits since the task started.")
                         .arg(t.base)
                         .arg(t.behind);
    return sentences.join(QLatin1Char(' '));
}

QString FinishTaskForm::runningText() const {
    const auto alive = running();
    if (alive.isEmpty())
        return QString();
    if (alive.size() == 1)
        return tr("The session %1 is still running and will be closed.").arg(alive.first().name);
    return tr("%1 sessions are still running and will be closed.").arg(alive.size());
}

bool FinishTaskForm::hasNoWork() const {
    return task().ahead <= 0 && !(task().dirty && !m_throwAwayChanges);
}

QList<FinishTaskForm::Option> FinishTaskForm::options() const {
    const QString base = task().base;
    const bool noWork = hasNoWork();
    const auto option = [](FinishAction action, QString title, QString detail,
                           std::optional<QString> unavailable, bool destructive) {
        return Option{action, std::move(title), unavailable ? *unavailable : std::move(detail),
                      !unavailable, destructive};
    };
    const auto when = [](bool condition, QString reason) {
        return condition ? std::optional<QString>(std::move(reason)) : std::nullopt;
    };
    return {
        option(FinishAction::Merge, tr("Merge into %1").arg(base),
               tr("Brings the task into %1, up to date with the server, pushes %1 and removes "
                  "the task.")
                   .arg(base),
               when(noWork, tr("Nothing to merge yet \u2013 the task has no commits.")), false),
        option(FinishAction::Push, tr("Open Merge Request"),
               tr("Pushes the task and opens a merge request into %1. The task stays open for "
                  "review fixes.")
                   .arg(base),
               when(noWork, tr("Nothing to review yet \u2013 the task has no commits.")), false),
        option(FinishAction::Keep, tr("Set Aside"),
               tr("Pushes the task's branch and removes the task. To continue, start a new task "
                  "named %1.")
                   .arg(task().name()),
               when(noWork, tr("Nothing to keep \u2013 the task has no commits.")), false),
        option(FinishAction::Discard, tr("Delete Task"),
               task().ahead >= 1
                   ? tr("Removes the task and its %1.").arg(commitsText())
                   : tr("Removes the task. Nothing was committed, so nothing is lost."),
               when(task().dirty && !m_throwAwayChanges,
                    tr("Throw away the uncommitted changes first.")),
               true),
    };
}

bool FinishTaskForm::asksBeforeRunning(FinishAction action) const {
    return action == FinishAction::Discard && task().ahead >= 1;
}

QString FinishTaskForm::discardQuestion() const {
    return tr("Delete %1 and its %2?").arg(task().name(), commitsText());
}

void FinishTaskForm::run(FinishAction action) {
    m_working = action;
    m_error.reset();
    emit changed();
    QPointer<FinishTaskForm> self(this);
    m_model.finish(task(), m_request.repo, action, m_throwAwayChanges,
                   [self, action](LinkResult<std::optional<QString>> finished) {
                       if (!self)
                           return;
                       self->m_working.reset();
                       if (!finished) {
                           self->m_error = finished.error().description();
                       } else if (action != FinishAction::Push) {
                           emit self->changed();
                           emit self->finished();
                           return;
                       } else if (finished.value()) {
                           self->m_reviewURL = finished.value();
                       } else {
                           self->m_error =
                               tr("The commits are pushed. There is no glab or gh on the server "
                                  "to open the merge request; open it on the forge's website.");
                       }
                       emit self->changed();
                   });
}
