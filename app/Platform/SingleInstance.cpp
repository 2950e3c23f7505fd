/*
 * Implements the one-instance handshake over a local socket: a later process calls forward, which
 * writes newline-ended UTF-8 lines and disconnects, while the first process calls listen, after
 * which accept turns each complete line from a client into a received signal. The reading side
 * alone enforces the kLineLimit bound.
 */
#include "Platform/SingleInstance.hpp"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "Platform/LogCategories.hpp"

namespace {
// Longest message accepted, in bytes, not counting its newline.
constexpr qint64 kLineLimit = 64 * 1024;
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::standardPath(const QString& identifier) {
    // XDG_RUNTIME_DIR is read first; Qt's runtime location is used only when that variable is
    // unset or empty.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder + QLatin1Char('/') + identifier + QStringLiteral(".instance");
}

bool SingleInstance::forward(const QStringList& messages, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray bytes;
    // An empty list still sends one empty line, which only asks the running app to come forward;
    // newlines inside a message become spaces so that each message stays one line.
    for (const QString& message : messages.isEmpty() ? QStringList{QString()} : messages)
        bytes += message.toUtf8().replace('\n', ' ') + '\n';
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    // Waits only when the disconnect did not complete at once.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by an app that ended without cleaning up.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcApp) << "cannot listen on" << m_socketPath << m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    // Takes every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                // A line of up to kLineLimit bytes plus its newline fits this read; a longer one
                // comes back without the newline and ends the connection.
                const QByteArray line = socket->readLine(kLineLimit + 1);
                if (!line.endsWith('\n')) {
                    qCWarning(lcApp) << "dropping an over-long message from another app process";
                    socket->abort();
                    return;
                }
                emit received(QString::fromUtf8(line.chopped(1)));
            }
            // A partial line already longer than the limit can never fit, so the client is cut off
            // rather than buffered further.
            if (socket->bytesAvailable() > kLineLimit)
                socket->abort();
        });
    }
}
