#include "Model/Icons/WebFetcher.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "Model/Icons/ContentDecoder.hpp"

namespace {

constexpr int kMostRedirects = 10;
constexpr qint64 kReadBuffer = 256 * 1024;

// One transfer, across its redirects: the reply of its current try, its body so far and whether
// `done` has run.
struct Transfer {
    QPointer<QNetworkAccessManager> network;  // this transfer's own, ended with it
    QPointer<QNetworkReply> reply;
    QPointer<QObject> context;
    WebFetcher::Limit limit;
    WebFetcher::Done done;
    WebFetcher::Settings settings;
    QByteArray body;
    std::unique_ptr<ContentDecoder> decoder;  // of the current try's answer, once its head is in
    qint64 received = 0;                      // the current try's body as it came, packed
    int redirects = 0;
    bool ended = false;

    // Calls `done` once (while the context lives) and stops the reply.
    void end(std::optional<WebFetcher::Response> response) {
        if (ended)
            return;
        ended = true;
        drop();
        // Later: this may run inside a signal of the reply, and the manager waits for its thread.
        if (network)
            network->deleteLater();
        if (context)
            done(std::move(response));
    }

    // Stops the current try's reply.
    void drop() {
        if (QNetworkReply* gone = reply) {
            reply = nullptr;
            // Aborted first: the reply stops its network thread through signals of its own, so
            // with them disconnected the transfer would run on to its end, however long.
            gone->abort();
            gone->disconnect();
            gone->deleteLater();
        }
    }

    std::optional<WebFetcher::Response> response() const {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return std::nullopt;
        return WebFetcher::Response{status.toInt(), reply->url(), body};
    }

    // Takes what arrived, unpacked; false once the body went over its limit (counted as it
    // unpacks, and as it came), or does not unpack.
    bool take() {
        const QByteArray packed = reply->readAll();
        received += packed.size();
        if (!decoder)
            decoder = std::make_unique<ContentDecoder>(
                ContentDecoder::encodingOf(reply->rawHeader("Content-Encoding")));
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
};

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Asks for `url` on the transfer's manager, as a try of its own. Redirects are followed here, each
// by a new try that is set up as the first was: the network thread learns of a read buffer only
// from a reply of its own, so one that followed a redirect on its own read the next address
// without a bound (a gigabyte, once in a while, before the abort got through).
void send(const std::shared_ptr<Transfer>& transfer, const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", transfer->settings.userAgent);
    // Asked for by name, so that the network layer leaves the body packed for us to count.
    request.setRawHeader("Accept-Encoding", ContentDecoder::acceptedEncodings());
    request.setTransferTimeout(static_cast<int>(transfer->settings.requestTimeout.count()));
    QNetworkReply* reply = transfer->network->get(request);
    // The network thread holds no more than this unread, whatever the server sends meanwhile.
    reply->setReadBufferSize(kReadBuffer);
    transfer->reply = reply;

    // A try that was dropped (its abort emits its end) is no longer heard.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer, reply] {
        if (transfer->reply != reply)
            return;
        QNetworkReply* current = reply;
        const int status = current->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = current->header(QNetworkRequest::LocationHeader).toUrl();
        if (isRedirect(status) && location.isValid()) {
            const QUrl target = current->url().resolved(location);
            if (++transfer->redirects > kMostRedirects || !WebFetcher::isWebAddress(target))
                return transfer->end(std::nullopt);
            transfer->drop();
            transfer->body.clear();
            transfer->decoder.reset();
            transfer->received = 0;
            return send(transfer, target);
        }
        // A body announced over a failing limit is not waited for.
        const QVariant length = current->header(QNetworkRequest::ContentLengthHeader);
        if (transfer->limit.over == WebFetcher::Limit::Over::Fails && length.isValid() &&
            length.toLongLong() >= transfer->limit.bytes)
            transfer->end(std::nullopt);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [transfer, reply] {
        if (transfer->reply == reply)
            transfer->take();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [transfer, reply] {
        if (transfer->reply == reply && transfer->take())
            transfer->end(transfer->response());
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
    // A manager, and so a network thread and connections, for each transfer. With one shared by
    // all, a request sent right after another to the same host was aborted over its limit could
    // have its body pile up in the network thread without end (a gigabyte within seconds on a busy
    // machine) while none of it reached us to count.
    auto* network = new QNetworkAccessManager(this);
    network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    transfer->network = network;
    send(transfer, url);
    QTimer::singleShot(m_settings.resourceTimeout, network,
                       [transfer] { transfer->end(std::nullopt); });
    if (context)
        connect(context, &QObject::destroyed, network, [transfer] { transfer->end(std::nullopt); });
}
