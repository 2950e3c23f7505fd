/*
 * Shows the finish-task dialog around a FinishTaskForm that holds the task's state and does the
 * work. The sheet builds its widgets once, then refresh sets them again each time the form emits
 * changed. Clicking one of the four option buttons goes through pick, which either runs the action
 * on the form or first asks in a window-modal box before discarding. The form's finished signal
 * accepts the dialog and the close button rejects it. The form follows the task only while the
 * sheet is shown, and links open through a callback that defaults to the desktop.
 */
#include "Views/Tasks/FinishTaskSheet.hpp"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/SheetMessage.hpp"
#include "Views/Tasks/FinishOptionButton.hpp"

namespace {

// Only web links go to the desktop: a text from the forge's tool is never opened as a file.
bool isWebLink(const QUrl& url) {
    // A link passes only if it is valid, names a host and uses http or https; a file URL or a bare
    // path is refused.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

}  // namespace

FinishTaskSheet::FinishTaskSheet(AppModel& model, FinishRequest request, QWidget* parent,
                                 OpenUrl openUrl)
    : QDialog(parent),
      m_form(new FinishTaskForm(model, std::move(request), this)),
      m_openUrl(openUrl ? std::move(openUrl)
                        : OpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })) {
    setObjectName(QStringLiteral("finishTaskSheet"));
    setWindowTitle(m_form->title());
    setAccessibleName(m_form->title());
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(SheetLook::sheetBody(this, 520));
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    // A task's name can be longer than the sheet is wide: it shortens in the middle.
    auto* title = new ElidedLabel(Qt::ElideMiddle, this);
    title->setFont(Theme::sheetTitleFont());
    title->setFullText(m_form->title());
    header->addWidget(title);
    // Labels are read by what they say: their names follow their texts (refresh).
    auto* stateRow = new QHBoxLayout;
    stateRow->setSpacing(6);
    m_checking = new BusyIndicator(14, this);
    m_state = SheetLook::secondaryLabel(QString(), this);
    stateRow->addWidget(m_checking, 0, Qt::AlignTop);
    stateRow->addWidget(m_state, 1);
    m_running = SheetLook::secondaryLabel(QString(), this);
    header->addLayout(stateRow);
    header->addWidget(m_running);
    column->addLayout(header);

    m_review = new SheetMessage(SheetMessage::Tone::Success, this);
    m_review->setMessage(
        tr("The merge request is open. The task stays until it is merged; come "
           "back here then."));
    m_openRequest = new QPushButton(tr("Open Merge Request"), this);
    m_openRequest->setAccessibleName(tr("Open Merge Request"));
    m_openRequest->setAutoDefault(false);
    column->addWidget(m_review);
    column->addWidget(m_openRequest, 0, Qt::AlignLeft);

    m_choices = new QWidget(this);
    auto* choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(16);
    m_throwAway =
        new QCheckBox(tr("Throw away the uncommitted changes instead of committing them"), this);
    m_throwAway->setAccessibleName(m_throwAway->text());
    choices->addWidget(m_throwAway);
    auto* options = new QVBoxLayout;
    options->setSpacing(8);
    // Buttons are made in this order, and their index is what ties them to actions. optionButton
    // looks a button up by int(action), and refresh pairs options()[i] with m_options[i].
    for (FinishAction action :
         {FinishAction::Merge, FinishAction::Push, FinishAction::Keep, FinishAction::Discard}) {
        auto* button = new FinishOptionButton(m_choices);
        connect(button, &QAbstractButton::clicked, this, [this, action] { pick(action); });
        options->addWidget(button);
        m_options << button;
    }
    choices->addLayout(options);
    column->addWidget(m_choices);

    m_notice = new SheetMessage(SheetMessage::Tone::Warning, this);
    column->addWidget(m_notice);
    m_error = new SheetMessage(SheetMessage::Tone::Failure, this);
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(this);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    // The checkbox only reports to the form; refresh sets its checked state back from the form.
    connect(m_throwAway, &QCheckBox::toggled, m_form, &FinishTaskForm::setThrowsAwayChanges);
    connect(m_openRequest, &QPushButton::clicked, this, [this] {
        // With no review link, the URL is empty and fails isWebLink, so nothing opens.
        const QUrl url(m_form->reviewURL().value_or(QString()));
        if (isWebLink(url))
            m_openUrl(url);
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form, &FinishTaskForm::changed, this, &FinishTaskSheet::refresh);
    connect(m_form, &FinishTaskForm::finished, this, &QDialog::accept);
    // The question was about the task as it was; the sheet now shows it as it is.
    connect(m_form, &FinishTaskForm::taskChanged, this, [this] {
        // Withdraws an open discard question when the task changes underneath it.
        if (m_question)
            m_question->reject();
    });
    // Fills every widget from the form before the sheet is first shown.
    refresh();
    // Return does nothing until the user picked an option: the keys start on Cancel.
    m_close->setFocus(Qt::OtherFocusReason);
}

void FinishTaskSheet::showEvent(QShowEvent* event) {
    // The form follows the task only while the sheet is visible, and stops again on hide.
    m_form->setFollowing(true);
    QDialog::showEvent(event);
}

void FinishTaskSheet::hideEvent(QHideEvent* event) {
    m_form->setFollowing(false);
    QDialog::hideEvent(event);
}

// True when the widget is the button of an option the form marks destructive; it uses the same
// index pairing as refresh.
bool FinishTaskSheet::isDestructiveOption(const QWidget* widget) const {
    const auto options = m_form->options();
    for (int i = 0; i < options.size() && i < m_options.size(); ++i)
        if (m_options[i] == widget && options[i].destructive)
            return true;
    return false;
}

FinishOptionButton* FinishTaskSheet::optionButton(FinishAction action) const {
    // QList::value returns nullptr for an index outside the buttons.
    return m_options.value(int(action));
}

QMessageBox* FinishTaskSheet::discardQuestion() const {
    // A question that is closing, no longer visible but not yet deleted, counts as none.
    return m_question && m_question->isVisible() ? m_question.data() : nullptr;
}

void FinishTaskSheet::pick(FinishAction action) {
    // Clicks while the form cannot run are ignored, even on an enabled-looking button.
    if (!m_form->canRun())
        return;
    // An action the form wants confirmed waits for the discard question; the others run at once.
    if (m_form->asksBeforeRunning(action))
        return askToDiscard();
    m_form->run(action);
}

void FinishTaskSheet::askToDiscard() {
    // A question withdrawn a moment ago may still be on its way out.
    if (discardQuestion())
        return;
    // The form's question text serves as both the window title and the main text.
    m_question = new QMessageBox(QMessageBox::Warning, m_form->discardQuestion(),
                                 m_form->discardQuestion(), QMessageBox::Cancel, this);
    m_question->setObjectName(QStringLiteral("discardQuestion"));
    m_question->setInformativeText(
        tr("The commits exist only in this task and can't be brought back from Pivra."));
    // The box deletes itself once closed, and m_question then reads null.
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    m_question->setWindowModality(Qt::WindowModal);
    QPushButton* confirm = m_question->addButton(tr("Delete Task"), QMessageBox::DestructiveRole);
    confirm->setAccessibleName(tr("Delete Task"));
    // Cancel is the default, so Return in the question never deletes the task.
    m_question->setDefaultButton(QMessageBox::Cancel);
    // The confirm handler uses the form as its context and runs Discard on it directly, skipping
    // pick's checks.
    connect(confirm, &QPushButton::clicked, m_form,
            [form = m_form] { form->run(FinishAction::Discard); });
    m_question->open();
}

void FinishTaskSheet::refresh() {
    // Recorded so the end of refresh can tell whether focus moved during the update.
    const QWidget* focusBefore = focusWidget();
    const FinishTaskForm::Check check = m_form->check();
    m_checking->setVisible(check == FinishTaskForm::Check::Asking);
    m_state->setText(m_form->stateText());
    m_state->setAccessibleName(m_state->text());
    // Nothing can be chosen for a task the host cannot vouch for: only Cancel stays, and no
    // word of what finishing would close.
    const bool known =
        check == FinishTaskForm::Check::Asking || check == FinishTaskForm::Check::Current;
    const QString running = m_form->runningText();
    m_running->setText(running);
    m_running->setAccessibleName(running);
    m_running->setVisible(known && !running.isEmpty());
    const bool reviewed = m_form->reviewURL().has_value();
    m_review->setVisible(reviewed);
    m_openRequest->setVisible(reviewed);
    // Options are hidden once a merge request is open, and also while the task's state is unknown.
    m_choices->setVisible(!reviewed && known);
    // The checkbox appears only for a task with uncommitted changes, and its tick is always read
    // back from the form.
    m_throwAway->setVisible(m_form->task().dirty);
    m_throwAway->setChecked(m_form->throwsAwayChanges());
    const auto working = m_form->working();
    const bool canRun = m_form->canRun();
    const auto options = m_form->options();
    for (int i = 0; i < options.size() && i < m_options.size(); ++i) {
        const auto& option = options[i];
        m_options[i]->setOption(option.title, option.detail, option.destructive, option.available);
        // A button is enabled only when its option is available and the form can run.
        m_options[i]->setEnabled(option.available && canRun);
        // At most one button shows the spinner: the one whose action the form is working on.
        m_options[i]->setWorking(working == option.action);
    }
    m_notice->setMessage(m_form->notice());
    m_error->setMessage(m_form->error());
    // With a merge request open, nothing is left to cancel, so the button reads Done.
    m_close->setText(reviewed ? tr("Done") : tr("Cancel"));
    m_close->setAccessibleName(m_close->text());
    // An option that lost the keys (disabled, hidden) hands them to the next one in the chain;
    // that is never a destructive one.
    const QWidget* focus = focusWidget();
    // If focus moved during the update onto a destructive option, onto nothing, or onto a disabled
    // widget, it goes to the close button, so Return can never land on Discard by accident.
    if (focus != focusBefore && (isDestructiveOption(focus) || !focus || !focus->isEnabled()))
        m_close->setFocus(Qt::OtherFocusReason);
}
