/*
 * Builds the four banners once, then one refresh() recomputes every banner's symbol, colour,
 * message, button labels, tooltips and visibility from the host's state, the current session
 * record, the two stored error messages and the settings' shortcuts. Host signals, shortcut
 * changes and palette changes all lead to refresh(); the host's session list goes through
 * followHostList(), which forwards only a changed record. Restart and Remove run through
 * perform(), so a failed request fills the action banner and a success clears it. Callbacks hold
 * the banners and host through QPointer, so a late answer is dropped or reported as closed.
 */
#include "Views/Sessions/SessionBanners.hpp"

#include <QDesktopServices>
#include <QEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/ActionFailure.hpp"
#include "Views/Components/Banner.hpp"

SessionBanners::SessionBanners(AppModel& model, HostConnection* host, const SessionInfo& session,
                               QWidget* parent)
    : QWidget(parent), m_model(model), m_host(host), m_session(session) {
    // build() must come before any connection or refresh(), because refresh() dereferences all
    // four banners and indexes their action lists without checks.
    build();
    // With no host, only shortcut and palette changes drive refresh(), and the connection banner
    // stays shown because refresh() hides it only for a connected host.
    if (m_host) {
        connect(m_host, &HostConnection::stateChanged, this, &SessionBanners::refresh);
        connect(m_host, &HostConnection::lastFailureChanged, this, &SessionBanners::refresh);
        connect(m_host, &HostConnection::unexpectedStopsChanged, this, &SessionBanners::refresh);
        // The list goes to followHostList() rather than refresh(), so only a change to this
        // session's own record triggers a refresh.
        connect(m_host, &HostConnection::sessionsChanged, this, &SessionBanners::followHostList);
    }
    // Tooltips carry the shortcuts, which the user may change while the banners are shown.
    connect(&m_model.settings(), &AppSettings::shortcutsChanged, this, &SessionBanners::refresh);
    refresh();
}

void SessionBanners::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool dark = Theme::isDark(palette());

    // Action order matters: refresh() reaches Open Log by index 1 and shows it only while the host
    // reports repeated stops.
    m_connection = new Banner(QStringLiteral("wifi.exclamationmark"), Theme::orange(dark),
                              tr("Connection lost. Reconnecting…"), this);
    connect(m_connection->addAction(tr("Retry")), &QPushButton::clicked, this,
            &SessionBanners::retry);
    connect(m_connection->addAction(tr("Open Log")), &QPushButton::clicked, this, [this] {
        if (m_host)
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_host->daemonLogPath()));
    });

    // The first action is left blank here; refresh() names it Resume or Restart by whether the
    // session has an agent, and reaches Remove by index 1.
    m_exited =
        new Banner(QStringLiteral("stop.circle"), Theme::secondaryTextColor(dark), QString(), this);
    // One button under two titles: the daemon resumes an agent's conversation where it can.
    connect(m_exited->addAction(QString()), &QPushButton::clicked, this, &SessionBanners::restart);
    connect(m_exited->addAction(tr("Remove"), QString(), true), &QPushButton::clicked, this,
            &SessionBanners::remove);

    const QString alert = QStringLiteral("exclamationmark.triangle.fill");
    m_action = new Banner(alert, Theme::red(dark), QString(), this);
    connect(m_action->addAction(tr("Dismiss")), &QPushButton::clicked, this,
            [this] { setActionError(std::nullopt); });
    m_transfer = new Banner(alert, Theme::red(dark), QString(), this);
    connect(m_transfer->addAction(tr("Dismiss")), &QPushButton::clicked, this,
            [this] { setTransferError(std::nullopt); });

    // The order of addition is the top-to-bottom order, which shownBanners() reports in the same
    // sequence.
    for (Banner* banner : {m_connection, m_exited, m_action, m_transfer})
        column->addWidget(banner);
}

void SessionBanners::setSession(const SessionInfo& session) {
    m_session = session;
    refresh();
}

// Finds this session by id; an equal record is skipped to avoid a needless refresh, and a session
// missing from the list leaves the last known record in place.
void SessionBanners::followHostList() {
    if (!m_host)
        return;
    for (const SessionInfo& listed : m_host->sessions()) {
        if (listed.id == m_session.id) {
            if (!(listed == m_session))
                setSession(listed);
            return;
        }
    }
}

void SessionBanners::setActionError(const std::optional<QString>& message) {
    // An unchanged message returns before any signal, so Dismiss on an already cleared error emits
    // nothing.
    if (message == m_actionError)
        return;
    m_actionError = message;
    refresh();
    emit actionErrorChanged();
}

void SessionBanners::setTransferError(const std::optional<QString>& message) {
    if (message == m_transferError)
        return;
    m_transferError = message;
    refresh();
    emit transferErrorChanged();
}

void SessionBanners::perform(Action action) {
    // The callback may arrive after the banners are destroyed; the QPointer turns that answer into
    // a no-op.
    QPointer<SessionBanners> self(this);
    action([self](LinkStatus status) {
        if (!self)
            return;
        self->setActionError(
            status ? std::nullopt : std::optional<QString>(ActionFailure::message(status.error())));
    });
}

QList<Banner*> SessionBanners::shownBanners() const {
    QList<Banner*> shown;
    for (Banner* banner : {m_connection, m_exited, m_action, m_transfer})
        if (!banner->isHidden())
            shown << banner;
    return shown;
}

void SessionBanners::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void SessionBanners::refresh() {
    const bool dark = Theme::isDark(palette());
    const AppSettings& settings = m_model.settings();

    m_connection->setSymbol(QStringLiteral("wifi.exclamationmark"), Theme::orange(dark));
    // Why the link is down, as far as the bridge said, and a daemon that keeps stopping.
    QStringList connection{tr("Connection lost. Reconnecting…")};
    // Computed outside the host check because the Open Log button below also reads it; with no
    // host it is empty and the button hides.
    const QString stops = m_host ? m_host->repeatedStopsText() : QString();
    if (m_host) {
        if (const QString cause = m_host->failureSummary(); !cause.isEmpty())
            connection << cause;
        if (!stops.isEmpty())
            connection << stops;
    }
    // With a failure summary and a stops text, the message becomes three lines: the fixed first
    // line, the cause, then the stops.
    m_connection->setMessage(connection.join(QLatin1Char('\n')));
    m_connection->actions().at(1)->setHidden(stops.isEmpty());
    m_connection->setHidden(m_host && m_host->state() == HostConnection::State::Connected);

    const bool exited = m_session.status == SessionStatus::Exited;
    // Symbols are set again on each refresh so a palette change recolours them for the new light
    // or dark theme.
    m_exited->setSymbol(QStringLiteral("stop.circle"), Theme::secondaryTextColor(dark));
    // exitCode is optional: a code of 2 gives "The process exited with code 2.", no code gives the
    // plain sentence.
    m_exited->setMessage(m_session.exitCode
                             ? tr("The process exited with code %1.").arg(*m_session.exitCode)
                             : tr("The process exited."));
    QPushButton* again = m_exited->actions().at(0);
    const bool agent = m_session.agent.has_value();
    again->setText(agent ? tr("Resume") : tr("Restart"));
    again->setAccessibleName(again->text());
    again->setToolTip(settings.help(agent ? tr("Start the agent again and continue the "
                                               "conversation")
                                          : tr("Run the same command again"),
                                    ShortcutCommand::restartSession));
    m_exited->actions().at(1)->setToolTip(
        settings.help(tr("Remove the session from the list"), ShortcutCommand::removeSession));
    m_exited->setHidden(!exited);

    const QString alert = QStringLiteral("exclamationmark.triangle.fill");
    m_action->setSymbol(alert, Theme::red(dark));
    // value_or empties the text when the error is cleared, alongside hiding the banner.
    m_action->setMessage(m_actionError.value_or(QString()));
    m_action->setHidden(!m_actionError);
    m_transfer->setSymbol(alert, Theme::red(dark));
    m_transfer->setMessage(m_transferError.value_or(QString()));
    m_transfer->setHidden(!m_transferError);
}

void SessionBanners::retry() {
    if (m_host)
        m_host->connectToDaemon();
}

void SessionBanners::restart() {
    // The host and id are captured when clicked, so a later setSession() cannot redirect the
    // request, and a host gone by the time the action runs fails as closed.
    QPointer<HostConnection> host = m_host;
    const QString id = m_session.id;
    perform([host, id](AppModel::StatusCallback done) {
        if (!host)
            return done(LinkError::closed());
        // Only success or failure is passed on; the restarted session record returned by the host
        // is discarded here.
        host->restart(id, [done](LinkResult<SessionInfo> restarted) {
            done(restarted ? LinkStatus(Done{}) : LinkStatus(restarted.error()));
        });
    });
}

void SessionBanners::remove() {
    QPointer<HostConnection> host = m_host;
    QPointer<AppModel> model(&m_model);
    // A copy of the whole record is taken, since removal is asked for with the session as it was
    // when clicked.
    const SessionInfo session = m_session;
    perform([model, host, session](AppModel::StatusCallback done) {
        if (!model || !host)
            return done(LinkError::closed());
        model->removeSession(session, host, std::move(done));
    });
}
