/*
 * Shows one companion shell: a header with a symbol, a title, the abbreviated working folder and a
 * Hide button, a one-pixel divider, and a TerminalPane attached to the session. It tracks the
 * session's entry in the host's list. Once the session has exited, it sends a kill to the daemon,
 * ignoring the reply, and emits closed a single time. Header colours come from the palette and are
 * restyled whenever it changes.
 */
#include "Views/Companion/CompanionTerminal.hpp"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Connection/DaemonCalls.hpp"
#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/AbbreviatedPath.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"
#include "Views/Terminal/TerminalPane.hpp"

CompanionTerminal::CompanionTerminal(AppModel& model, HostConnection& host,
                                     const SessionInfo& session, bool takesFocus, QWidget* parent)
    : QWidget(parent), m_model(model), m_host(&host), m_session(session) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    // The pane takes the focus when attached only if takesFocus is set.
    m_pane = new TerminalPane(host, session.id, takesFocus, this);
    m_pane->view()->setAccessibleName(tr("Companion Shell"));
    m_pane->followSettings(model.settings(), &model.keyboard());
    column->addWidget(m_pane, 1);
    connect(m_pane, &TerminalPane::errorOccurred, this, &CompanionTerminal::errorOccurred);
    // Each change to the host's list refreshes the session snapshot, which is how an exit is
    // noticed.
    connect(&host, &HostConnection::sessionsChanged, this, &CompanionTerminal::followHostList);
    setAccessibleName(tr("Terminal"));
    styleHeader();
    // The watch also looks once when the panel first shows: a shell may have ended unseen.
    QTimer::singleShot(0, this, &CompanionTerminal::watchExit);
}

QWidget* CompanionTerminal::buildHeader() {
    m_header = new QWidget(this);
    m_header->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    m_symbol = new QLabel(m_header);
    m_title = new QLabel(tr("Terminal"), m_header);
    // Whether the host is local is passed to abbreviatedPath along with the folder path.
    const bool local = m_host && m_host->host().kind == Host::Kind::Local;
    m_folder = new ElidedLabel(Qt::ElideMiddle, m_header);
    // The full path is kept, and the label shortens it in the middle to fit.
    m_folder->setFullText(abbreviatedPath(m_session.cwd, local));
    m_hide = new QToolButton(m_header);
    m_hide->setAutoRaise(true);
    m_hide->setAccessibleName(tr("Hide Terminal"));
    // The tooltip includes the help for the toggle-terminal shortcut.
    m_hide->setToolTip(
        m_model.settings().help(tr("Hide Terminal"), ShortcutCommand::toggleTerminal));
    m_hide->setIconSize(QSize(14, 14));
    connect(m_hide, &QToolButton::clicked, this, &CompanionTerminal::hideRequested);
    row->addWidget(m_symbol);
    row->addWidget(m_title);
    row->addWidget(m_folder, 1);
    row->addWidget(m_hide);
    return m_header;
}

// The title and folder share the metadata font and the secondary colour. The folder then gets the
// same colour at 0.7 alpha, so it looks fainter than the title.
void CompanionTerminal::styleHeader() {
    const bool dark = Theme::isDark(palette());
    const QColor secondary = Theme::secondaryTextColor(dark);
    const QFont font = Theme::metadataFont();
    for (QLabel* label : {m_title, static_cast<QLabel*>(m_folder)}) {
        label->setFont(font);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, secondary);
        label->setPalette(colours);
    }
    // The folder in the tertiary style: fainter than the title.
    QPalette faint = m_folder->palette();
    QColor tertiary = secondary;
    tertiary.setAlphaF(0.7);
    faint.setColor(QPalette::WindowText, tertiary);
    m_folder->setPalette(faint);
    m_symbol->setPixmap(
        Symbols::pixmap(QStringLiteral("terminal"), secondary, 13, devicePixelRatioF()));
    m_hide->setIcon(Symbols::icon(QStringLiteral("chevron.down"), secondary));
}

void CompanionTerminal::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        styleHeader();
}

// If the session is not in the list, nothing changes, and the last known status stays.
void CompanionTerminal::followHostList() {
    if (!m_host)
        return;
    for (const SessionInfo& listed : m_host->sessions()) {
        if (listed.id == m_session.id) {
            m_session = listed;
            watchExit();
            return;
        }
    }
}

// m_closed makes this run its kill and closed signal at most once, whether it is reached from the
// deferred first look or from a list change.
void CompanionTerminal::watchExit() {
    if (m_closed || m_session.status != SessionStatus::Exited)
        return;
    m_closed = true;
    // The daemon removes an exited session on kill; errors change nothing here.
    if (m_host) {
        auto connection = m_host->requireConnection();
        if (connection)
            callDaemon<Empty>(*connection.value(), QStringLiteral("session.kill"),
                              SessionRef{m_session.id}, [](LinkResult<Empty>) {});
    }
    // Emitted even when the host is gone and no kill was sent.
    emit closed();
}
