/*
 * Builds the dialog that edits a ProjectForm. Each field writes into the form through signals, and
 * each form change calls refresh, which writes the form's state back into the fields, the server
 * menu, the error line and the buttons. The form does the work: Create or Link calls
 * ProjectForm::confirm, and the form's finished signal accepts the dialog. The name field exists
 * only for a new project, so code that touches m_name checks it for null. The form is prefilled on
 * the first show, not in the constructor.
 */
#include "Views/Projects/ProjectSheet.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Sessions/SessionNaming.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/SheetMessage.hpp"
#include "Views/Folders/FolderPicker.hpp"

ProjectSheet::ProjectSheet(AppModel& model, Mode mode, QWidget* parent,
                           FolderChooser::LocalDialog chooseFolder)
    : QDialog(parent),
      m_model(model),
      m_form(new ProjectForm(model, std::move(mode), this)),
      m_folders(std::move(chooseFolder)) {
    // isNew chooses the title, the confirm label, the repository placeholder and whether a name
    // row exists.
    const bool isNew = m_form->isNew();
    const QString title = isNew ? tr("New Project") : tr("Link Git Repository");
    setObjectName(QStringLiteral("projectSheet"));
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(SheetLook::sheetBody(this, 520));
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(SheetLook::titleLabel(title, this));
    header->addWidget(SheetLook::secondaryLabel(
        tr("A project holds sessions. With a git link, sessions in that repository join it on "
           "their own. Tasks start from a session in a git repository."),
        this));
    column->addLayout(header);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (isNew) {
        m_name = new QLineEdit(this);
        m_name->setAccessibleName(tr("Name"));
        m_name->setPlaceholderText(tr("e.g. Pivra"));
        form->addRow(tr("Name"), m_name);
        // Every keystroke reaches the form directly; refresh then compares instead of echoing the
        // text back.
        connect(m_name, &QLineEdit::textChanged, m_form, &ProjectForm::setName);
    }
    m_server = new QComboBox(this);
    m_server->setAccessibleName(tr("Server"));
    form->addRow(tr("Server"), m_server);
    auto* repository = new QHBoxLayout;
    repository->setSpacing(8);
    m_directory = new QLineEdit(this);
    m_directory->setAccessibleName(tr("Repository"));
    m_directory->setFont(Theme::technicalFont());
    m_directory->setPlaceholderText(isNew ? tr("Folder in a repository (optional)")
                                          : tr("Folder in the repository"));
    m_browse = new QPushButton(tr("Browse…"), this);
    m_browse->setAccessibleName(tr("Browse…"));
    // Auto-default is off on Browse and Cancel, so Return goes only to the default confirm button.
    m_browse->setAutoDefault(false);
    repository->addWidget(m_directory, 1);
    repository->addWidget(m_browse);
    form->addRow(tr("Repository"), repository);
    column->addLayout(form);

    m_error = new SheetMessage(SheetMessage::Tone::Failure, this);
    m_error->textLabel()->setAccessibleName(tr("Error"));
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(tr("Cancel"));
    cancel->setAutoDefault(false);
    m_confirm = new QPushButton(isNew ? tr("Create") : tr("Link"), this);
    m_confirm->setAccessibleName(m_confirm->text());
    m_confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    // activated fires only for a user's pick, so the index changes refreshHosts makes do not write
    // back into the form.
    connect(m_server, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_form->setHostID(m_server->itemData(index).toString()); });
    connect(m_directory, &QLineEdit::textChanged, m_form, &ProjectForm::setDirectory);
    connect(m_browse, &QPushButton::clicked, this, &ProjectSheet::browse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The button only asks the form to confirm; the dialog closes only when the form emits
    // finished.
    connect(m_confirm, &QPushButton::clicked, m_form, &ProjectForm::confirm);
    connect(m_form, &ProjectForm::changed, this, &ProjectSheet::refresh);
    connect(m_form, &ProjectForm::finished, this, &QDialog::accept);
    // Fills every field from the form once before the first show.
    refresh();
}

// Prefill runs only on the first show; m_prefilled keeps a later show from overwriting what the
// user typed. Focus goes to the name field for a new project, otherwise to the repository field.
void ProjectSheet::showEvent(QShowEvent* event) {
    if (!m_prefilled) {
        m_prefilled = true;
        m_form->prefill();
        (m_name ? m_name : m_directory)->setFocus();
    }
    QDialog::showEvent(event);
}

// Does nothing while the form has no host; refresh disables Browse in that case too. The chosen
// path is written to the form, not to the field.
void ProjectSheet::browse() {
    if (HostConnection* host = m_form->host())
        m_folders.choose(this, host, SessionNaming::trimmed(m_form->directory()),
                         [this](const QString& path) { m_form->setDirectory(path); });
}

// Rebuilds the menu only when the model's hosts differ from the items shown, comparing both lists
// as "id\nname" strings in order, so an unchanged list keeps the menu as it is. The blocker
// silences the clear, add and index calls. If the form's host id is not listed, findData gives -1
// and the menu shows no selection.
void ProjectSheet::refreshHosts() {
    const QSignalBlocker blocker(m_server);
    QStringList wanted;
    for (HostConnection* host : m_model.hosts())
        wanted << host->host().id + QLatin1Char('\n') + host->host().name;
    QStringList shown;
    for (int i = 0; i < m_server->count(); ++i)
        shown << m_server->itemData(i).toString() + QLatin1Char('\n') + m_server->itemText(i);
    if (shown != wanted) {
        m_server->clear();
        for (HostConnection* host : m_model.hosts())
            m_server->addItem(host->host().name, host->host().id);
    }
    m_server->setCurrentIndex(m_server->findData(m_form->hostID()));
}

// Each text field is overwritten only when it differs from the form, under a signal blocker, so
// setText neither writes back into the form nor moves the cursor while the user types.
void ProjectSheet::refresh() {
    refreshHosts();
    if (m_name && m_name->text() != m_form->name()) {
        const QSignalBlocker blocker(m_name);
        m_name->setText(m_form->name());
    }
    if (m_directory->text() != m_form->directory()) {
        const QSignalBlocker blocker(m_directory);
        m_directory->setText(m_form->directory());
    }
    // Browse needs a host; confirm and the error text follow the form's own rules.
    m_browse->setEnabled(m_form->host() != nullptr);
    m_error->setMessage(m_form->error());
    m_confirm->setEnabled(m_form->canConfirm());
}
