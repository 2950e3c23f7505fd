#include "LoopbackHttpServer.hpp"

#include <QTcpSocket>
#include <QTimer>

LoopbackHttpServer::LoopbackHttpServer() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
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
    QByteArray head = socket->peek(64 * 1024);
    if (!head.contains("\r\n\r\n")) {
        return;
    }
    head.truncate(head.indexOf("\r\n\r\n"));
    socket->setProperty("head", head);
    m_heads.append(head);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path =
        requestLine.size() >= 2 ? QString::fromUtf8(requestLine[1]) : QStringLiteral("/");
    m_requested.append(path);
    auto found = m_responses.constFind(path);
    if (found == m_responses.constEnd())
        found = m_responses.constFind(path.section(QLatin1Char('?'), 0, 0));
    Response response;
    if (found != m_responses.constEnd())
        response = *found;
    else
        response.status = 404, response.body = "not found";
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    reply += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers)
        reply += name + ": " + value + "\r\n";
    if (response.announcesLength)
        reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    reply += "\r\n" + response.body;
    QTimer::singleShot(response.delayMs, socket, [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    });
}
