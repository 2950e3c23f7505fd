// Claude Code's usage from a real HTTPS server on 127.0.0.1 (a certificate made for the test and
// trusted by it): the request, the answers 200, 429 and 401 and the second try after a 401, other
// answers and no answer, and the strict reading of the answer's body.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSslConfiguration>

#include "LinkTestSupport.hpp"
#include "Model/Usage/ClaudeUsage.hpp"
#include "ScriptedHttpServer.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;

namespace {

const QByteArray kAnswer = R"({
  "five_hour": {"utilization": 42.5, "resets_at": "2025-09-10T17:00:00.123456+00:00"},
  "seven_day": {"utilization": 7, "resets_at": null, "extra": [1, 2]},
  "seven_day_opus": null,
  "limits": [
    {"kind": "weekly_scoped", "percent": 12, "resets_at": "2025-09-14T09:00:00Z",
     "scope": {"model": {"display_name": "Opus"}}},
    {"kind": "daily", "percent": 50}
  ]
})";

QDateTime utc(int d, int h, int ms = 0) {
    return QDateTime(QDate(2025, 9, d), QTime(h, 0, 0, ms), Qt::UTC);
}

ClaudeToken token(const QString& value, std::optional<qint64> expiresInSeconds = std::nullopt) {
    ClaudeToken token{value, std::nullopt};
    if (expiresInSeconds)
        token.expiresAt = QDateTime::currentDateTimeUtc().addSecs(*expiresInSeconds);
    return token;
}

class ClaudeUsageTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        m_savedSsl = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = m_savedSsl;
        trusting.addCaCertificate(server.certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(m_savedSsl); }

    ClaudeFetch fetch(std::optional<ClaudeToken> cached, QUrl base = {}) {
        ClaudeUsage client(
            base.isEmpty() ? server.base() : base,
            [this](const QDateTime&) {
                ++logins;
                return login;
            },
            [] { return QDateTime::currentDateTimeUtc(); });
        std::optional<ClaudeFetch> fetched;
        client.fetch(std::move(cached), [&](ClaudeFetch f) { fetched = std::move(f); });
        EXPECT_TRUE(waitUntil([&] { return fetched.has_value(); }, 60s));
        return fetched.value_or(ClaudeFetch{});
    }
    QByteArray bearer(int request) const {
        return server.requests().value(request).headers.value("authorization");
    }

    ScriptedHttpServer server{ScriptedHttpServer::Transport::Tls};
    ClaudeLoginRead login = token("fresh");
    int logins = 0;

  private:
    QSslConfiguration m_savedSsl;
};

TEST_F(ClaudeUsageTest, AnAnswerBecomesTheWindowsInOrderFromOneBearerRequest) {
    server.enqueue({200, kAnswer, {}});
    const ClaudeFetch fetched = fetch(std::nullopt);
    EXPECT_EQ(fetched.usage.windows,
              (UsageWindows{{"Session", 42.5, utc(10, 17, 123)},
                            {"Week", 7, std::nullopt},
                            {QStringLiteral("Week \u00B7 Opus"), 12, utc(14, 9)}}));
    EXPECT_TRUE(fetched.usage.asOf);
    EXPECT_FALSE(fetched.usage.problem);
    EXPECT_EQ(fetched.token, token("fresh"));
    EXPECT_EQ(logins, 1);
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/oauth/usage");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer fresh");
    EXPECT_EQ(request.headers.value("anthropic-beta"), "oauth-2025-04-20");
}

TEST_F(ClaudeUsageTest, AWaitCarriesRetryAfterWhenItIsANumber) {
    const struct {
        QList<std::pair<QByteArray, QByteArray>> headers;
        std::optional<double> retryAfter;
    } rows[] = {
        {{{"Retry-After", "120"}}, 120},
        {{{"Retry-After", "Wed, 10 Sep 2025 12:00:00 GMT"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& row : rows) {
        server.enqueue({429, "{}", row.headers});
        const ClaudeFetch fetched = fetch(token("kept"));
        EXPECT_TRUE(fetched.usage.throttled);
        EXPECT_EQ(fetched.usage.retryAfter, row.retryAfter);
        EXPECT_FALSE(fetched.usage.problem);
        EXPECT_EQ(fetched.token, token("kept"));
    }
    EXPECT_EQ(logins, 0);
}

TEST_F(ClaudeUsageTest, ARejectedTokenIsReadAgainOnceAndTriedOnceMore) {
    server.enqueue({401, "{}", {}});
    server.enqueue({200, kAnswer, {}});
    const ClaudeFetch renewed = fetch(token("stale"));
    EXPECT_EQ(renewed.usage.windows.size(), 3);
    EXPECT_EQ(renewed.token, token("fresh"));
    EXPECT_EQ(bearer(0), "Bearer stale");
    EXPECT_EQ(bearer(1), "Bearer fresh");

    // Rejected twice: the expired-login message after exactly two requests, and no token.
    server.enqueue({401, "{}", {}});
    server.enqueue({401, "{}", {}});
    const ClaudeFetch rejected = fetch(token("stale"));
    EXPECT_TRUE(rejected.usage.unauthorized);
    EXPECT_EQ(rejected.usage.problem, "Claude Code's login expired. Using Claude Code renews it.");
    EXPECT_TRUE(rejected.usage.windows.isEmpty());
    EXPECT_EQ(rejected.token, std::nullopt);
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(logins, 2);
}

TEST_F(ClaudeUsageTest, TheStoredLoginIsReadOnlyWhenTheRememberedTokenWillNotDo) {
    const struct {
        const char* name;
        std::optional<ClaudeToken> cached;
        int logins;
        QByteArray bearer;
    } rows[] = {
        {"no expiry: used until rejected", token("kept"), 0, "Bearer kept"},
        {"an hour left", token("kept", 3600), 0, "Bearer kept"},
        {"thirty seconds left", token("kept", 30), 1, "Bearer fresh"},
        {"nothing remembered", std::nullopt, 1, "Bearer fresh"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logins = 0;
        server.enqueue({200, kAnswer, {}});
        fetch(row.cached);
        EXPECT_EQ(logins, row.logins);
        EXPECT_EQ(bearer(int(server.requests().size()) - 1), row.bearer);
    }
}

TEST_F(ClaudeUsageTest, ALoginProblemSendsNothing) {
    login = ClaudeLoginProblem{"Pivra may not read Claude Code's login.", true};
    const ClaudeFetch fetched = fetch(std::nullopt);
    EXPECT_EQ(fetched.usage.problem, "Pivra may not read Claude Code's login.");
    EXPECT_TRUE(fetched.usage.denied);
    EXPECT_EQ(fetched.token, std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ClaudeUsageTest, OtherAnswersAndNoAnswerBecomeMessages) {
    // A redirect is not followed: the token would go to another origin.
    ScriptedHttpServer elsewhere(ScriptedHttpServer::Transport::Tls);
    const struct {
        const char* name;
        ScriptedHttpServer::Response response;
        const char* problem;
    } rows[] = {
        {"a body that is no usage answer",
         {200, R"({"five_hour": {"utilization": "high"}})", {}},
         "Anthropic's answer has changed; usage can't be shown."},
        {"an answer without windows", {200, "{}", {}}, nullptr},
        {"a server error", {503, "{}", {}}, "Anthropic didn't return usage."},
        {"a redirect",
         {302, "", {{"Location", elsewhere.base().toString().toUtf8() + "/api/oauth/usage"}}},
         "Anthropic didn't return usage."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.enqueue(row.response);
        const ClaudeFetch fetched = fetch(token("kept"));
        EXPECT_EQ(fetched.usage.problem,
                  row.problem ? std::optional<QString>(row.problem) : std::nullopt);
        EXPECT_TRUE(fetched.usage.windows.isEmpty());
        EXPECT_FALSE(fetched.usage.unauthorized || fetched.usage.throttled);
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    // A port that nothing listens on any more.
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    QUrl closed = server.base();
    closed.setPort(gone.serverPort());
    gone.close();
    EXPECT_EQ(fetch(token("kept"), closed).usage.problem, "Couldn't reach Anthropic.");
}

TEST_F(ClaudeUsageTest, TheTokenAppearsInNoLogLine) {
    static QStringList lines;
    lines.clear();
    QLoggingCategory::setFilterRules("*.debug=true");
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines << message; });
    login = token("secret-token-value");
    server.enqueue({401, "{}", {}});
    server.enqueue({503, "{}", {}});
    fetch(token("another-secret"));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
    }
}

TEST(ClaudeUsageDecodeTest, TheAnswerIsReadStrictly) {
    const struct {
        const char* name;
        QByteArray body;
        std::optional<QStringList> labels;  // none: unreadable
    } rows[] = {
        {"empty object", "{}", QStringList{}},
        {"nulls are absent", R"({"five_hour":null,"seven_day":null,"limits":null})", QStringList{}},
        {"a window without utilization gives none",
         R"({"five_hour":{"resets_at":"2025-09-10T17:00:00Z"},"seven_day":{"utilization":0}})",
         QStringList{"Week"}},
        {"scoped limits need some use",
         R"({"limits":[{"kind":"weekly_scoped","percent":0},{"kind":"weekly_scoped"},)"
         R"({"kind":"weekly_scoped","percent":3}]})",
         QStringList{QStringLiteral("Week \u00B7 model")}},
        {"a scope without a model's name",
         R"({"limits":[{"kind":"weekly_scoped","percent":3,"scope":{"model":{}}}]})",
         QStringList{QStringLiteral("Week \u00B7 model")}},
        {"unknown members are ignored", R"({"new":{"x":1},"five_hour":{"utilization":1,"y":2}})",
         QStringList{"Session"}},
        {"a limit without kind", R"({"limits":[{"percent":3}]})", std::nullopt},
        {"a kind of null", R"({"limits":[{"kind":null,"percent":3}]})", std::nullopt},
        {"a utilization as text", R"({"five_hour":{"utilization":"3"}})", std::nullopt},
        {"a reset time as a number", R"({"five_hour":{"utilization":3,"resets_at":5}})",
         std::nullopt},
        {"limits as an object", R"({"limits":{}})", std::nullopt},
        {"a limit as a number", R"({"limits":[1]})", std::nullopt},
        {"a scope as text", R"({"limits":[{"kind":"daily","scope":"x"}]})", std::nullopt},
        {"a name as a number",
         R"({"limits":[{"kind":"daily","scope":{"model":{"display_name":1}}}]})", std::nullopt},
        {"an array", "[]", std::nullopt},
        {"not JSON", "<html>", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto windows = ClaudeUsage::decode(row.body);
        ASSERT_EQ(windows.has_value(), row.labels.has_value());
        if (!windows)
            continue;
        QStringList labels;
        for (const UsageWindow& window : *windows)
            labels << window.label;
        EXPECT_EQ(labels, *row.labels);
    }
    // An unreadable reset time leaves the window without one.
    const auto odd = ClaudeUsage::decode(R"({"five_hour":{"utilization":1,"resets_at":"soon"}})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->value(0).resetsAt, std::nullopt);
}

TEST(ClaudeUsageBaseTest, OnlyHttpsOrHttpOnTheLoopbackAddressIsAccepted) {
    EXPECT_TRUE(ClaudeUsage::acceptedBase("https://example.test:8443"));
    EXPECT_TRUE(ClaudeUsage::acceptedBase("http://127.0.0.1:4000"));
    EXPECT_FALSE(ClaudeUsage::acceptedBase("http://example.test"));
    EXPECT_FALSE(ClaudeUsage::acceptedBase("http://localhost:4000"));
    EXPECT_FALSE(ClaudeUsage::acceptedBase("https://user:pw@example.test"));
    EXPECT_FALSE(ClaudeUsage::acceptedBase("file:///etc/passwd"));
    EXPECT_FALSE(ClaudeUsage::acceptedBase("not a url"));
    EXPECT_EQ(ClaudeUsage::standardBase().toString(), "https://api.anthropic.com");
}

}  // namespace

TEST_F(ClaudeUsageTest, ATokenWithControlCharactersIsRefusedWithAMessageAndNeverSent) {
    const QString tokens[] = {QStringLiteral("TOK\r\nX-Injected: yes"),
                              QStringLiteral("TOK\nX-Injected: yes"),
                              QStringLiteral("TOK\rX"),
                              QStringLiteral("TO\tK"),
                              QStringLiteral("TO\x01K"),
                              QStringLiteral("TO\x7fK"),
                              QStringLiteral("TO K"),
                              QStringLiteral("T\u00f6K")};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& value : tokens) {
        SCOPED_TRACE(value.toStdString());
        QJsonObject oauth{{"accessToken", value}};
        login = ClaudeLogin::fromRecord(
            QJsonDocument(QJsonObject{{"claudeAiOauth", oauth}}).toJson(), now);
        const ClaudeFetch read = fetch(std::nullopt);
        EXPECT_EQ(read.usage.problem, ClaudeLogin::unsendableMessage());
        EXPECT_FALSE(read.token);
        // Nor is one remembered from before.
        const ClaudeFetch cached = fetch(token(value));
        EXPECT_TRUE(cached.usage.windows.isEmpty());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}
