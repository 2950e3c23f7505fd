/*
 * Keeps the finish sheet in step with the host through numbered questions: each `lookUp` takes the
 * next number, counts itself open and hands its answer to `show`, which drops answers older than
 * the one shown, updates the check and the task, and emits only for what changed. Following
 * re-arms a sleep after each answer and skips a round while an action runs or a question is open.
 * `run` asks once more and calls `finishAsShown` only when that answer is current and its work
 * matches the task as it was shown when the action was chosen. Callbacks hold a QPointer, so
 * answers that arrive after the form is gone are dropped.
 */
#include "Model/Tasks/FinishTaskForm.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include "Model/AppModel.hpp"

namespace {

// What an action acts on: the commits, the uncommitted changes and the commit the branch is at.
// A daemon that names no commit is judged by the rest.
bool workDiffers(const TaskInfo& shown, const TaskInfo& now) {
    // Heads count only when both answers carry one, e.g. ahead 2 and 2, dirty false and false,
    // with one head missing, is judged unchanged; behind and base are not compared at all.
    return shown.ahead != now.ahead || shown.dirty != now.dirty ||
           (shown.head && now.head && *shown.head != *now.head);
}

}  // namespace

FinishTaskForm::FinishTaskForm(AppModel& model, FinishRequest request, QObject* parent)
    : QObject(parent), m_model(model), m_request(std::move(request)), m_task(m_request.task) {
    // The sessions of the task follow the host's live list.
    const auto watch = [this] {
        // Qt::UniqueConnection lets this run on every host change without connecting the same host
        // twice.
        if (HostConnection* host = m_model.host(m_request.repo.hostID))
            connect(host, &HostConnection::sessionsChanged, this, &FinishTaskForm::changed,
                    Qt::UniqueConnection);
    };
    connect(&model, &AppModel::hostsChanged, this, [this, watch] {
        watch();
        // Emitted on any host change, since `running` reads the host's sessions and the host may
        // have come or gone.
        emit changed();
    });
    watch();
    // The listing the sidebar had may be many seconds old, and the usual moment to finish is
    // right after the agent's last commit.
    lookUp();
}

FinishTaskForm::~FinishTaskForm() = default;

void FinishTaskForm::setFollowing(bool following) {
    if (m_following == following)
        return;
    m_following = following;
    if (following)
        lookLater();
    else
        m_nextLook.reset();
}

void FinishTaskForm::lookLater() {
    // Each round is armed only after the previous answer, so rounds never overlap: the interval
    // runs from one answer to the next question.
    m_nextLook = m_model.sleepClock().sleep(kFollowInterval, [this] {
        if (!m_following)
            return;
        // A running action asks for itself; an open question's answer is awaited.
        if (m_working || m_open > 0)
            return lookLater();
        lookUp([this] {
            if (m_following)
                lookLater();
        });
    });
}

void FinishTaskForm::lookUp(std::function<void()> then) {
    // m_asked starts at 0, so the first question is 1 and its answer always passes the check
    // against m_shown, which starts at 0.
    const quint64 asked = ++m_asked;
    ++m_open;
    QPointer<FinishTaskForm> self(this);
    m_model.lookUpTask(m_request.repo, m_request.task.path, m_request.task.branch,
                       [self, asked, then](Answer answer) {
                           if (!self)
                               return;
                           // Decremented before `then` runs, so a later round that checks m_open
                           // sees this question closed.
                           --self->m_open;
                           self->show(answer, asked);
                           if (then)
                               then();
                       });
}

void FinishTaskForm::show(const Answer& answer, quint64 asked) {
    // Answers may come in another order than asked; an older one is no news.
    if (asked < m_shown)
        return;
    // Answers asked as 3 and then 2 that arrive in that order show only 3; an equal number passes
    // and is shown again.
    m_shown = asked;
    // The previous check, task and failure are kept only to decide which signals to emit once the
    // answer is applied.
    const Check before = m_check;
    const TaskInfo shown = m_task;
    const std::optional<QString> failure = m_checkFailure;
    // Choosing again is no advice for a task that cannot be vouched for.
    if (!answer || !answer.value())
        m_notice.reset();
    // Unreachable and Gone leave m_task as last shown, so the sheet keeps the old numbers under
    // the new check.
    if (!answer) {
        m_check = Check::Unreachable;
        m_checkFailure = answer.error().description();
    } else if (!answer.value()) {
        m_check = Check::Gone;
        m_checkFailure.reset();
    } else {
        m_check = Check::Current;
        m_checkFailure.reset();
        m_task = *answer.value();
        // New changes are not thrown away on a choice made for older ones.
        if (!m_task.dirty)
            m_throwAwayChanges = false;
    }
    // Only a state that was Current can go out of date: moving from Asking to Current emits no
    // taskChanged, while losing Current or different work does.
    if (before == Check::Current && (m_check != Check::Current || workDiffers(shown, m_task)))
        emit taskChanged();
    // Compares the whole task, so a change that taskChanged ignores, such as the behind count or
    // the base, still refreshes the sheet.
    if (m_check != before || !(m_task == shown) || m_checkFailure != failure)
        emit changed();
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
    switch (m_check) {
        case Check::Asking:
            return tr("Checking where the task stands\u2026");
        case Check::Unreachable:
            return tr("Couldn't check where the task stands: %1")
                .arg(m_checkFailure.value_or(QString()));
        case Check::Gone:
            return tr("This task is no longer there; it was finished or removed elsewhere.");
        case Check::Current:
            break;
    }
    // Only Current reaches here; e.g. ahead 2, dirty, behind 1 gives three sentences joined by
    // single spaces, and behind 0 adds none.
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
    // Work is commits or uncommitted changes that are kept: ahead 0 with dirty changes counts as
    // work unless the throw-away switch is on.
    return task().ahead <= 0 && !(task().dirty && !m_throwAwayChanges);
}

QList<FinishTaskForm::Option> FinishTaskForm::options() const {
    const QString base = task().base;
    const bool noWork = hasNoWork();
    const auto option = [](FinishAction action, QString title, QString detail,
                           std::optional<QString> unavailable, bool destructive) {
        // An unavailable option carries its reason in place of what it does.
        return Option{action, std::move(title), unavailable ? *unavailable : std::move(detail),
                      !unavailable, destructive};
    };
    const auto when = [](bool condition, QString reason) {
        return condition ? std::optional<QString>(std::move(reason)) : std::nullopt;
    };
    // Merge, Push and Keep share the no-work test; Discard is blocked only by uncommitted changes
    // that are kept, never by having no commits.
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
    // Deleting uncommitted changes is instead gated by the throw-away switch in `options`, not by
    // a question.
    return action == FinishAction::Discard && task().ahead >= 1;
}

QString FinishTaskForm::discardQuestion() const {
    return tr("Delete %1 and its %2?").arg(task().name(), commitsText());
}

void FinishTaskForm::run(FinishAction action) {
    // canRun is false while an action runs, so a second choice during one runs nothing.
    if (!canRun())
        return;
    // Set before asking, so `canRun` stays false and following skips its rounds until the answer
    // is in.
    m_working = action;
    m_error.reset();
    m_notice.reset();
    emit changed();
    // What the user chose from: the task as shown and the switch as set at this moment.
    const TaskInfo shown = m_task;
    const bool force = m_throwAwayChanges;
    QPointer<FinishTaskForm> self(this);
    lookUp([self, action, shown, force] {
        if (!self)
            return;
        // A moved base alone does not stop the action, since `workDiffers` ignores how far behind
        // the task is.
        if (self->m_check == Check::Current && !workDiffers(shown, self->m_task))
            return self->finishAsShown(action, force);
        // An Unreachable or Gone answer gets no notice here; `show` already emitted changed for
        // the new check.
        self->m_working.reset();
        if (self->m_check == Check::Current)
            self->m_notice =
                tr("The task changed before it could be finished, so nothing was done. Look at "
                   "where it stands now and choose again.");
        emit self->changed();
    });
}

void FinishTaskForm::finishAsShown(FinishAction action, bool force) {
    QPointer<FinishTaskForm> self(this);
    // The task carries the commit it was shown at: the daemon finishes nothing that came later.
    m_model.finish(m_task, m_request.repo, action, force,
                   [self, action](LinkResult<std::optional<QString>> finished) {
                       if (!self)
                           return;
                       self->m_working.reset();
                       // The error stays shown through the following look-up, since `show` never
                       // clears m_error.
                       if (!finished) {
                           self->m_error = finished.error().description();
                           emit self->changed();
                           // A failure may have left the task otherwise than shown (changes
                           // committed before a failed push, a branch that moved on).
                           return self->lookUp();
                       }
                       // Merge, Keep and Discard end the sheet; Push leaves the task open, so the
                       // form stays to show the link or the note.
                       if (action != FinishAction::Push) {
                           emit self->changed();
                           emit self->finished();
                           return;
                       }
                       if (finished.value()) {
                           self->m_reviewURL = finished.value();
                       } else {
                           self->m_error =
                               tr("The commits are pushed. There is no glab or gh on the server "
                                  "to open the merge request; open it on the forge's website.");
                       }
                       emit self->changed();
                   });
}
