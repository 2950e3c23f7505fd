/*
 * Runs the version query of one daemon build as a QtConcurrent task and brings the result back to
 * the reader's thread through a child QFutureWatcher. `deliver` is the one place that stores the
 * answer, sets the finished flag and emits `finished`. `bundled` keeps one such reader in a
 * function-local static.
 */
#include "Model/Hosts/DaemonVersionReader.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "Model/Hosts/RemoteInstaller.hpp"
#include "Platform/AppFolder.hpp"
#include "Platform/LogCategories.hpp"

DaemonVersionReader::DaemonVersionReader(QString daemonPath, std::chrono::milliseconds timeout,
                                         QObject* parent)
    : QObject(parent), m_daemonPath(std::move(daemonPath)), m_timeout(timeout) {}

DaemonVersionReader::~DaemonVersionReader() = default;

void DaemonVersionReader::start() {
    // A second start would launch a second task and emit `finished` twice; the flag keeps both to
    // one.
    if (m_started)
        return;
    m_started = true;
    if (m_daemonPath.isEmpty()) {
        // Still from the event loop, like every other answer.
        QMetaObject::invokeMethod(
            this, [this] { deliver(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // The watcher is this object's child: a reader that is gone drops the answer.
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // deleteLater rather than delete: the watcher is still inside its own finished emission,
        // and result() is read below before the deferred delete runs.
        watcher->deleteLater();
        deliver(watcher->result());
    });
    // Path and time-out are captured by value, so the worker thread never reads members of this
    // object.
    watcher->setFuture(QtConcurrent::run([path = m_daemonPath, timeout = m_timeout] {
        return RemoteInstaller::versionOf(path, timeout);
    }));
}

void DaemonVersionReader::deliver(std::optional<QString> version) {
    m_version = std::move(version);
    m_finished = true;
    qCInfo(lcConnection) << "daemon build" << m_daemonPath << "has version"
                         << m_version.value_or(QStringLiteral("(unknown)"));
    emit finished();
}

std::shared_ptr<DaemonVersionReader> DaemonVersionReader::bundled() {
    // Made on the GUI thread at start-up and kept for the run.
    static const std::shared_ptr<DaemonVersionReader> reader = [] {
        auto made = std::make_shared<DaemonVersionReader>(
            AppFolder::current().auxiliaryExecutable(QStringLiteral("pivrad")).value_or(QString()));
        made->start();
        return made;
    }();
    return reader;
}

void DaemonVersionReader::startBundled() {
    bundled();
}
