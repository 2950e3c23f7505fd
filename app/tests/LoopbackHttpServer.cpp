#include "LoopbackHttpServer.hpp"

#include <QTcpSocket>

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
    m_responses.insert(path, {status, std::move(body)});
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
    socket->setProperty("head", head);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path =
        requestLine.size() >= 2 ? QString::fromUtf8(requestLine[1]) : QStringLiteral("/");
    m_requested.append(path);
    const auto found = m_responses.constFind(path);
    const Response response = found == m_responses.constEnd() ? Response{404, "not found"} : *found;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    reply += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    reply += response.body;
    socket->write(reply);
    socket->disconnectFromHost();
}
