// The sheet that finishes a task: where the task stands, the sessions finishing closes, the four
// ways to finish it (merge, merge request, set aside, delete), each offered only when it makes
// sense, the switch that throws uncommitted changes away, and the outcome. Deleting a task with
// commits asks first. Its state and the work live in `FinishTaskForm`; this is the form's view.
//
// The options wait, with a spinner beside the state, until the host has said where the task
// stands; the sheet follows the task while it is shown. A host that cannot say, or a task that is
// gone, leaves only Cancel. The keys start on Cancel, and a destructive option gets them only from
// the user: Return does nothing until an option was chosen. A question about deleting the task is
// withdrawn when the task changes under it.
//
// It closes itself after a merge, a set-aside or a deletion (accepted), and on Cancel, Done or
// Escape (rejected) at any time; an action under way then still finishes. The sidebar creates one
// per `FinishRequest` and presents it. A window-modal dialog; the root model must outlive it.
// GUI thread.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include <functional>

#include "Model/Tasks/FinishTaskForm.hpp"

class BusyIndicator;
class FinishOptionButton;
class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;
class SheetMessage;

class FinishTaskSheet : public QDialog {
    Q_OBJECT
  public:
    // Opens a link in the desktop's browser (QDesktopServices when empty).
    using OpenUrl = std::function<void(const QUrl& url)>;

    FinishTaskSheet(AppModel& model, FinishRequest request, QWidget* parent = nullptr,
                    OpenUrl openUrl = {});

    FinishTaskForm& form() { return *m_form; }
    QLabel* stateLabel() const { return m_state; }
    QLabel* runningLabel() const { return m_running; }
    QCheckBox* throwAwaySwitch() const { return m_throwAway; }
    FinishOptionButton* optionButton(FinishAction action) const;
    // The spinner beside the state while the host is asked.
    BusyIndicator* checkingIndicator() const { return m_checking; }
    SheetMessage* errorMessage() const { return m_error; }
    // Why a chosen option did not run.
    SheetMessage* noticeMessage() const { return m_notice; }
    SheetMessage* reviewMessage() const { return m_review; }
    QPushButton* openRequestButton() const { return m_openRequest; }
    QPushButton* closeButton() const { return m_close; }
    // The open question before a deletion, or none.
    QMessageBox* discardQuestion() const;

    // Clicking an option: asks first for a deletion that loses commits, else runs it.
    void pick(FinishAction action);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void refresh();
    void askToDiscard();
    bool isDestructiveOption(const QWidget* widget) const;

    FinishTaskForm* m_form;
    OpenUrl m_openUrl;
    BusyIndicator* m_checking = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_running = nullptr;
    QWidget* m_choices = nullptr;
    QCheckBox* m_throwAway = nullptr;
    QList<FinishOptionButton*> m_options;
    SheetMessage* m_review = nullptr;
    QPushButton* m_openRequest = nullptr;
    SheetMessage* m_error = nullptr;
    SheetMessage* m_notice = nullptr;
    QPushButton* m_close = nullptr;
    QPointer<QMessageBox> m_question;
};
