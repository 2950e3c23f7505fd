/*
 * Settings pane that shows and changes the background daemon's registration as a login service,
 * and shows the local daemon's connection and version. The constructor builds two SettingsSections
 * and wires the buttons, application activation and the local hosts' signals. refresh rewrites
 * every label, caption and visibility from m_status, m_busy, m_error and the model's hosts. Status
 * comes back asynchronously: refreshStatus on show or reactivation, or toggleRegistration followed
 * by finishChange after a register or unregister; each callback goes through a QPointer, so a pane
 * deleted in the meantime is left alone.
 */
#include "Views/ServerSetup/BackgroundSettingsPane.hpp"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/ServerSetup/ConnectionLabel.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/SettingsSection.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

namespace {

using ServiceStatus = BackgroundDaemon::ServiceStatus;

// A value of the pane, read by what it shows (its row says what it is); `name` is what the tests
// know it by.
QLabel* valueLabel(const QString& name, QWidget* parent, bool technical = false) {
    auto* label = new QLabel(parent);
    // Plain text, so values are never read as markup; selectable so they can be copied.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (technical)
        label->setFont(Theme::technicalFont());
    return label;
}

bool isRegistered(ServiceStatus status) {
    // RequiresApproval counts as registered, so the toggle offers to unregister then too.
    return status == ServiceStatus::Enabled || status == ServiceStatus::RequiresApproval;
}

}  // namespace

BackgroundSettingsPane::BackgroundSettingsPane(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_daemon(model.backgroundDaemon()) {
    setAccessibleName(tr("Background"));
    QVBoxLayout* pane = scrollingPane(this);
    const SettingsSection login = SettingsSection::add(
        pane, tr("Login service"),
        tr("Registration starts the daemon at login. Quitting Pivra leaves running sessions "
           "attached to the daemon. After a daemon restart, Claude Code, Codex, Gemini CLI and "
           "opencode continue their conversations, and shells keep their output and start again "
           "in their last folder."));
    m_registration = valueLabel(QStringLiteral("Registration"), login.box);
    login.rows->addRow(tr("Registration"), m_registration);
    m_starts = valueLabel(QStringLiteral("Starts"), login.box, true);
    login.rows->addRow(tr("Starts"), m_starts);
    // The row's caption, kept so refresh can hide it together with the value; qobject_cast gives
    // null if it isn't a QLabel, which refresh checks.
    m_startsLabel = qobject_cast<QLabel*>(login.rows->labelForField(m_starts));
    m_placement = secondaryText(QString(), login.box);
    login.rows->addRow(m_placement);

    m_unavailable = new QWidget(login.box);
    auto* unavailable = new QVBoxLayout(m_unavailable);
    unavailable->setContentsMargins(0, 0, 0, 0);
    unavailable->addWidget(
        new SymbolText(QStringLiteral("exclamationmark.triangle"), SymbolText::Tint::Primary,
                       tr("Background registration unavailable"), m_unavailable));
    unavailable->addWidget(secondaryText(
        tr("Reinstall a complete Pivra app to restore its login service."), m_unavailable));
    auto* copy = new QPushButton(tr("Copy Diagnostics"), m_unavailable);
    copy->setAccessibleName(tr("Copy Diagnostics"));
    unavailable->addWidget(copy, 0, Qt::AlignLeft);
    login.rows->addRow(m_unavailable);

    auto* controls = new QHBoxLayout;
    m_toggle = new QPushButton(login.box);
    m_progress = new BusyIndicator(16, login.box);
    controls->addWidget(m_toggle);
    controls->addWidget(m_progress);
    controls->addStretch(1);
    login.rows->addRow(controls);
    m_errorText = new SymbolText(QString(), SymbolText::Tint::Red, QString(), login.box);
    m_errorText->setSelectable(true);
    login.rows->addRow(m_errorText);

    const SettingsSection local = SettingsSection::add(pane, tr("Local daemon"), QString());
    m_connection = valueLabel(QStringLiteral("Connection"), local.box);
    local.rows->addRow(tr("Connection"), m_connection);
    m_version = valueLabel(QStringLiteral("Version"), local.box, true);
    local.rows->addRow(tr("Version"), m_version);
    m_noLocal = secondaryText(tr("Local daemon unavailable"), local.box);
    local.rows->addRow(m_noLocal);
    pane->addStretch(1);

    connect(copy, &QPushButton::clicked, this,
            [this] { m_daemon.diagnostics([](const QString& text) { copyPlainText(text); }); });
    connect(m_toggle, &QPushButton::clicked, this, &BackgroundSettingsPane::toggleRegistration);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // The status is read again on returning to the application, but only while the
                // pane is visible.
                if (state == Qt::ApplicationActive && isVisible())
                    refreshStatus();
            });
    // Only local hosts' state and info changes redraw the pane.
    for (HostConnection* host : m_model.hosts())
        if (host->host().isLocal()) {
            connect(host, &HostConnection::stateChanged, this, &BackgroundSettingsPane::refresh);
            connect(host, &HostConnection::infoChanged, this, &BackgroundSettingsPane::refresh);
        }
    // m_status is still empty here, so Registration reads "Checking…" and the toggle is disabled.
    refresh();
}

void BackgroundSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows the window system makes (such as restoring a window) are skipped; only shows the
    // application makes read the status.
    if (!event->spontaneous())
        refreshStatus();
}

void BackgroundSettingsPane::refreshStatus() {
    // Guard: the status callback may run after the pane is gone.
    QPointer<BackgroundSettingsPane> self(this);
    m_daemon.status([self](ServiceStatus status) {
        if (!self)
            return;
        self->m_status = status;
        self->refresh();
    });
}

void BackgroundSettingsPane::toggleRegistration() {
    // A click is ignored while a change runs or before the first status is known.
    if (m_busy || !m_status)
        return;
    m_busy = true;
    // Refreshing now disables the toggle and shows the progress before the request goes out.
    refresh();
    QPointer<BackgroundSettingsPane> self(this);
    const auto done = [self](Status status) {
        if (self)
            self->finishChange(status);
    };
    // The direction follows the last known status.
    if (isRegistered(*m_status))
        m_daemon.unregisterService(done);
    else
        m_daemon.registerService(done);
}

void BackgroundSettingsPane::finishChange(const Status& status) {
    // Success clears any earlier error; failure keeps its message for the red line.
    m_error = status ? std::nullopt : std::optional<QString>(status.error().message());
    QPointer<BackgroundSettingsPane> self(this);
    // The status is read again after the change; m_busy clears only then, so the toggle stays
    // disabled until the new state is known.
    m_daemon.status([self](ServiceStatus read) {
        if (!self)
            return;
        self->m_status = read;
        self->m_busy = false;
        self->refresh();
    });
}

void BackgroundSettingsPane::refresh() {
    m_registration->setText(m_status ? BackgroundDaemon::label(*m_status) : tr("Checking…"));
    // With no unit path the Starts row hides, caption and value alike.
    const auto starts = m_daemon.unitDaemonPath();
    m_starts->setText(starts.value_or(QString()));
    m_starts->setVisible(starts.has_value());
    if (m_startsLabel)
        m_startsLabel->setVisible(starts.has_value());
    // An installed copy needs no note; the other two placements say why it doesn't register
    // itself.
    switch (m_daemon.setup().placement) {
        case BackgroundDaemon::Placement::Installed:
            m_placement->setText(QString());
            break;
        case BackgroundDaemon::Placement::BuildTree:
            m_placement->setText(
                tr("This copy of Pivra runs from a build folder, so it doesn't "
                   "register its background service by itself."));
            break;
        case BackgroundDaemon::Placement::Temporary:
            m_placement->setText(
                tr("This copy of Pivra runs from a temporary folder, so it "
                   "doesn't register its background service by itself."));
            break;
    }
    // The note hides when its text is empty.
    m_placement->setVisible(!m_placement->text().isEmpty());
    const bool bundled = m_daemon.isBundled();
    // The unavailable notice shows only when no daemon is bundled.
    m_unavailable->setVisible(!bundled);

    const bool registered = m_status && isRegistered(*m_status);
    const QString caption = registered ? tr("Unregister") : tr("Run in background");
    m_toggle->setText(caption);
    m_toggle->setAccessibleName(caption);
    // Where no user manager runs there is nothing to register with (the label says so).
    const bool available = m_status && *m_status != ServiceStatus::NotFound;
    // Also needs not busy, and either registered, so unregistering still works without a bundled
    // daemon, or bundled.
    m_toggle->setEnabled(!m_busy && available && (registered || bundled));
    m_progress->setVisible(m_busy);
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());

    HostConnection* local = nullptr;
    for (HostConnection* host : m_model.hosts())
        if (host->host().isLocal() && !local)
            local = host;
    m_connection->setVisible(local);
    m_version->setVisible(local);
    m_noLocal->setVisible(!local);
    if (local) {
        m_connection->setText(connectionLabel(*local));
        // Reads "Unavailable" until the host reports its info.
        m_version->setText(local->info() ? local->info()->version : tr("Unavailable"));
    }
}
