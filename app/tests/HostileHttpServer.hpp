// An HTTP/1.1 server on 127.0.0.1 that misbehaves on purpose, on threads of its own so that neither
// its pace nor the bodies it makes up count against the event loop of the app under test: each
// path answers with a body sent as it stands or made up as it goes (gigabytes cost nothing, an
// endless compressed stream too: a prefix, then a unit repeated), with
// a Content-Length or chunked, all at once or a byte at a time, or never answers at all. It counts
// the body bytes it managed to send, so a test sees whether the app stopped reading.
//
// Bounded: every connection ends after `lifetime`, and the destructor ends them all. Any thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class HostileHttpServer {
  public:
    struct Answer {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;  // besides the length and Connection
        QByteArray body;
        qint64 madeUpBytes = -1;  // when set: a body of this many bytes of `body` repeated
        QByteArray prefix;        // sent before the body (part of it, in its length)
        bool chunked = false;     // chunked transfer encoding in place of Content-Length
        std::chrono::milliseconds trickle{0};  // the body a byte at a time, with this pause
        bool hang = false;  // reads the request and never answers; the connection stays open
    };

    explicit HostileHttpServer(std::chrono::milliseconds lifetime = std::chrono::minutes(2));
    ~HostileHttpServer();

    // A gzip stream of zeros that never ends, as the prefix and the body of an answer made up as
    // it goes: a megabyte of it unpacks to 160 MB.
    static std::pair<QByteArray, QByteArray> endlessGzip();

    // Answers `path` (the query ignored) with `answer`; others get a 404.
    void serve(const QByteArray& path, Answer answer);
    QUrl url(const QByteArray& path) const;

    qint64 bodyBytesSent() const { return m_sent; }
    int requests() const { return m_requests; }
    int openConnections() const { return m_open; }
    QList<QByteArray> heads() const;

  private:
    void acceptLoop();
    void handle(int socket);
    bool sendAll(int socket, const char* data, std::size_t size, bool counts);
    // Waits `pause`; false once the server stops.
    bool pause(std::chrono::milliseconds pause);

    int m_listener = -1;
    quint16 m_port = 0;
    std::chrono::steady_clock::time_point m_end;
    std::atomic<bool> m_stopping{false};
    std::atomic<qint64> m_sent{0};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_open{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::map<QByteArray, Answer> m_answers;
    QList<QByteArray> m_heads;
    std::set<int> m_sockets;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};
