/*
 * Decides whether an agent session's companion shell is shown. The choice is written into the
 * model's shownCompanions set, keyed by host id and agent session id. companion and showsCompanion
 * read the host and the model fresh on every call, and companionChanged is emitted whenever either
 * of them changes. Showing updates the model first. Any daemon work is then handed to Perform as
 * one action that kills an exited shell and creates a new one, in that order.
 */
#include "Views/Companion/CompanionController.hpp"

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace {

// One request on the host's connection at the moment it is sent.
template <class R, class P>
void call(const QPointer<HostConnection>& host, const QString& method, const P& params,
          DaemonReply<R> done) {
    // In every branch, done is called exactly once with the error or the daemon's reply.
    if (!host)
        return done(LinkError::closed());
    auto connection = host->requireConnection();
    if (!connection)
        return done(connection.error());
    callDaemon<R>(*connection.value(), method, params, std::move(done));
}

CreateSessionParams shellParams(const QString& cwd, const QString& agentID) {
    CreateSessionParams params;
    params.name = QStringLiteral("Terminal");
    params.cwd = cwd;
    params.command = QString();  // the daemon starts the user's login shell
    // The initial terminal size of the new shell, in columns and rows.
    params.cols = 120;
    params.rows = 36;
    // Links the shell to the agent session, which is how the host finds it as that session's
    // companion.
    params.companionOf = agentID;
    return params;
}

}  // namespace

// The model's set and the host's session list are both relayed as companionChanged, so views
// re-read their state on either change.
CompanionController::CompanionController(AppModel& model, HostConnection* host,
                                         const SessionInfo& agent, Perform perform, QObject* parent)
    : QObject(parent), m_model(model), m_host(host), m_agent(agent), m_perform(std::move(perform)) {
    connect(&m_model, &AppModel::shownCompanionsChanged, this,
            &CompanionController::companionChanged);
    if (m_host)
        connect(m_host, &HostConnection::sessionsChanged, this,
                &CompanionController::companionChanged);
}

// Once the host is gone, the key has an empty host id.
SessionSelection CompanionController::selection() const {
    return SessionSelection{m_host ? m_host->host().id : QString(), m_agent.id};
}

std::optional<SessionInfo> CompanionController::companion() const {
    return m_host ? m_host->companion(m_agent.id) : std::nullopt;
}

bool CompanionController::showsCompanion() const {
    return companion().has_value() && m_model.shownCompanions().contains(selection());
}

// Hiding only changes the model and hands the focus back to the agent's terminal; the shell keeps
// running.
void CompanionController::toggle() {
    if (!showsCompanion())
        return show();
    QSet<SessionSelection> shown = m_model.shownCompanions();
    shown.remove(selection());
    m_model.setShownCompanions(shown);
    emit agentFocusRequested();
}

// Set before anything else and never reset, so every terminal attached later takes the focus.
void CompanionController::show() {
    m_focusCompanion = true;
    QSet<SessionSelection> shown = m_model.shownCompanions();
    shown.insert(selection());
    m_model.setShownCompanions(shown);
    const std::optional<SessionInfo> existing = companion();
    // A companion that is still running only needs the model change.
    if (existing && existing->status != SessionStatus::Exited)
        return;
    // An exited companion's id is kept so that it can be killed before the replacement is created.
    const std::optional<QString> replaced =
        existing ? std::optional<QString>(existing->id) : std::nullopt;
    // The QPointer is captured by value, so work that runs after the host is gone reports a closed
    // link instead of touching it.
    const QPointer<HostConnection> host = m_host;
    const CreateSessionParams params = shellParams(agentCwd(), m_agent.id);
    const auto create = [host, params](AppModel::StatusCallback done) {
        call<SessionInfo>(host, QStringLiteral("session.create"), params,
                          [host, done](LinkResult<SessionInfo> created) {
                              if (!created)
                                  return done(created.error());
                              // Shown at once, without waiting for the daemon's event.
                              if (host)
                                  host->upsert(created.value());
                              done(Done{});
                          });
    };
    // Without an old shell, only the create runs.
    m_perform([host, replaced, create](AppModel::StatusCallback done) {
        if (!replaced)
            return create(done);
        // The first failure ends the work: after a failed kill nothing is created.
        call<Empty>(host, QStringLiteral("session.kill"), SessionRef{*replaced},
                    [create, done](LinkResult<Empty> killed) {
                        if (!killed)
                            return done(killed.error());
                        create(done);
                    });
    });
}

// Prefers the agent's current entry in the host's list, because m_agent is a snapshot taken at
// construction; falls back to that snapshot when the host or the entry is gone.
QString CompanionController::agentCwd() const {
    if (m_host)
        for (const SessionInfo& listed : m_host->sessions())
            if (listed.id == m_agent.id)
                return listed.cwd;
    return m_agent.cwd;
}
