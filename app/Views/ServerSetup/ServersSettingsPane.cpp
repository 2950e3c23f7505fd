/*
 * Lists each host of the root model as a HostRow in a settings section, with "Add Server…" below,
 * and opens the sheets that the rows and the button ask for. `rebuildRows` replaces every row
 * whenever `AppModel::hostsChanged` fires. Each row follows its own host through that host's
 * signals and holds it in a QPointer, so its buttons do nothing once the host is gone. Sheets go
 * through `showSheet`, which closes the previous one before storing the new one. Removal asks
 * through a window-modal QMessageBox and removes the host by id only when the destructive button
 * was clicked.
 */
#include "Views/ServerSetup/ServersSettingsPane.hpp"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/ServerSetup/ConnectionLabel.hpp"
#include "Views/Components/ConfirmationLook.hpp"
#include "Views/ServerSetup/DoctorView.hpp"
#include "Views/ServerSetup/ServerWizard.hpp"
#include "Views/ServerSetup/SettingsSection.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

// One host: its symbol and name with its session count, its connection state, and its buttons.
// It follows the host's state, name and sessions.
class ServersSettingsPane::HostRow : public QWidget {
    // Its texts belong to the pane's translation context.
    Q_DECLARE_TR_FUNCTIONS(ServersSettingsPane)

  public:
    // The local host gets the laptop symbol and no Remove button.
    HostRow(HostConnection& host, ServersSettingsPane& pane, QWidget* parent)
        : QWidget(parent), m_host(&host) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(8);
        auto* line = new QHBoxLayout;
        const bool local = host.host().isLocal();
        m_name =
            new SymbolText(local ? QStringLiteral("laptopcomputer") : QStringLiteral("server.rack"),
                           SymbolText::Tint::Primary, QString(), this);
        // A long host name shortens in the middle; the session count stays beside it.
        m_name->setElided(Qt::ElideMiddle);
        line->addWidget(m_name, 1);
        m_count = secondaryText(QString(), this);
        line->addWidget(m_count, 0, Qt::AlignTop);
        column->addLayout(line);
        m_state = secondaryText(QString(), this);
        m_state->setSelectable(true);
        column->addWidget(m_state);
        auto* buttons = new QHBoxLayout;
        m_reconnect = new QPushButton(tr("Reconnect"), this);
        m_doctor = new QPushButton(tr("Run Doctor"), this);
        buttons->addWidget(m_reconnect);
        buttons->addWidget(m_doctor);
        if (!local) {
            auto* remove = new QPushButton(tr("Remove…"), this);
            remove->setAccessibleName(tr("Remove %1…").arg(host.host().name));
            buttons->addWidget(remove);
            // The QPointer becomes null when the host is destroyed, so each handler checks it
            // before use.
            connect(remove, &QPushButton::clicked, this, [this, &pane] {
                if (m_host)
                    pane.askRemove(m_host);
            });
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
        connect(m_reconnect, &QPushButton::clicked, this, [this] {
            if (m_host)
                m_host->connectToDaemon();
        });
        connect(m_doctor, &QPushButton::clicked, this, [this, &pane] {
            if (m_host)
                pane.runDoctor(m_host);
        });
        // Any of the three signals refreshes the whole row.
        for (auto signal : {&HostConnection::stateChanged, &HostConnection::sessionsChanged,
                            &HostConnection::hostChanged})
            connect(&host, signal, this, [this] { refresh(); });
        refresh();
    }

  private:
    // Reconnect is enabled only when the host is Disconnected or Failed, and Doctor only when it
    // is Connected; any other state disables both.
    void refresh() {
        if (!m_host)
            return;
        const QString name = m_host->host().name;
        m_name->setText(name);
        // `%n` chooses the plural form, for example "1 session" or "3 sessions".
        m_count->setText(tr("%n session(s)", nullptr, int(m_host->sessions().size())));
        m_state->setText(connectionLabel(*m_host));
        const auto state = m_host->state();
        m_reconnect->setEnabled(state == HostConnection::State::Disconnected ||
                                state == HostConnection::State::Failed);
        m_doctor->setEnabled(state == HostConnection::State::Connected);
        m_reconnect->setAccessibleName(tr("Reconnect %1").arg(name));
        m_doctor->setAccessibleName(tr("Run Doctor on %1").arg(name));
    }

    QPointer<HostConnection> m_host;
    SymbolText* m_name;
    SymbolText* m_count;
    SymbolText* m_state;
    QPushButton* m_reconnect;
    QPushButton* m_doctor;
};

ServersSettingsPane::ServersSettingsPane(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setAccessibleName(tr("Servers"));
    QVBoxLayout* pane = scrollingPane(this);
    const SettingsSection section = SettingsSection::add(
        pane, tr("Servers"),
        tr("Connections use your existing SSH configuration. This computer is always available "
           "and cannot be removed."));
    auto* rows = new QWidget(section.box);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    section.rows->addRow(rows);
    // Shown only when no non-local host exists, since the local host is always listed.
    m_empty = secondaryText(tr("No saved servers. Add an SSH destination to manage agents on "
                               "another machine."),
                            section.box);
    section.rows->addRow(m_empty);
    auto* add = new QPushButton(tr("Add Server…"), section.box);
    add->setAccessibleName(tr("Add Server…"));
    section.addButton(add);
    m_add = add;
    pane->addStretch(1);
    connect(add, &QPushButton::clicked, this, &ServersSettingsPane::addServer);
    // Any change to the host list rebuilds all rows.
    connect(&m_model, &AppModel::hostsChanged, this, &ServersSettingsPane::rebuildRows);
    rebuildRows();
}

QWidget* ServersSettingsPane::openSheet() const {
    return m_sheet;
}

QMessageBox* ServersSettingsPane::removalQuestion() const {
    return m_removal;
}

void ServersSettingsPane::rebuildRows() {
    // Old widgets are hidden at once but deleted only after control returns to the event loop, so
    // a row whose signal led here is not destroyed mid-call. Deleting the item frees only the
    // layout entry.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    bool servers = false;
    for (HostConnection* host : m_model.hosts()) {
        // A divider goes before every row but the first: three hosts give row, line, row, line,
        // row.
        if (m_rows->count() > 0) {
            auto* line = new QFrame(m_rows->parentWidget());
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            m_rows->addWidget(line);
            line->show();
        }
        auto* row = new HostRow(*host, *this, m_rows->parentWidget());
        m_rows->addWidget(row);
        row->show();
        // Becomes true once any non-local host has been seen.
        servers = servers || !host->host().isLocal();
    }
    m_empty->setVisible(!servers);
    // Rows made after "Add Server…" follow it in the Tab chain; they are drawn above it.
    QWidget* last = nullptr;
    // Hidden rows still waiting for deletion fail `isVisibleTo`, so the last focusable child found
    // belongs to the new rows.
    for (QWidget* control : m_rows->parentWidget()->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(m_rows->parentWidget()))
            last = control;
    }
    if (last)
        QWidget::setTabOrder(last, m_add);
}

void ServersSettingsPane::showSheet(QWidget* sheet) {
    // Only one sheet is kept: the previous one is closed first.
    if (m_sheet)
        m_sheet->close();
    // With this attribute, closing the sheet also deletes it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    if (auto* dialog = qobject_cast<QDialog*>(sheet))
        dialog->open();
}

void ServersSettingsPane::addServer() {
    showSheet(new ServerWizard(m_model, ServerWizardMode::add(), window()));
}

void ServersSettingsPane::runDoctor(HostConnection* host) {
    showSheet(new DoctorView(*host, window()));
}

void ServersSettingsPane::askRemove(HostConnection* host) {
    // The id is captured now, so the handler removes by id and holds no host pointer.
    const QString id = host->host().id;
    const QString title = tr("Remove %1?").arg(host->host().name);
    auto* question = new QMessageBox(window());
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    question->setIcon(QMessageBox::Warning);
    // Plain text keeps host names from being read as markup.
    question->setTextFormat(Qt::PlainText);
    question->setWindowTitle(title);
    question->setAccessibleName(title);
    question->setText(ConfirmationLook::wrappable(title));
    question->setInformativeText(
        tr("Remote sessions keep running. This removes the saved connection from Pivra."));
    QPushButton* remove = question->addButton(tr("Remove Server"), QMessageBox::DestructiveRole);
    remove->setAccessibleName(tr("Remove Server"));
    ConfirmationLook::markDestructive(remove);
    QPushButton* cancel = question->addButton(QMessageBox::Cancel);
    // Removes the mnemonic ampersand from the Cancel button's text before using it as the
    // accessible name.
    cancel->setAccessibleName(cancel->text().remove(QLatin1Char('&')));
    // Cancel is both the default and the escape button, so Return and Escape both keep the server.
    question->setDefaultButton(cancel);
    question->setEscapeButton(cancel);
    // `finished` fires however the box closes; only a click on Remove Server removes the host.
    connect(question, &QMessageBox::finished, this, [this, question, remove, id] {
        if (question->clickedButton() == remove)
            m_model.removeHost(id);
    });
    // Kept so `removalQuestion` can return the open box.
    m_removal = question;
    question->open();
}
