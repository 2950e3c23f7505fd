/*
 * Holds the server wizard's state and drives its check: checkConnection or start picks the host,
 * runCheck connects or probes it, evaluate waits for the attempt to settle, and decide moves to
 * Ready or records a blocker through setCheck. From the second ShellPath stop in a row, setCheck
 * reads the server's start-up file over ssh for an explanation. install runs the host's daemon
 * installation and evaluates again. Asynchronous callbacks check that the wizard, and where needed
 * the host, still exist.
 */
#include "Model/ServerSetup/ServerWizardModel.hpp"

#include <QFutureWatcher>

#include <algorithm>

#include "Connection/RemoteShell.hpp"
#include "Model/AppModel.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Hosts/ShellPathProblem.hpp"
#include "Model/ServerSetup/HostSettling.hpp"
#include "Platform/ProcessRunner.hpp"

namespace {

// Only space and tab count, so trimmed keeps line breaks and destinationProblem rejects them as
// white space.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

ServerWizardModel::ServerWizardModel(AppModel& model, ServerWizardMode mode, QStringList configured,
                                     QObject* parent)
    : QObject(parent),
      m_model(model),
      m_mode(std::move(mode)),
      m_configured(std::move(configured)) {
    // A change to the root model's hosts can change host() and offeredAliases, so it is relayed as
    // this model's change.
    connect(&m_model, &AppModel::hostsChanged, this, &ServerWizardModel::changed);
}

void ServerWizardModel::setStep(Step step) {
    if (m_step == step)
        return;
    m_step = step;
    emit changed();
}

QString ServerWizardModel::title(Step step) {
    switch (step) {
        case Step::About:
            return tr("About");
        case Step::Server:
            return tr("Server");
        case Step::Check:
            return tr("Check");
        case Step::Ready:
            break;
    }
    return tr("Ready");
}

QList<ServerWizardModel::Step> ServerWizardModel::strip() const {
    QList<Step> steps{Step::Server, Step::Check, Step::Ready};
    if (!isRepair())
        steps.prepend(Step::About);
    return steps;
}

QString ServerWizardModel::stripDescription() const {
    // The number comes from the step's enum value, so Server is "Step 2 of 4" also in repair mode,
    // whose strip has three steps.
    return tr("Step %1 of %2, %3").arg(int(m_step) + 1).arg(kStepCount).arg(title(m_step));
}

ServerWizardModel::Footer ServerWizardModel::footer() const {
    switch (m_step) {
        case Step::About:
            return {false, true, Primary::Continue};
        case Step::Server:
            return {true, true, Primary::CheckConnection};
        case Step::Check:
            break;
        case Step::Ready:
            return {false, false, Primary::Ready};
    }
    // On Check, Back is offered only when adding and only while no installation runs.
    const bool back = !isRepair() && !isInstalling();
    if (m_check.running)
        return {back, true, Primary::Checking};
    // Reach, login, shell-path and other blockers offer Retry; a missing or different service and
    // a host key leave no primary action.
    switch (m_check.blocker.kind) {
        case Blocker::Kind::Unreachable:
        case Blocker::Kind::Login:
        case Blocker::Kind::ShellPath:
        case Blocker::Kind::Other:
            return {back, true, Primary::Retry};
        case Blocker::Kind::MissingService:
        case Blocker::Kind::HostKey:
        case Blocker::Kind::DifferentService:
            break;
    }
    return {back, true, Primary::None};
}

void ServerWizardModel::setDestination(const QString& destination) {
    if (m_destination == destination)
        return;
    m_destination = destination;
    emit changed();
}

void ServerWizardModel::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

bool ServerWizardModel::canCheckConnection() const {
    return !trimmed(m_destination).isEmpty();
}

QStringList ServerWizardModel::offeredAliases() const {
    QStringList added;
    // A host id is "ssh:" plus the alias, so an alias already added is recognised by that prefix.
    for (HostConnection* host : m_model.hosts())
        added << host->host().id;
    const QString query = trimmed(m_destination);
    QStringList offered;
    for (const QString& alias : m_configured) {
        if (added.contains(QStringLiteral("ssh:") + alias))
            continue;
        // An empty query offers every remaining alias; otherwise a case-insensitive substring
        // match, so "web" offers "Web-1" and "myweb".
        if (query.isEmpty() || alias.contains(query, Qt::CaseInsensitive))
            offered << alias;
    }
    return offered;
}

HostConnection* ServerWizardModel::host() const {
    // Looked up afresh each time, so a host removed from the root model yields null even while
    // m_hostID is set.
    return m_hostID ? m_model.host(*m_hostID) : nullptr;
}

bool ServerWizardModel::isInstalling() const {
    if (m_installing)
        return true;
    const HostConnection* found = host();
    return found && found->isInstalling();
}

void ServerWizardModel::setHostID(const QString& id) {
    m_hostID = id;
    // Drops the watch on any previous host first, so only one host's installation is followed.
    disconnect(m_hostInstalling);
    HostConnection* found = host();
    if (!found)
        return;
    // An installation started elsewhere (another wizard, the sidebar) shows here as under way,
    // and its failure as one of this wizard's own; when it ends, the check is made again.
    m_hostInstalling = connect(found, &HostConnection::isInstallingChanged, this, [this, found] {
        // While this wizard installs, its own callback sets the error; only the failure of an
        // installation started elsewhere is copied here.
        if (!m_installing)
            m_installError = found->installFailure();
        emit changed();
        // Rechecks only once that installation ended, no check runs and the last check stopped on
        // the Service row.
        if (found->isInstalling() || m_installing || m_check.running ||
            m_check.row != CheckRow::Service)
            return;
        evaluate();
    });
}

QString ServerWizardModel::displayName() const {
    if (HostConnection* found = host())
        return found->host().name;
    if (!m_name.isEmpty())
        return m_name;
    return trimmed(m_destination);
}

void ServerWizardModel::start() {
    if (!isRepair())
        return;
    setHostID(m_mode.hostID);
    m_step = Step::Check;
    emit changed();
    runCheck();
}

void ServerWizardModel::checkConnection() {
    const QString address = trimmed(m_destination);
    if (address.isEmpty())
        return;
    // A rejected address only shows its problem: no host is added and the step stays.
    if (const auto problem = destinationProblem(address)) {
        m_inputProblem = problem;
        emit changed();
        return;
    }
    m_inputProblem.reset();
    // An existing host with this id is reused and renamed only when a non-blank name was typed.
    const QString id = QStringLiteral("ssh:") + address;
    if (m_model.host(id)) {
        if (!trimmed(m_name).isEmpty())
            m_model.renameHost(id, m_name);
    } else {
        m_model.addRemote(address, m_name);
    }
    setHostID(id);
    m_step = Step::Check;
    emit changed();
    runCheck();
}

void ServerWizardModel::runCheck() {
    HostConnection* found = host();
    if (!found)
        return;
    m_check = CheckState::runningCheck();
    m_installError.reset();
    emit changed();
    // A host that is not connected is asked to connect and is evaluated once that attempt settles.
    if (found->state() != HostConnection::State::Connected) {
        found->connectToDaemon();
        evaluate();
        return;
    }
    // A link that was up before the check says nothing of the daemon now: one that hangs keeps
    // its link open. The host is connected again only once its daemon answered.
    QPointer<ServerWizardModel> self(this);
    QPointer<HostConnection> probed(found);
    found->probeDaemon([self, probed](LinkStatus answered) {
        // The answer is ignored if the wizard or the probed host is gone, or the wizard has moved
        // to another host meanwhile.
        if (!self || !probed || self->host() != probed)
            return;
        if (answered)
            return self->evaluate();
        self->setCheck(CheckState::blocked(answered.error().description(), *probed));
    });
}

void ServerWizardModel::evaluate(std::function<void()> then) {
    HostConnection* found = host();
    // Without a host there is nothing to wait for, but `then` still runs so that install can
    // finish.
    if (!found) {
        if (then)
            then();
        return;
    }
    QPointer<ServerWizardModel> self(this);
    // A null `settled` means the host was destroyed while connecting: decide is skipped and the
    // check stays as it was, but `then` still runs.
    whenHostSettled(this, found, [self, then](HostConnection* settled) {
        if (!self)
            return;
        if (settled)
            self->decide(settled);
        if (then)
            then();
    });
}

void ServerWizardModel::decide(HostConnection* host) {
    using State = HostConnection::State;
    switch (host->state()) {
        case State::Connecting:
            return;
        case State::Disconnected:
            // A host that settled as Disconnected stops on the Reach row with the
            // not-connected-yet text.
            return setCheck(CheckState::blockedAt(
                CheckRow::Reach, {Blocker::Kind::Other, ConnectionCheck::notConnectedYet()}));
        case State::Failed:
            return setCheck(CheckState::blocked(host->failureMessage(), *host));
        case State::Connected:
            break;
    }
    const auto relation = host->daemonRelation();
    // No comparable version, or the same one, counts as success: the ShellPath count is reset and
    // the wizard goes straight to Ready.
    if (!relation || *relation == DaemonVersion::Relation::Same) {
        m_shellPathChecks = 0;
        m_step = Step::Ready;
        emit changed();
        return;
    }
    setCheck(CheckState::blockedAt(CheckRow::Service, {Blocker::Kind::DifferentService, {}}));
}

void ServerWizardModel::setCheck(const CheckState& check) {
    m_check = check;
    // Counts ShellPath stops in a row: the first gives 1, a second gives 2 and makes
    // isShellPathAgain true; any other outcome resets it to 0.
    m_shellPathChecks = check.blocker.kind == Blocker::Kind::ShellPath ? m_shellPathChecks + 1 : 0;
    m_shellPathWhy.clear();
    // Bumping the counter makes a reading still under way for an earlier check be ignored when it
    // finishes.
    ++m_startupReads;
    if (isShellPathAgain())
        readStartupFile();
    emit changed();
}

void ServerWizardModel::readStartupFile() {
    HostConnection* found = host();
    // An explanation is sought only with a shell named in the blocker text, a valid SSH alias and
    // a non-empty reading command.
    const auto shell = ShellPathProblem::find(m_check.blocker.text);
    if (!found || !shell || !Host::isValidSshAlias(found->host().alias))
        return;
    const QString command = ShellPathProblem::readingCommand(*shell);
    if (command.isEmpty())
        return;
    const LinkTools& tools = found->tools();
    ProcessRequest request;
    request.program = tools.sshPath;
    // BatchMode keeps ssh from prompting, and "--" ends the options so the alias and the remote
    // command are never read as options.
    request.arguments = {QStringLiteral("-T"),
                         QStringLiteral("-o"),
                         QStringLiteral("BatchMode=yes"),
                         QStringLiteral("-o"),
                         QStringLiteral("ConnectTimeout=15"),
                         QStringLiteral("--"),
                         found->host().alias,
                         command};
    request.environment = tools.environment;
    request.timeoutMs = 30000;
    request.ownProcessGroup = true;
    auto* watcher = new QFutureWatcher<Result<ProcessResult>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, shell, read = m_startupReads] {
                watcher->deleteLater();
                const auto result = watcher->result();
                // A later check has its own reading.
                if (read != m_startupReads || !result)
                    return;
                const auto answer = RemoteShell::answerIn(result->standardOutput);
                // Only a parsed answer whose remote command exited with status 0 is used; anything
                // else leaves the explanation empty.
                if (!answer || answer->status != 0)
                    return;
                m_shellPathWhy = ShellPathProblem::whyInFile(*shell, answer->text);
                emit changed();
            });
    watcher->setFuture(ProcessRunner::runAsync(std::move(request)));
}

void ServerWizardModel::install() {
    HostConnection* found = host();
    // Refuses while any installation, this wizard's or one it follows, is under way.
    if (!found || isInstalling())
        return;
    m_installing = true;
    m_installError.reset();
    emit changed();
    QPointer<ServerWizardModel> self(this);
    found->installDaemon([self](Status installed) {
        if (!self)
            return;
        if (!installed) {
            self->m_installError = installed.error().message();
            self->m_installing = false;
            emit self->changed();
            return;
        }
        // After a successful installation the host is evaluated again; if that still stops on
        // Service with the daemon missing, the copy is reported as not starting.
        self->evaluate([self] {
            if (!self)
                return;
            HostConnection* checked = self->host();
            if (!self->m_check.running && self->m_check.row == CheckRow::Service && checked &&
                checked->isMissingDaemon())
                self->m_installError =
                    tr("The service was copied but doesn't start. See Technical Details.");
            // m_installing is cleared only after the evaluation, so the isInstallingChanged
            // handler does not start its own recheck meanwhile.
            self->m_installing = false;
            emit self->changed();
        });
    });
}

NewSessionRequest ServerWizardModel::sessionRequest() const {
    NewSessionRequest request;
    request.hostID = m_hostID;
    return request;
}

std::optional<QString> ServerWizardModel::destinationProblem(const QString& address) {
    // isSpace also covers line breaks, which trimmed leaves in place.
    if (std::any_of(address.begin(), address.end(), [](QChar c) { return c.isSpace(); }))
        return tr("A server can't contain spaces. Use an SSH alias or user@host.");
    if (address.startsWith(QLatin1Char('-')))
        return tr("A server can't begin with “-”. Use an SSH alias or user@host.");
    if (std::any_of(address.begin(), address.end(), [](QChar c) {
            // Format characters, such as invisible zero-width or direction marks, are rejected
            // along with control characters.
            return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        }))
        return tr("A server can't contain control characters. Use an SSH alias or user@host.");
    return std::nullopt;
}

QString ServerWizardModel::trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Example: " \tweb 1 \n" gives "web 1 \n", because the trailing scan stops at the line break.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}
