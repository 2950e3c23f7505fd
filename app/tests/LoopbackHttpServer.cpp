/*
 * Serves canned HTTP answers on a loopback port. The constructor listens and wires each accepted
 * socket to `answer`. The `serve` overloads and `redirect` fill a path-to-response table. `answer`
 * reads one request head, records it and its target, and picks the response for the exact target,
 * or else for the target without its query. It writes that response after the response's delay and
 * then closes the connection; each socket deletes itself once it has disconnected.
 */
#include "LoopbackHttpServer.hpp"

#include <QTcpSocket>
#include <QTimer>

#include "HttpTestWire.hpp"

LoopbackHttpServer::LoopbackHttpServer() {
    // No port is given, so the system picks a free one; `url` reads it back through `serverPort`.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Takes every socket that is waiting, not just the first, so no connection is left
        // unanswered.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LoopbackHttpServer::serve(const QString& path, QByteArray body, int status) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    serve(path, std::move(response));
}

void LoopbackHttpServer::serve(const QString& path, Response response) {
    // A second `serve` for the same path replaces the first, since the hash keeps one response per
    // key.
    m_responses.insert(path, std::move(response));
}

void LoopbackHttpServer::redirect(const QString& path, const QString& location) {
    Response response;
    response.status = 302;
    response.headers = {{"Location", location.toUtf8()}};
    serve(path, std::move(response));
}

QUrl LoopbackHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpServer::answer(QTcpSocket* socket) {
    // Wait for the whole request head; the requests carry no body.
    if (!socket->property("head").toByteArray().isEmpty() || !socket->canReadLine()) {
        return;
    }
    // `peek` consumes nothing, so when no head comes back, the next readyRead parses from the
    // start again; at most 64 KiB is looked at.
    const std::optional<QByteArray> head = httptest::requestHead(socket->peek(64 * 1024));
    if (!head)
        return;
    socket->setProperty("head", *head);
    m_heads.append(*head);
    const QByteArray target = httptest::methodAndTarget(*head).second;
    const QString path = target.isEmpty() ? QStringLiteral("/") : QString::fromUtf8(target);
    m_requested.append(path);
    auto found = m_responses.constFind(path);
    // For example, "/a.wasm?v=2" with no entry of its own gets the entry of "/a.wasm".
    if (found == m_responses.constEnd())
        found = m_responses.constFind(path.section(QLatin1Char('?'), 0, 0));
    Response response;
    if (found != m_responses.constEnd())
        response = *found;
    else
        response.status = 404, response.body = "not found";
    const QByteArray reply =
        httptest::response(response.status, "application/octet-stream", response.headers,
                           response.body, response.announcesLength);
    // Even a zero delay is deferred to the event loop; with the socket as context, a socket
    // deleted in the meantime drops the reply.
    QTimer::singleShot(response.delayMs, socket, [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    });
}
