// An HTTP/1.1 server on 127.0.0.1 that answers requests in order with the responses a test
// queued (a 500 when none is left) and records each request's line and headers, closing each
// connection after one answer. With TLS it serves a self-signed certificate for 127.0.0.1 made for
// it with `openssl`; a test trusts it by adding `certificate()` to the client's CA list.
//
// Test thread only; it answers from the event loop.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>
#include <memory>

class ScriptedHttpServer : public QObject {
  public:
    enum class Transport { Plain, Tls };

    struct Response {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
    };

    explicit ScriptedHttpServer(Transport transport);

    // Why the server does not listen, or empty when it does.
    const QString& error() const { return m_error; }
    QSslCertificate certificate() const { return m_certificate; }
    // "https://127.0.0.1:<port>" (or http).
    QUrl base() const;

    void enqueue(Response response) { m_responses.push_back(std::move(response)); }
    const QList<Request>& requests() const { return m_requests; }

  private:
    bool makeCertificate(QSslKey& key);
    void answer(QTcpSocket* socket);

    Transport m_transport;
    QTemporaryDir m_dir;
    std::unique_ptr<QTcpServer> m_server;
    QSslCertificate m_certificate;
    QString m_error;
    std::deque<Response> m_responses;
    QList<Request> m_requests;
};
