/*
 * Drives the host-key panel: fetch() runs the key check for the host's alias and stores its
 * answer, and trust() has HostKeyTrust accept the shown fingerprints, then reconnects the host and
 * emits trusted once that attempt has ended. Both hand results back through a future watcher owned
 * by this object.
 */
#include "Model/ServerSetup/HostKeyReview.hpp"

#include <QDir>
#include <QFutureWatcher>

#include "Model/Hosts/HostConnection.hpp"
#include "Model/ServerSetup/HostSettling.hpp"
#include "Model/ServerSetup/SetupCommands.hpp"

namespace {

// Runs `future` and hands its result to `done` on `context`'s thread, unless `context` is gone.
template <class T, class Done>
void whenFinished(QObject* context, QFuture<T> future, Done done) {
    // The watcher is a child of `context` and the connection uses `context`, so `done` does not
    // run once `context` is destroyed.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(future);
}

}  // namespace

HostKeyReview::HostKeyReview(HostConnection& host, QObject* parent)
    : QObject(parent), m_host(&host) {}

QString HostKeyReview::alias() const {
    if (!m_host)
        return {};
    const Host& record = m_host->host();
    return record.kind == Host::Kind::Ssh ? record.alias : record.name;
}

bool HostKeyReview::canTrust() const {
    // Requires an Unknown key with fingerprints and no trust in progress, which also keeps a
    // second trust from starting.
    return m_check && m_check->kind == HostKeyTrust::Check::Kind::Unknown &&
           !m_check->fingerprints.isEmpty() && !m_trusting;
}

QString HostKeyReview::removalCommand() const {
    if (!m_check)
        return {};
    return SetupCommands::removeKey(m_check->knownHostsName, m_check->knownHostsFiles,
                                    QDir::homePath() + QStringLiteral("/.ssh/known_hosts"));
}

void HostKeyReview::fetch() {
    if (!m_host)
        return;
    // m_check is not cleared first, so the old answer stays until this one lands; overlapping
    // fetches each overwrite it as they finish.
    whenFinished(this, HostKeyTrust::checkAsync(alias(), m_host->tools()),
                 [this](const HostKeyTrust::Check& check) {
                     m_check = check;
                     emit changed();
                 });
}

void HostKeyReview::trust() {
    if (!canTrust() || !m_host)
        return;
    m_trusting = true;
    m_error.reset();
    emit changed();
    whenFinished(this, HostKeyTrust::trustAsync(alias(), m_check->fingerprints, m_host->tools()),
                 [this](const Status& result) {
                     // A trust that succeeded after the host was removed is still reported as an
                     // error, since there is no host left to reconnect.
                     if (!result || !m_host) {
                         m_error = result ? tr("The server is no longer in the list.")
                                          : result.error().message();
                         m_trusting = false;
                         emit changed();
                         return;
                     }
                     m_host->connectToDaemon();
                     // m_trusting stays true until the reconnect settles, keeping canTrust false;
                     // this also runs, with null, if the host is destroyed meanwhile.
                     whenHostSettled(this, m_host, [this](HostConnection*) {
                         m_trusting = false;
                         emit changed();
                         emit trusted();
                     });
                 });
}
