// The app's HTTP client, on libcurl: every fetch from outside (web logos, the model server, usage
// figures, grammar downloads) goes through one. The library speaks the protocol (HTTP/1.1 and
// HTTP/2, TLS, chunked bodies, redirects, proxies from the environment); this client holds each
// transfer to the bounds its caller names.
//
// Bounds, by construction: a body is counted as it unpacks (every encoding the library offers is
// asked for) and as it came; going over its limit ends the transfer from the write callback, so
// no more is read than one buffer past the limit however long any thread waits. Only http and
// https are spoken, for the first address and for every redirect (at most 10, or none when the
// request refuses them); the whole transfer and each wait for more data end by their deadlines;
// cookies live for one transfer and its redirects; certificates are checked against the system's
// authorities and those the app's TLS configuration adds (CertificateAuthorities: SSL_CERT_FILE,
// SSL_CERT_DIR), and an untrusted one is reported as such. A loopback host is never asked through
// a proxy.
//
// Threads: all clients share one worker thread (while any client lives), which runs the transfers.
// `start` is called on a thread with an event loop; the answer comes there, through the transfer
// object, a child of the caller's context. Destroying that object (with its context, or by hand)
// cancels the transfer and drops its answer; destroying the client does so for all it started.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HttpTransfer;

class HttpClient {
  public:
    // What a body may hold: `bytes` or more is either no answer or the first `bytes` only.
    struct Limit {
        qint64 bytes = 0;
        enum class Over { Fails, Cuts } over = Over::Fails;
    };

    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Request {
        QUrl url;
        std::optional<QByteArray> post;  // a POST with this body; a GET without
        Headers headers;                 // besides the user agent and Accept-Encoding
        Limit limit;
        enum class Redirects { Follow, Refuse } redirects = Redirects::Follow;
        std::chrono::milliseconds idleTimeout{0};  // longest wait for more data; 0: none
        std::chrono::milliseconds timeout{0};      // longest whole transfer; 0: none
    };

    enum class Failure {
        None,
        NotWeb,        // not an http or https address, first or redirected to
        TooLarge,      // over a failing limit
        TimedOut,      // a deadline passed
        HostNotFound,  // the name did not resolve
        Unreachable,   // no connection, or it ended without an answer
        Untrusted,     // the server's certificate is not trusted
        NotSecured,    // TLS failed otherwise
        Other,
    };

    struct Response {
        Failure failure = Failure::None;
        int status = 0;  // of the last answer; 0 when none came
        QUrl url;        // the address answered, after redirects
        QByteArray body;
        Headers headers;  // of the last answer, as sent
        QString detail;   // the library's own words on a failure, for the log
        // A connection to the server was made: a failure after it is the server's doing (it hung
        // up, sent too little or no HTTP), not a server that is missing.
        bool connected = false;

        bool ok() const { return failure == Failure::None; }
        // The first header of this name, in any case; empty when there is none.
        QByteArray header(const QByteArray& name) const;
    };
    using Done = std::function<void(Response)>;

    explicit HttpClient(QByteArray userAgent);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // "Pivra/<version> (Linux)", the build's version.
    static QByteArray defaultUserAgent();

    static bool isWebAddress(const QUrl& url);
    // "localhost", 127.0.0.0/8 and ::1.
    static bool isLoopback(const QString& host);

    // Starts `request`; `done` is called once on `context`'s thread unless the returned transfer
    // (a child of `context`) is destroyed first. Also an address that is not web is answered
    // later, never from inside this call.
    HttpTransfer* start(Request request, QObject* context, Done done);

    struct Engine;
    struct Job;

  private:
    QByteArray m_userAgent;
    std::shared_ptr<Engine> m_engine;
    QList<QPointer<HttpTransfer>> m_started;
};

// One transfer as its caller holds it. Destroying it cancels the transfer: the worker lets go of
// its connection at its next turn and no answer comes. GUI thread (the context's).
class HttpTransfer : public QObject {
  public:
    ~HttpTransfer() override;

    // Cancels the transfer at once (no answer comes) and deletes this object later: safe also
    // from inside an answer.
    void cancel();

  private:
    friend class HttpClient;
    HttpTransfer(QObject* context, std::shared_ptr<HttpClient::Job> job,
                 std::weak_ptr<HttpClient::Engine> engine, HttpClient::Done done);
    void deliver(HttpClient::Response response);

    std::shared_ptr<HttpClient::Job> m_job;
    std::weak_ptr<HttpClient::Engine> m_engine;
    HttpClient::Done m_done;
};
