/*
 * Serves scripted HTTP answers on loopback, plain or over TLS. For TLS the constructor first makes
 * a certificate, then it listens on any free port and hands each pending connection to answer().
 * answer() waits until a whole request head is in the socket's buffer, records the request, and
 * writes the front of the response queue. If making the certificate or listening fails, m_error
 * says why and nothing answers.
 */
#include "ScriptedHttpServer.hpp"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <tuple>

#include "HttpTestWire.hpp"

// On a certificate failure the constructor returns before m_server is set, so base() then reports
// port 0.
ScriptedHttpServer::ScriptedHttpServer(Transport transport) : m_transport(transport) {
    if (transport == Transport::Tls) {
        QSslKey key;
        if (!makeCertificate(key))
            return;
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    if (!m_server->listen(QHostAddress::LocalHost)) {
        m_error = m_server->errorString();
        return;
    }
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Also answered at once, since the request may already be buffered before readyRead
            // was connected.
            answer(socket);
        }
    });
}

QUrl ScriptedHttpServer::base() const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                    .arg(m_transport == Transport::Tls ? "https" : "http")
                    .arg(m_server ? m_server->serverPort() : 0));
}

bool ScriptedHttpServer::makeCertificate(QSslKey& key) {
    const QString keyPath = m_dir.filePath("key.pem");
    const QString certificatePath = m_dir.filePath("certificate.pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certificatePath});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        m_error = "openssl failed: " + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    QFile keyFile(keyPath);
    QFile certificateFile(certificatePath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
        m_error = "no certificate";
        return false;
    }
    key = QSslKey(keyFile.readAll(), QSsl::Ec);
    m_certificate = QSslCertificate(certificateFile.readAll());
    if (key.isNull() || m_certificate.isNull())
        m_error = "unreadable certificate";
    return m_error.isEmpty();
}

void ScriptedHttpServer::answer(QTcpSocket* socket) {
    // The requests carry no body: the head is the whole request.
    if (socket->property("answered").toBool())
        return;
    // peek leaves the bytes in the socket, so each readyRead looks again at everything received so
    // far; until the head is complete nothing happens.
    const std::optional<QByteArray> head = httptest::requestHead(socket->peek(64 * 1024));
    if (!head)
        return;
    // Marked before replying, so later bytes on this socket are ignored.
    socket->setProperty("answered", true);
    QList<QByteArray> lines = head->split('\n');
    // Drops the request line, leaving only header lines.
    lines.removeFirst();
    Request request;
    std::tie(request.method, request.target) = httptest::methodAndTarget(*head);
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or starting with one, are skipped; a repeated header name keeps
        // its last value.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    m_requests << request;
    Response response{500, "no answer queued", {}};
    if (!m_responses.empty()) {
        response = m_responses.front();
        m_responses.pop_front();
    }
    socket->write(
        httptest::response(response.status, "application/json", response.headers, response.body));
    socket->disconnectFromHost();
}
