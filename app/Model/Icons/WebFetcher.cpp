#include "Model/Icons/WebFetcher.hpp"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

#include "Model/Icons/ContentDecoder.hpp"

namespace {

constexpr int kMostRedirects = 10;
// What the socket holds unread: it reads from the connection only as we take, on our thread.
constexpr qint64 kReadBuffer = 256 * 1024;
// A status line and headers longer than this are no answer.
constexpr qsizetype kMostHeadBytes = 64 * 1024;

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One transfer, across its redirects: each try is an HTTP/1.1 exchange on a socket of its own,
// read on this thread and only as its bytes are counted. A network thread that read on its own
// (as the network access manager's does) learnt of a read buffer only after the request had
// started, so an answer that came while this thread waited for the CPU piled up without a bound.
struct Transfer : std::enable_shared_from_this<Transfer> {
    QPointer<QObject> owner;  // parent of the sockets and timers, ended with the transfer
    QPointer<QSslSocket> socket;
    QPointer<QTimer> idle;  // the wait for more data
    QPointer<QObject> context;
    WebFetcher::Limit limit;
    WebFetcher::Done done;
    WebFetcher::Settings settings;
    QNetworkCookieJar cookies;  // this transfer's, for its redirects

    // The current try.
    QUrl url;
    QByteArray unread;  // arrived, not parsed yet
    enum class Stage { Head, Sized, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose } stage{};
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;  // names in lower case
    qint64 remaining = 0;                              // of a sized body or of the current chunk
    QByteArray body;
    std::unique_ptr<ContentDecoder> decoder;
    qint64 received = 0;  // the body as it came, packed
    int redirects = 0;
    bool ended = false;

    // Calls `done` once (while the context lives) and stops the current try.
    void end(std::optional<WebFetcher::Response> response) {
        if (ended)
            return;
        ended = true;
        drop();
        // Later: this may run inside a signal of one of its sockets.
        if (owner)
            owner->deleteLater();
        if (context)
            done(std::move(response));
    }

    void drop() {
        if (QSslSocket* gone = socket) {
            socket = nullptr;
            gone->disconnect();
            gone->abort();
            gone->deleteLater();
        }
    }

    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key == name)
                return value;
        return {};
    }

    WebFetcher::Response response() const { return {status, url, body}; }

    // Counts and unpacks a piece of the body; false once it went over its limit (counted as it
    // unpacks, and as it came) or does not unpack, having ended the transfer.
    bool take(const QByteArray& packed) {
        received += packed.size();
        if (!decoder->decode(packed, body, limit.bytes)) {
            end(std::nullopt);
            return false;
        }
        if (body.size() < limit.bytes && received < limit.bytes)
            return true;
        if (limit.over == WebFetcher::Limit::Over::Fails) {
            end(std::nullopt);
        } else {
            body.truncate(limit.bytes);
            end(response());
        }
        return false;
    }

    // The body is complete.
    void finish() {
        if (decoder && !decoder->decode(QByteArray(), body, limit.bytes))
            return end(std::nullopt);
        end(response());
    }

    // The status line and headers, once they are all in; false when the transfer ended or went
    // on to another try.
    bool readHead();
    // Parses what arrived; stops once the transfer ended or went on to another try.
    void parse();
    void restartIdle() {
        if (idle)
            idle->start();
    }
};

void send(const std::shared_ptr<Transfer>& transfer, const QUrl& url);

bool Transfer::readHead() {
    const qsizetype blank = unread.indexOf("\r\n\r\n");
    if (blank < 0) {
        if (unread.size() > kMostHeadBytes)
            end(std::nullopt);
        return false;
    }
    const QList<QByteArray> lines = unread.left(blank).split('\n');
    unread.remove(0, blank + 4);
    const QByteArray statusLine = lines.value(0).trimmed();
    bool ok = false;
    status = statusLine.startsWith("HTTP/1.") ? statusLine.mid(9, 3).toInt(&ok) : 0;
    if (!ok || status < 100 || status > 999) {
        end(std::nullopt);
        return false;
    }
    headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            headers.append(
                {lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
    }
    if (status < 200)  // an interim answer; the real one follows
        return true;
    for (const auto& [key, value] : headers)
        if (key == "set-cookie")
            cookies.setCookiesFromUrl(QNetworkCookie::parseCookies(value), url);

    const QUrl location = QUrl::fromEncoded(header("location"));
    if (isRedirect(status) && !header("location").isEmpty() && location.isValid()) {
        const QUrl target = url.resolved(location);
        if (++redirects > kMostRedirects || !WebFetcher::isWebAddress(target)) {
            end(std::nullopt);
            return false;
        }
        drop();
        send(shared_from_this(), target);
        return false;
    }
    decoder =
        std::make_unique<ContentDecoder>(ContentDecoder::encodingOf(header("content-encoding")));
    bool sized = false;
    const qint64 length = header("content-length").toLongLong(&sized);
    if (header("transfer-encoding").toLower().contains("chunked")) {
        stage = Stage::ChunkSize;
    } else if (status == 204 || status == 304) {
        stage = Stage::Sized;
        remaining = 0;
    } else if (sized && length >= 0) {
        // A body announced over a failing limit is not waited for.
        if (limit.over == WebFetcher::Limit::Over::Fails && length >= limit.bytes) {
            end(std::nullopt);
            return false;
        }
        stage = Stage::Sized;
        remaining = length;
    } else {
        stage = Stage::UntilClose;
    }
    return true;
}

void Transfer::parse() {
    while (!ended) {
        switch (stage) {
            case Stage::Head:
                if (!readHead())
                    return;
                if (status < 200)
                    continue;  // Head again, for the answer after the interim one
                break;
            case Stage::Sized: {
                const qint64 part = std::min<qint64>(remaining, unread.size());
                if (part > 0) {
                    remaining -= part;
                    if (!take(unread.left(part)))
                        return;
                    unread.remove(0, part);
                }
                if (remaining == 0)
                    return finish();
                return;
            }
            case Stage::UntilClose:
                if (!unread.isEmpty() && !take(std::exchange(unread, QByteArray())))
                    return;
                return;
            case Stage::ChunkSize: {
                const qsizetype eol = unread.indexOf("\r\n");
                if (eol < 0) {
                    if (unread.size() > 1024)
                        end(std::nullopt);
                    return;
                }
                QByteArray line = unread.left(eol);
                unread.remove(0, eol + 2);
                if (const qsizetype extension = line.indexOf(';'); extension >= 0)
                    line.truncate(extension);
                bool ok = false;
                remaining = line.trimmed().toLongLong(&ok, 16);
                if (!ok || remaining < 0)
                    return end(std::nullopt);
                stage = remaining == 0 ? Stage::Trailer : Stage::ChunkData;
                break;
            }
            case Stage::ChunkData: {
                const qint64 part = std::min<qint64>(remaining, unread.size());
                if (part == 0)
                    return;
                remaining -= part;
                if (!take(unread.left(part)))
                    return;
                unread.remove(0, part);
                if (remaining == 0)
                    stage = Stage::ChunkEnd;
                break;
            }
            case Stage::ChunkEnd:
                if (unread.size() < 2)
                    return;
                if (!unread.startsWith("\r\n"))
                    return end(std::nullopt);
                unread.remove(0, 2);
                stage = Stage::ChunkSize;
                break;
            case Stage::Trailer: {
                const qsizetype eol = unread.indexOf("\r\n");
                if (eol < 0) {
                    if (unread.size() > kMostHeadBytes)
                        end(std::nullopt);
                    return;
                }
                unread.remove(0, eol + 2);
                if (eol == 0)
                    return finish();
                break;
            }
        }
    }
}

// Asks for `url` as a try of its own. Redirects are followed here, each by a new try that is set up
// as the first was.
void send(const std::shared_ptr<Transfer>& transfer, const QUrl& url) {
    transfer->url = url;
    transfer->unread.clear();
    transfer->stage = Transfer::Stage::Head;
    transfer->status = 0;
    transfer->headers.clear();
    transfer->body.clear();
    transfer->decoder.reset();
    transfer->received = 0;

    QByteArray target =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: " +
                      url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() +
                      "\r\nUser-Agent: " + transfer->settings.userAgent +
                      "\r\nAccept: */*"
                      // Asked for by name, so that the body comes packed for us to count.
                      "\r\nAccept-Encoding: " +
                      ContentDecoder::acceptedEncodings() + "\r\nConnection: close\r\n";
    QStringList cookies;
    for (const QNetworkCookie& cookie : transfer->cookies.cookiesForUrl(url))
        cookies.append(QString::fromLatin1(cookie.toRawForm(QNetworkCookie::NameAndValueOnly)));
    if (!cookies.isEmpty())
        head += "Cookie: " + cookies.join(QStringLiteral("; ")).toLatin1() + "\r\n";
    head += "\r\n";

    auto* socket = new QSslSocket(transfer->owner);
    // The socket reads from the connection no more than this ahead of us, and only on our
    // thread: however long this thread waits, what it has not taken stays with the server.
    socket->setReadBufferSize(kReadBuffer);
    transfer->socket = socket;
    const auto current = [transfer, socket] { return transfer->socket == socket; };
    const auto ready = [transfer, socket, head, current] {
        if (!current())
            return;
        transfer->restartIdle();
        socket->write(head);
    };
    if (url.scheme() == QLatin1String("https")) {
        QObject::connect(socket, &QSslSocket::encrypted, socket, ready);
        socket->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(443)));
    } else {
        QObject::connect(socket, &QSslSocket::connected, socket, ready);
        socket->connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    }
    QObject::connect(socket, &QSslSocket::readyRead, socket, [transfer, socket, current] {
        // Taken a buffer at a time, so that the socket never holds more than its own.
        while (current() && socket->bytesAvailable() > 0) {
            transfer->restartIdle();
            transfer->unread += socket->read(kReadBuffer);
            transfer->parse();
        }
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, [transfer, socket, current] {
        if (!current())
            return;
        transfer->unread += socket->readAll();
        transfer->parse();
        if (transfer->ended || !current())
            return;
        // A body that runs until the connection ends is complete; any other is cut short.
        if (transfer->stage == Transfer::Stage::UntilClose)
            transfer->finish();
        else
            transfer->end(std::nullopt);
    });
    QObject::connect(socket, &QSslSocket::errorOccurred, socket,
                     [transfer, current](QAbstractSocket::SocketError error) {
                         // The end of a connection is heard as its disconnection.
                         if (current() && error != QAbstractSocket::RemoteHostClosedError)
                             transfer->end(std::nullopt);
                     });
}

}  // namespace

WebFetcher::WebFetcher(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)) {}

QByteArray WebFetcher::userAgentFor(const QString& version) {
    return "Pivra/" + (version.isEmpty() ? QByteArray("dev") : version.toUtf8()) + " (Linux)";
}

bool WebFetcher::isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void WebFetcher::get(const QUrl& url, Limit limit, QObject* context, Done done) {
    auto transfer = std::make_shared<Transfer>();
    transfer->context = context;
    transfer->limit = limit;
    transfer->done = std::move(done);
    transfer->settings = m_settings;
    if (!isWebAddress(url)) {
        // Answered later, as every other request is.
        QTimer::singleShot(0, this, [transfer] { transfer->end(std::nullopt); });
        return;
    }
    auto* owner = new QObject(this);
    transfer->owner = owner;
    auto* idle = new QTimer(owner);
    idle->setSingleShot(true);
    idle->setInterval(m_settings.requestTimeout);
    connect(idle, &QTimer::timeout, owner, [transfer] { transfer->end(std::nullopt); });
    transfer->idle = idle;
    idle->start();
    send(transfer, url);
    QTimer::singleShot(m_settings.resourceTimeout, owner,
                       [transfer] { transfer->end(std::nullopt); });
    if (context)
        connect(context, &QObject::destroyed, owner, [transfer] { transfer->end(std::nullopt); });
}
