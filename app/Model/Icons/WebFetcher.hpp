// The download layer of the web logo search, on the app's HTTP client: the app's User-Agent
// ("Pivra/<version> (Linux)"), no disk cache, cookies in memory for one transfer and its redirects
// only, a 12-second limit on waiting for more data and a 20-second limit on a whole transfer. Only
// http and https addresses are fetched, the first and every redirect (at most 10): a page could
// otherwise name file:, qrc: or data: addresses as its icons. Bodies are counted as they unpack
// and as they came and never held beyond their limit: an image or JSON answer over it is no
// answer, a page is cut at it.
//
// GUI thread: calls and answers. A request ends by calling `done` exactly once, unless its
// `context` is destroyed first, which aborts it and drops the answer.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>

#include "Platform/HttpClient.hpp"

class WebFetcher : public QObject {
    Q_OBJECT
  public:
    struct Settings {
        QByteArray userAgent = userAgentFor(QString());
        std::chrono::milliseconds requestTimeout{12000};   // longest wait for more data
        std::chrono::milliseconds resourceTimeout{20000};  // longest whole transfer
    };

    using Limit = HttpClient::Limit;
    static constexpr Limit kImageLimit{2'000'000, Limit::Over::Fails};
    static constexpr Limit kPageLimit{524'288, Limit::Over::Cuts};
    static constexpr Limit kJsonLimit{4'000'000, Limit::Over::Fails};

    using Response = HttpClient::Response;
    // A response that is not `ok()` failed: it timed out, was refused, went over a failing limit,
    // or the site's certificate was not trusted (`Failure::Untrusted`).
    using Done = std::function<void(Response)>;

    explicit WebFetcher(Settings settings, QObject* parent = nullptr);

    // "Pivra/<version> (Linux)", "dev" standing in for an empty version.
    static QByteArray userAgentFor(const QString& version);
    static bool isWebAddress(const QUrl& url) { return HttpClient::isWebAddress(url); }

    // `context` (required) bounds the request.
    void get(const QUrl& url, Limit limit, QObject* context, Done done);

  private:
    Settings m_settings;
    HttpClient m_client;
};
