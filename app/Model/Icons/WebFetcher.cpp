/*
 * Passes each get to the HTTP client as one request that carries the caller's body limit and the
 * settings' idle and whole-transfer timeouts; the client runs the transfer and calls `done`.
 */
#include "Model/Icons/WebFetcher.hpp"

#include <utility>

// `m_client` reads `m_settings.userAgent`, not the moved-from parameter; this works only because
// `m_settings` is declared before `m_client`.
WebFetcher::WebFetcher(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_client(m_settings.userAgent) {}

QByteArray WebFetcher::userAgentFor(const QString& version) {
    return "Pivra/" + (version.isEmpty() ? QByteArray("dev") : version.toUtf8()) + " (Linux)";
}

void WebFetcher::get(const QUrl& url, Limit limit, QObject* context, Done done) {
    HttpClient::Request request;
    request.url = url;
    request.limit = limit;
    request.idleTimeout = m_settings.requestTimeout;
    request.timeout = m_settings.resourceTimeout;
    m_client.start(std::move(request), context, std::move(done));
}
