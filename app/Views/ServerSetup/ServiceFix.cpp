/*
 * Builds the wizard's panel for installing or updating the server's background service and keeps
 * it in step with the wizard model. The constructor lays out a headline, an explanation, a version
 * line (update form only), an error line and a button with a busy indicator. It then wires the
 * button straight to the wizard's install and the wizard's changed signal to refresh. refresh
 * reads the host's versions, the install error and the installing flag, and rewrites texts,
 * visibility and the enabled state. It also runs once at the end of construction, so the first
 * paint already matches the model.
 */
#include "Views/ServerSetup/ServiceFix.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/ServerSetup/ServerWizardModel.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/BusyPushButton.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

ServiceFix::ServiceFix(ServerWizardModel& wizard, Form form, QWidget* parent)
    : QWidget(parent), m_wizard(wizard), m_form(form) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const bool install = form == Form::Install;
    auto* headline = new QLabel(
        install ? tr("Install Pivra on this server?") : tr("Update this server for Pivra?"), this);
    headline->setFont(SheetLook::headlineFont());
    headline->setWordWrap(true);
    column->addWidget(headline);
    auto* explanation = new QLabel(
        install ? tr("Pivra needs a small background service on the server to keep sessions "
                     "running. It copies the service and its command line tool into "
                     "~/.local/bin over SSH. No administrator access is needed.")
                : tr("The server runs a different version of the background service than this "
                     "app brings. Updating replaces it in ~/.local/bin and restarts it. Running "
                     "sessions stop for a moment; agents continue their conversations."),
        this);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    // Only the update form creates m_versions; refresh tests it for null, so the install form
    // never shows a version line.
    if (!install) {
        m_versions = secondaryText(QString(), this);
        m_versions->setTextFont(Theme::technicalFont());
        column->addWidget(m_versions);
    }
    m_error =
        new SymbolText(QStringLiteral("xmark.circle.fill"), SymbolText::Tint::Red, QString(), this);
    m_error->setSelectable(true);
    column->addWidget(m_error);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_button = new BusyPushButton(this);
    m_button->setAutoDefault(false);
    m_busy = new BusyIndicator(16, this);
    row->addWidget(m_button);
    row->addWidget(m_busy);
    row->addStretch(1);
    column->addLayout(row);
    // The panel does not track the installation itself: it learns of progress and failure only
    // through the wizard's changed signal.
    connect(m_button, &QPushButton::clicked, &m_wizard, &ServerWizardModel::install);
    connect(&m_wizard, &ServerWizardModel::changed, this, &ServiceFix::refresh);
    refresh();
}

void ServiceFix::refresh() {
    const bool install = m_form == Form::Install;
    if (m_versions) {
        HostConnection* host = m_wizard.host();
        // A missing host, or a host without info, shows "?" for the running version. With no host
        // at all the line reads "Server: ? · This app: ?".
        const QString running = host && host->info() ? host->info()->version : QStringLiteral("?");
        const QString bundled =
            host ? host->bundledVersion().value_or(QStringLiteral("?")) : QStringLiteral("?");
        m_versions->setText(tr("Server: %1 · This app: %2").arg(running, bundled));
    }
    const auto& error = m_wizard.installError();
    m_error->setText(error ? tr("Pivra couldn't finish installing: %1").arg(*error) : QString());
    m_error->setVisible(error.has_value());
    QString caption;
    // The installing state is tested before the error, so a retry in progress reads "Installing…"
    // or "Updating…", not "Retry Installation".
    if (m_wizard.isInstalling())
        caption = install ? tr("Installing…") : tr("Updating…");
    else if (error)
        caption = tr("Retry Installation");
    else
        caption = install ? tr("Install and Continue") : tr("Update and Continue");
    m_button->setText(caption);
    m_button->setAccessibleName(caption);
    // The button is disabled while installing, so a second click cannot call install again until
    // the wizard reports the end.
    m_button->setEnabled(!m_wizard.isInstalling());
    m_busy->setVisible(m_wizard.isInstalling());
}
