#include "Model/Icons/WebFetcher.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

constexpr int kMostRedirects = 10;
constexpr qint64 kReadBuffer = 256 * 1024;

// One transfer: its body so far and whether `done` has run.
struct Transfer {
    QPointer<QNetworkAccessManager> network;  // this transfer's own, ended with it
    QPointer<QNetworkReply> reply;
    QPointer<QObject> context;
    WebFetcher::Limit limit;
    WebFetcher::Done done;
    QByteArray body;
    bool ended = false;

    // Calls `done` once (while the context lives) and stops the reply.
    void end(std::optional<WebFetcher::Response> response) {
        if (ended)
            return;
        ended = true;
        if (reply) {
            // Aborted first: the reply stops its network thread through signals of its own, so
            // with them disconnected the transfer would run on to its end, however long.
            reply->abort();
            reply->disconnect();
            reply->deleteLater();
        }
        // Later: this may run inside a signal of the reply, and the manager waits for its thread.
        if (network)
            network->deleteLater();
        if (context)
            done(std::move(response));
    }

    std::optional<WebFetcher::Response> response() const {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return std::nullopt;
        return WebFetcher::Response{status.toInt(), reply->url(), body};
    }

    // Takes what arrived; false once the body went over its limit.
    bool take() {
        body += reply->readAll();
        if (body.size() < limit.bytes)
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
    if (!isWebAddress(url)) {
        // Answered later, as every other request is.
        QTimer::singleShot(0, this, [transfer] { transfer->end(std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", m_settings.userAgent);
    request.setTransferTimeout(static_cast<int>(m_settings.requestTimeout.count()));
    request.setMaximumRedirectsAllowed(kMostRedirects);
    // A manager, and so a network thread and connections, for each transfer. With one shared by
    // all, a request sent right after another to the same host was aborted over its limit could
    // have its body pile up in the network thread without end (a gigabyte within seconds on a busy
    // machine) while none of it reached us to count.
    auto* network = new QNetworkAccessManager(this);
    network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    transfer->network = network;
    QNetworkReply* reply = network->get(request);
    // The network thread holds no more than this unread, whatever the server sends meanwhile.
    reply->setReadBufferSize(kReadBuffer);
    transfer->reply = reply;

    connect(reply, &QNetworkReply::redirected, reply, [transfer](const QUrl& target) {
        if (isWebAddress(target))
            emit transfer->reply->redirectAllowed();
        else
            transfer->end(std::nullopt);
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer] {
        // A body announced over a failing limit is not waited for.
        const QVariant length = transfer->reply->header(QNetworkRequest::ContentLengthHeader);
        if (transfer->limit.over == Limit::Over::Fails && length.isValid() &&
            length.toLongLong() >= transfer->limit.bytes)
            transfer->end(std::nullopt);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [transfer] { transfer->take(); });
    connect(reply, &QNetworkReply::finished, reply, [transfer] {
        if (transfer->take())
            transfer->end(transfer->response());
    });
    QTimer::singleShot(m_settings.resourceTimeout, reply,
                       [transfer] { transfer->end(std::nullopt); });
    if (context)
        connect(context, &QObject::destroyed, reply, [transfer] { transfer->end(std::nullopt); });
}
