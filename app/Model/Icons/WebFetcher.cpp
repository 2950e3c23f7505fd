#include "Model/Icons/WebFetcher.hpp"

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
    : QObject(parent), m_settings(std::move(settings)), m_network(this) {
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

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
    QNetworkReply* reply = m_network.get(request);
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
