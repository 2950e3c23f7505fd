/*
 * Shows a host's header in the sidebar and turns the host's state into one control. setRow shows
 * the host's symbol, name, member count and attention pills, then asks a HostHeaderModel which
 * control applies; showControl displays it as a text link, a tinted icon or a spinner, and stores
 * it in m_control. Clicking the link or the icon runs act, which, depending on that stored
 * control, connects, opens the host-key sheet or opens one of three confirmation dialogs. The
 * dialogs' callbacks hold the host through a QPointer and do nothing if the host is gone.
 */
#include "Views/Sidebar/HostHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/ServerSetup/HostKeySheet.hpp"
#include "Views/Sidebar/AttentionCounts.hpp"
#include "Views/Sidebar/SidebarDialogs.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

using Control = HostHeaderModel::Control;

HostHeader::HostHeader(SidebarRowActions actions, QWidget* parent)
    : SidebarRowWidget(parent),
      m_actions(std::move(actions)),
      m_symbol(new QLabel(this)),
      m_name(new ElidedLabel(Qt::ElideRight, this)),
      m_count(makeLabel(Theme::sectionFont(), true)),
      m_counts(new AttentionCounts(this)),
      m_spinner(new BusyIndicator(12, this)),
      m_link(new QPushButton(this)),
      m_icon(new QToolButton(this)) {
    m_name->setFont(Theme::sectionFont());
    m_link->setFlat(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFont(Theme::metadataFont());
    m_link->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: palette(link); padding: 0px; }"));
    m_icon->setAutoRaise(true);
    m_icon->setIconSize(QSize(14, 14));
    // Both buttons run act, which chooses what to do from m_control.
    connect(m_link, &QPushButton::clicked, this, &HostHeader::act);
    connect(m_icon, &QToolButton::clicked, this, &HostHeader::act);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 10, 6, 2);
    layout->setSpacing(8);
    layout->addWidget(m_symbol);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_count);
    layout->addWidget(m_counts);
    layout->addWidget(m_spinner);
    layout->addWidget(m_link);
    layout->addWidget(m_icon);
}

// Returns whichever button showControl left shown. isHidden checks the button's own flag, so the
// answer holds even while the header itself is not visible.
QAbstractButton* HostHeader::controlButton() const {
    if (!m_link->isHidden())
        return m_link;
    if (!m_icon->isHidden())
        return m_icon;
    return nullptr;
}

void HostHeader::setRow(const SidebarTree::Row& row) {
    m_host = row.host;
    // A row without a host leaves the previous texts in place, and act then does nothing because
    // m_host is null.
    if (!m_host)
        return;
    const Host& host = m_host->host();
    m_symbol->setPixmap(
        SidebarStyle::symbol(host.isLocal() ? "laptopcomputer" : "server.rack").pixmap(14, 14));
    const HostHeaderModel model(*m_host);
    m_name->setFullText(SidebarRowTexts::shownName(host.name));
    m_name->setToolTip(model.nameTooltip());
    // The count gets its text even at zero but is shown only when the count is positive.
    m_count->setVisible(row.memberCount > 0);
    m_count->setText(QString::number(row.memberCount));
    m_counts->setCounts(row.counts.blocked, row.counts.done);
    // Qt tells readers of every name set, even the same one: a row refreshed after each attempt
    // to connect would be read out again.
    if (accessibleName() != host.name)
        setAccessibleName(host.name);
    showControl(model);
    // Called last so the colours apply to the texts just set.
    selectionChanged();
}

void HostHeader::showControl(const HostHeaderModel& model) {
    m_control = model.control();
    const QPalette& p = palette();
    // Installing and Connecting show only the spinner, because their cases below set neither a
    // link nor a symbol.
    m_spinner->setVisible(m_control == Control::Installing || m_control == Control::Connecting);
    m_spinner->setToolTip(model.tooltip());
    // A reader on the row hears what the mark's tooltip shows the pointer (why the server is not
    // connected, what its control does). An attempt under way keeps the last one's word, and it
    // is set only when it changes: a retry that fails the same way has nothing new to say.
    if (m_control != Control::Connecting && accessibleDescription() != model.tooltip())
        setAccessibleDescription(model.tooltip());
    QString link;
    QString symbol;
    QColor tint;
    QString label;
    // Each case fills either the link text or the symbol with its tint and label, never both, so
    // at most one button shows.
    switch (m_control) {
        case Control::TrustServer:
            link = tr("Trust Server…");
            break;
        case Control::InstallDaemon:
            link = tr("Install pivra…");
            break;
        case Control::Connect:
            link = tr("Connect");
            break;
        case Control::RestartForUpdate:
            symbol = "arrow.clockwise.circle", tint = Theme::orange(p);
            label = tr("Restart Daemon");
            break;
        case Control::UpdateDaemon:
            symbol = "arrow.up.circle", tint = Theme::orange(p), label = tr("Update");
            break;
        case Control::WrongSession:
            symbol = "key.slash", tint = Theme::orange(p);
            label = tr("Restart in Login Session");
            break;
        case Control::Retry:
            symbol = "xmark.circle.fill", tint = Theme::red(p), label = tr("Retry");
            break;
        case Control::Installing:
        case Control::Connecting:
        case Control::None:
            break;
    }
    m_link->setVisible(!link.isEmpty());
    m_link->setText(link);
    m_link->setAccessibleName(link);
    m_link->setToolTip(model.tooltip());
    m_icon->setVisible(!symbol.isEmpty());
    // When no symbol applies, the hidden icon keeps its previous name and tooltip.
    if (!symbol.isEmpty()) {
        m_icon->setIcon(SidebarStyle::symbol(symbol, tint));
        m_icon->setAccessibleName(label);
        m_icon->setToolTip(model.tooltip());
    }
}

// Acts on the control last shown rather than asking a new model, so a click does what the user
// saw. Connect and Retry both connect, and Install and Update both open the install confirmation.
void HostHeader::act() {
    if (!m_host)
        return;
    switch (m_control) {
        case Control::Connect:
        case Control::Retry:
            m_host->connectToDaemon();
            break;
        case Control::TrustServer:
            trustHostKey();
            break;
        case Control::InstallDaemon:
        case Control::UpdateDaemon:
            confirmInstall();
            break;
        case Control::RestartForUpdate:
            confirmUpdateRestart();
            break;
        case Control::WrongSession:
            confirmLoginRestart();
            break;
        case Control::Installing:
        case Control::Connecting:
        case Control::None:
            break;
    }
}

void HostHeader::confirmInstall() {
    const HostHeaderModel model(*m_host);
    // The callback keeps only the host as a QPointer, plus copies of the window and the failure
    // title, so it needs nothing from this header when it runs.
    QPointer<HostConnection> host = m_host;
    QWidget* window = this->window();
    const QString failureTitle = model.installFailureTitle();
    SidebarDialogs::confirm(
        window, model.installTitle(), model.installMessage(),
        {{model.installButtonText(), QMessageBox::AcceptRole, [host, window, failureTitle] {
              if (!host)
                  return;
              // The install reports back later through its callback, so the window is held as a
              // QPointer for the failure alert.
              QPointer<QWidget> parent = window;
              host->installDaemon([parent, failureTitle](Status status) {
                  if (!status.ok())
                      SidebarDialogs::alert(parent, failureTitle, status.error().message());
              });
          }}});
}

void HostHeader::confirmUpdateRestart() {
    const HostHeaderModel model(*m_host);
    QPointer<HostConnection> host = m_host;
    SidebarDialogs::confirm(window(), model.updateRestartTitle(), model.updateRestartMessage(),
                            {{model.restartButtonText(), QMessageBox::AcceptRole, [host] {
                                  if (host)
                                      host->restartDaemon();
                              }}});
}

void HostHeader::confirmLoginRestart() {
    const HostHeaderModel model(*m_host);
    QPointer<HostConnection> host = m_host;
    // The action is copied out so the callback does not reach through this header. Open Doctor
    // calls it only while both the host and the action exist.
    const auto openDoctor = m_actions.openDoctor;
    SidebarDialogs::confirm(window(), model.loginRestartTitle(), model.loginRestartMessage(),
                            {{model.restartButtonText(), QMessageBox::DestructiveRole,
                              [host] {
                                  if (host)
                                      host->restartDaemon();
                              }},
                             {tr("Open Doctor"), QMessageBox::ActionRole, [host, openDoctor] {
                                  if (host && openDoctor)
                                      openDoctor(host);
                              }}});
}

void HostHeader::trustHostKey() {
    auto* sheet = new HostKeySheet(*m_host, window());
    // The sheet deletes itself when it closes, so the header keeps no pointer to it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Recolours both texts for the current selection state. setRow also calls it after each update.
void HostHeader::selectionChanged() {
    colourLabel(m_name, textColour(false, 0.75));
    colourLabel(m_count, textColour(true));
}
