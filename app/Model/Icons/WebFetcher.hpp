// The download layer of the web logo search: each transfer speaks HTTP/1.1 itself, a connection
// for each try, with the app's User-Agent ("Pivra/<version> (Linux)"), no disk cache and cookies in
// memory for that transfer and its redirects only, a 12-second limit on waiting for more data and
// a 20-second limit on a whole transfer. Only http and https addresses are fetched, checked before
// sending and after every redirect (a page could otherwise name file:, qrc: or data: addresses as
// its icons); the fetcher follows redirects itself (at most 10), each as a try with the bounds of
// the first. Bodies are read from the socket on the calling thread only as they are counted, as
// they unpack (gzip and deflate, ContentDecoder) and as they came, and never held beyond their
// limit: an image or JSON answer over it is no answer, a page is cut at it. What the server sends
// beyond that waits in the connection's buffers however long this thread waits for the CPU (the
// network access manager's own thread read on before it learnt of any bound).
//
// GUI thread: calls and answers. A request ends by calling `done` exactly once, unless its
// `context` is destroyed first, which aborts it and drops the answer.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class WebFetcher : public QObject {
    Q_OBJECT
  public:
    struct Settings {
        QByteArray userAgent = userAgentFor(QString());
        std::chrono::milliseconds requestTimeout{12000};   // longest wait for more data
        std::chrono::milliseconds resourceTimeout{20000};  // longest whole transfer
    };

    // What a body may hold: `bytes` or more is either no answer or the first `bytes` only.
    struct Limit {
        qint64 bytes = 0;
        enum class Over { Fails, Cuts } over = Over::Fails;
    };
    static constexpr Limit kImageLimit{2'000'000, Limit::Over::Fails};
    static constexpr Limit kPageLimit{524'288, Limit::Over::Cuts};
    static constexpr Limit kJsonLimit{4'000'000, Limit::Over::Fails};

    struct Response {
        int status = 0;
        QUrl url;  // the address answered, after redirects
        QByteArray body;
    };
    // None when the transfer failed, timed out, was refused or went over a failing limit.
    using Done = std::function<void(std::optional<Response>)>;

    explicit WebFetcher(Settings settings, QObject* parent = nullptr);

    // "Pivra/<version> (Linux)", "dev" standing in for an empty version.
    static QByteArray userAgentFor(const QString& version);
    static bool isWebAddress(const QUrl& url);

    // `context` (required) bounds the request.
    void get(const QUrl& url, Limit limit, QObject* context, Done done);

  private:
    Settings m_settings;
};
