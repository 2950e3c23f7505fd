// A small HTTP/1.1 server on 127.0.0.1 for tests that download: it answers GET requests for the
// paths it was given with their bytes (or a status of the test's choosing) and 404 otherwise,
// closing each connection after one answer. A request whose path and query have no answer of their
// own gets the answer of its path alone. Test thread only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class LoopbackHttpServer : public QObject {
  public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;  // besides Content-Type and Connection
        bool announcesLength = true;                   // sends Content-Length
        int delayMs = 0;                               // waits this long before answering
    };

    LoopbackHttpServer();

    void serve(const QString& path, QByteArray body, int status = 200);
    void serve(const QString& path, Response response);
    // Answers `path` with a 302 to `location`.
    void redirect(const QString& path, const QString& location);
    // The URL of `path` on this server ("/a/b.wasm" gives http://127.0.0.1:<port>/a/b.wasm).
    QUrl url(const QString& path) const;
    // Every path requested so far (with its query), in order.
    const QStringList& requested() const { return m_requested; }
    // The head of every request so far (request line and header lines), in order.
    const QList<QByteArray>& heads() const { return m_heads; }

  private:
    void answer(class QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requested;
    QList<QByteArray> m_heads;
};
