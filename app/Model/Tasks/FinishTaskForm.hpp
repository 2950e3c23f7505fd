// The state of the finish-task sheet: where the task stands (its commits, uncommitted changes and
// how far its base moved on), which of the four ways to finish it make sense now, the sessions
// that finishing closes, and the running action with its outcome. The work itself is the root
// model's `finish`, which closes the task's sessions and asks the daemon (`task.finish`).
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

#include <optional>

#include "Model/Tasks/FinishRequest.hpp"

class AppModel;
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

    FinishTaskForm(AppModel& model, FinishRequest request, QObject* parent = nullptr);

    const FinishRequest& request() const { return m_request; }
    const TaskInfo& task() const { return m_request.task; }
    const std::optional<FinishAction>& working() const { return m_working; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& reviewURL() const { return m_reviewURL; }
    bool throwsAwayChanges() const { return m_throwAwayChanges; }
    void setThrowsAwayChanges(bool throwAway);

    QString title() const;
    // The live sessions of the task's worktree, in the host's order.
    QList<SessionInfo> running() const;
    QString commitsText() const;
    QString stateText() const;
    // Empty when no session runs in the task.
    QString runningText() const;
    QList<Option> options() const;
    // Deleting a task with commits asks first.
    bool asksBeforeRunning(FinishAction action) const;
    QString discardQuestion() const;

    void run(FinishAction action);

  signals:
    void changed();
    // Merged, set aside or deleted: the sheet closes.
    void finished();

  private:
    bool hasNoWork() const;

    AppModel& m_model;
    FinishRequest m_request;
    std::optional<FinishAction> m_working;
    std::optional<QString> m_error;
    std::optional<QString> m_reviewURL;
    bool m_throwAwayChanges = false;
};
