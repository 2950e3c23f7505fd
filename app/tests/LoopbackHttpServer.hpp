// A small HTTP/1.1 server on 127.0.0.1 for tests that download: it answers GET requests for the
// paths it was given with their bytes (or a status of the test's choosing) and 404 otherwise,
// closing each connection after one answer. Test thread only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class LoopbackHttpServer : public QObject {
  public:
    LoopbackHttpServer();

    void serve(const QString& path, QByteArray body, int status = 200);
    // The URL of `path` on this server ("/a/b.wasm" gives http://127.0.0.1:<port>/a/b.wasm).
    QUrl url(const QString& path) const;
    // Every path requested so far, in order.
    const QStringList& requested() const { return m_requested; }

  private:
    void answer(class QTcpSocket* socket);

    struct Response {
        int status;
        QByteArray body;
    };
    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requested;
};
