#include "Model/Usage/ClaudeUsage.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <memory>

#include "Model/Usage/UsageDates.hpp"
#include "Platform/LogCategories.hpp"
#include "Platform/OffThread.hpp"

namespace {

// A usage answer is a few kilobytes; one far larger is not read on.
constexpr qint64 kMostBytes = 1024 * 1024;
// A remembered token this close to its expiry is read afresh first.
constexpr qint64 kExpiryMarginMs = 60000;

// A member that may be absent: absent and null are the same; `kind` says what it must be else.
struct Member {
    QJsonValue value;
    bool ok = true;  // false: present with another kind
    bool present() const { return !value.isUndefined() && !value.isNull(); }
};

Member member(const QJsonObject& object, const char* key, QJsonValue::Type kind) {
    const QJsonValue value = object.value(QLatin1String(key));
    Member m{value};
    m.ok = !m.present() || value.type() == kind;
    return m;
}

// "five_hour" or "seven_day": a window when it carries a utilization.
bool readWindow(const Member& window, const QString& label, UsageWindows& windows) {
    if (!window.ok)
        return false;
    if (!window.present())
        return true;
    const QJsonObject object = window.value.toObject();
    const Member utilization = member(object, "utilization", QJsonValue::Double);
    const Member resetsAt = member(object, "resets_at", QJsonValue::String);
    if (!utilization.ok || !resetsAt.ok)
        return false;
    if (utilization.present())
        windows << UsageWindow{label, utilization.value.toDouble(),
                               UsageDates::parseIso8601(resetsAt.value.toString())};
    return true;
}

// One element of "limits"; a weekly limit of one model with some use becomes a window.
bool readLimit(const QJsonValue& element, UsageWindows& windows) {
    if (!element.isObject())
        return false;
    const QJsonObject object = element.toObject();
    const Member kind = member(object, "kind", QJsonValue::String);
    const Member percent = member(object, "percent", QJsonValue::Double);
    const Member resetsAt = member(object, "resets_at", QJsonValue::String);
    const Member scope = member(object, "scope", QJsonValue::Object);
    if (!kind.ok || !kind.present() || !percent.ok || !resetsAt.ok || !scope.ok)
        return false;
    const Member model = member(scope.value.toObject(), "model", QJsonValue::Object);
    const Member name = member(model.value.toObject(), "display_name", QJsonValue::String);
    if (!model.ok || !name.ok)
        return false;
    if (kind.value.toString() != QLatin1String("weekly_scoped") || !percent.present() ||
        !(percent.value.toDouble() > 0))
        return true;
    const QString shown = name.present() ? name.value.toString() : QStringLiteral("model");
    windows << UsageWindow{QStringLiteral("Week") + UsageWindow::separator() + shown,
                           percent.value.toDouble(),
                           UsageDates::parseIso8601(resetsAt.value.toString())};
    return true;
}

AgentUsage answered(const HttpClient::Response& reply, const QDateTime& now) {
    if (reply.failure == HttpClient::Failure::TimedOut)
        return AgentUsage::failure(ClaudeUsage::tr("Anthropic didn't answer in time."));
    if (reply.failure == HttpClient::Failure::TooLarge)
        return AgentUsage::failure(
            ClaudeUsage::tr("Anthropic's answer has changed; usage can't be shown."));
    if (!reply.ok() || reply.status == 0)
        return AgentUsage::failure(ClaudeUsage::tr("Couldn't reach Anthropic."));
    switch (reply.status) {
        case 200: {
            const auto windows = ClaudeUsage::decode(reply.body);
            if (!windows)
                return AgentUsage::failure(
                    ClaudeUsage::tr("Anthropic's answer has changed; usage can't be shown."));
            AgentUsage usage;
            usage.windows = *windows;
            usage.asOf = now;
            return usage;
        }
        case 401: {
            AgentUsage usage = AgentUsage::failure(ClaudeLogin::expiredMessage());
            usage.unauthorized = true;
            return usage;
        }
        case 429: {
            AgentUsage usage;
            usage.throttled = true;
            bool ok = false;
            const double seconds =
                QString::fromLatin1(reply.header("Retry-After")).trimmed().toDouble(&ok);
            if (ok && std::isfinite(seconds))
                usage.retryAfter = seconds;
            return usage;
        }
        default:
            qCInfo(lcModel) << "usage endpoint answered with status" << reply.status;
            return AgentUsage::failure(ClaudeUsage::tr("Anthropic didn't return usage."));
    }
}

}  // namespace

ClaudeUsage::ClaudeUsage(QUrl base, ReadLogin readLogin, Now now, QObject* parent)
    : QObject(parent),
      m_base(std::move(base)),
      m_readLogin(std::move(readLogin)),
      m_now(std::move(now)),
      m_client(HttpClient::defaultUserAgent()) {
    m_base.setPath(QStringLiteral("/api/oauth/usage"));
    m_base.setQuery(QString());
    m_base.setFragment(QString());
}

QUrl ClaudeUsage::standardBase() {
    if (qEnvironmentVariableIsSet("PIVRA_CLAUDE_USAGE_BASE")) {
        if (auto base = acceptedBase(qEnvironmentVariable("PIVRA_CLAUDE_USAGE_BASE")))
            return *base;
        qCWarning(lcModel) << "PIVRA_CLAUDE_USAGE_BASE is neither https nor http on 127.0.0.1";
    }
    return QUrl(QStringLiteral("https://api.anthropic.com"));
}

std::optional<QUrl> ClaudeUsage::acceptedBase(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    if (url.scheme() == QLatin1String("https") ||
        (url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1")))
        return url;
    return std::nullopt;
}

void ClaudeUsage::fetch(std::optional<ClaudeToken> cached, std::function<void(ClaudeFetch)> done) {
    const bool fresh =
        cached && ClaudeLogin::isSendable(cached->value) &&
        (!cached->expiresAt || m_now().msecsTo(*cached->expiresAt) > kExpiryMarginMs);
    if (!fresh) {
        readAndFetch(std::move(done));
        return;
    }
    request(*cached, [this, token = *cached, done = std::move(done)](AgentUsage usage) mutable {
        if (usage.unauthorized)
            readAndFetch(std::move(done));
        else
            done({std::move(usage), std::move(token)});
    });
}

void ClaudeUsage::readAndFetch(std::function<void(ClaudeFetch)> done) {
    runOffThread(
        this, [read = m_readLogin, at = m_now()] { return read(at); },
        [this, done = std::move(done)](const ClaudeLoginRead& read) mutable {
            if (const auto* problem = std::get_if<ClaudeLoginProblem>(&read)) {
                AgentUsage usage = AgentUsage::failure(problem->message);
                usage.denied = problem->denied;
                done({std::move(usage), std::nullopt});
                return;
            }
            const ClaudeToken token = std::get<ClaudeToken>(read);
            request(token, [token, done = std::move(done)](AgentUsage usage) {
                const bool rejected = usage.unauthorized;
                done({std::move(usage),
                      rejected ? std::nullopt : std::optional<ClaudeToken>(token)});
            });
        });
}

void ClaudeUsage::request(const ClaudeToken& token, std::function<void(AgentUsage)> done) {
    if (!ClaudeLogin::isSendable(token.value)) {
        QMetaObject::invokeMethod(
            this, [done] { done(AgentUsage::failure(ClaudeLogin::unsendableMessage())); },
            Qt::QueuedConnection);
        return;
    }
    HttpClient::Request request;
    request.url = m_base;
    request.headers = {{"Authorization", "Bearer " + token.value.toUtf8()},
                       {"anthropic-beta", "oauth-2025-04-20"}};
    request.redirects = HttpClient::Request::Redirects::Refuse;
    // An answer over a megabyte is no answer.
    request.limit = {kMostBytes + 1, HttpClient::Limit::Over::Fails};
    // The whole request ends by its deadline, however the server trickles its answer.
    request.timeout = m_deadline;
    m_client.start(std::move(request), this,
                   [this, done = std::move(done)](const HttpClient::Response& reply) {
                       done(answered(reply, m_now()));
                   });
}

std::optional<UsageWindows> ClaudeUsage::decode(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject answer = document.object();
    UsageWindows windows;
    if (!readWindow(member(answer, "five_hour", QJsonValue::Object), QStringLiteral("Session"),
                    windows) ||
        !readWindow(member(answer, "seven_day", QJsonValue::Object), QStringLiteral("Week"),
                    windows))
        return std::nullopt;
    const Member limits = member(answer, "limits", QJsonValue::Array);
    if (!limits.ok)
        return std::nullopt;
    for (const QJsonValue& element : limits.value.toArray())
        if (!readLimit(element, windows))
            return std::nullopt;
    return windows;
}
