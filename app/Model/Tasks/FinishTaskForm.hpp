// The state of the finish-task sheet: where the task stands (its commits, uncommitted changes and
// how far its base moved on), which of the four ways to finish it make sense now, the sessions
// that finishing closes, and the running action with its outcome. The work itself is the root
// model's `finish`, which closes the task's sessions and asks the daemon (`task.finish`).
//
// What the form shows is the host's answer, never the sidebar's older listing: it asks the host
// for the task when it is made and nothing can run until the answer is in; it asks again every
// `kFollowInterval` while it follows (the sheet is open), and once more when an action is chosen.
// When that last answer differs from what was shown in the task's commits, its uncommitted changes
// or its branch's commit, the form shows the new state and runs nothing; otherwise it finishes
// the task at the commit it showed, which the daemon holds it to. A host that does not answer, or
// that no longer lists the task, leaves nothing to run.
//
// A failure, the host being gone included, is shown and leaves everything as it was; a merge
// request that got no link is reported as pushed only after the daemon pushed it. An action that
// is under way when the form goes away still finishes in the root model.
//
// GUI thread only; the root model must outlive the form.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Connection/LinkError.hpp"
#include "Model/Tasks/FinishRequest.hpp"

class AppModel;
class SleepHandle;
struct SessionInfo;

class FinishTaskForm : public QObject {
    Q_OBJECT
  public:
    struct Option {
        FinishAction action;
        QString title;
        // The reason it is unavailable when it is, else what it does.
        QString detail;
        bool available = true;
        bool destructive = false;
    };

    // How far the shown task can be trusted.
    enum class Check {
        Asking,       // the first answer is not in: the request's listing is shown, nothing runs
        Current,      // the host's latest answer
        Unreachable,  // the host did not answer: nothing runs
        Gone,         // the host no longer lists the task: nothing runs
    };

    static constexpr std::chrono::milliseconds kFollowInterval{2500};

    FinishTaskForm(AppModel& model, FinishRequest request, QObject* parent = nullptr);
    ~FinishTaskForm() override;

    const FinishRequest& request() const { return m_request; }
    // The task as last shown.
    const TaskInfo& task() const { return m_task; }
    Check check() const { return m_check; }
    const std::optional<FinishAction>& working() const { return m_working; }
    const std::optional<QString>& error() const { return m_error; }
    // Why a chosen action did not run: the task changed before it could.
    const std::optional<QString>& notice() const { return m_notice; }
    const std::optional<QString>& reviewURL() const { return m_reviewURL; }
    bool throwsAwayChanges() const { return m_throwAwayChanges; }
    void setThrowsAwayChanges(bool throwAway);
    // The options can be chosen: the task is current and nothing runs.
    bool canRun() const { return m_check == Check::Current && !m_working; }

    // Asking the host again every `kFollowInterval` (off at first). Stopping keeps the answer
    // under way, which is still shown.
    void setFollowing(bool following);
    bool isFollowing() const { return m_following; }

    QString title() const;
    // The live sessions of the task's worktree, in the host's order.
    QList<SessionInfo> running() const;
    QString commitsText() const;
    // Where the task stands, or that it is being checked, cannot be checked, or is gone.
    QString stateText() const;
    // Empty when no session runs in the task.
    QString runningText() const;
    QList<Option> options() const;
    // Deleting a task with commits asks first.
    bool asksBeforeRunning(FinishAction action) const;
    QString discardQuestion() const;

    // Asks the host once more and runs the action when the task is as shown. Deleting a task
    // with commits is run only after the user confirmed it (`asksBeforeRunning`).
    void run(FinishAction action);

  signals:
    void changed();
    // The shown commits, changes or branch commit changed, or the task can no longer be
    // vouched for: a question about the task as it was is out of date.
    void taskChanged();
    // Merged, set aside or deleted: the sheet closes.
    void finished();

  private:
    using Answer = LinkResult<std::optional<TaskInfo>>;

    bool hasNoWork() const;
    // Asks the host for the task; `then` runs once the answer is shown.
    void lookUp(std::function<void()> then = nullptr);
    // Shows an answer unless a later question's answer is shown already.
    void show(const Answer& answer, quint64 asked);
    void lookLater();
    void finishAsShown(FinishAction action, bool force);

    AppModel& m_model;
    FinishRequest m_request;
    TaskInfo m_task;
    Check m_check = Check::Asking;
    std::optional<QString> m_checkFailure;
    std::optional<FinishAction> m_working;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    std::optional<QString> m_reviewURL;
    bool m_throwAwayChanges = false;
    bool m_following = false;
    // Questions to the host: how many were asked, whose answer is shown, how many are open.
    quint64 m_asked = 0;
    quint64 m_shown = 0;
    int m_open = 0;
    std::unique_ptr<SleepHandle> m_nextLook;
};
