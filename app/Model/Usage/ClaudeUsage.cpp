#include "Model/Usage/ClaudeUsage.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cmath>
#include <memory>

#include "Model/Usage/UsageDates.hpp"
#include "Platform/LogCategories.hpp"
#include "Platform/OffThread.hpp"

namespace {

// A usage answer is a few kilobytes; one far larger is not read on.
constexpr qint64 kMostBytes = 1024 * 1024;
const char* const kTooLarge = "pivraTooLarge";
constexpr qint64 kReadBuffer = 256 * 1024;
const char* const kTimedOut = "pivraTimedOut";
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

AgentUsage answered(QNetworkReply& reply, const QByteArray& body, const QDateTime& now) {
    if (reply.property(kTimedOut).toBool())
        return AgentUsage::failure(ClaudeUsage::tr("Anthropic didn't answer in time."));
    if (reply.property(kTooLarge).toBool())
        return AgentUsage::failure(
            ClaudeUsage::tr("Anthropic's answer has changed; usage can't be shown."));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return AgentUsage::failure(ClaudeUsage::tr("Couldn't reach Anthropic."));
    switch (status.toInt()) {
        case 200: {
            const auto windows = ClaudeUsage::decode(body);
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
                QString::fromLatin1(reply.rawHeader("Retry-After")).trimmed().toDouble(&ok);
            if (ok && std::isfinite(seconds))
                usage.retryAfter = seconds;
            return usage;
        }
        default:
            qCInfo(lcModel) << "usage endpoint answered with status" << status.toInt();
            return AgentUsage::failure(ClaudeUsage::tr("Anthropic didn't return usage."));
    }
}

}  // namespace

ClaudeUsage::ClaudeUsage(QUrl base, ReadLogin readLogin, Now now, QObject* parent)
    : QObject(parent),
      m_base(std::move(base)),
      m_readLogin(std::move(readLogin)),
      m_now(std::move(now)),
      m_network(new QNetworkAccessManager(this)) {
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
    QNetworkRequest request(m_base);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Authorization", "Bearer " + token.value.toUtf8());
    request.setRawHeader("anthropic-beta", "oauth-2025-04-20");
    QNetworkReply* reply = m_network->get(request);
    // The whole request ends by its deadline, however the server trickles its answer.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
    deadline->start(m_deadline);
    // Taken as it comes, with little held unread, so an endless answer stops at its limit.
    reply->setReadBufferSize(kReadBuffer);
    auto body = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        *body += reply->readAll();
        if (body->size() > kMostBytes) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, done = std::move(done)] {
        reply->deleteLater();
        *body += reply->readAll();
        done(answered(*reply, *body, m_now()));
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
