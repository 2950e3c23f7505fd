// The real app on a private X server with a Codex log and a Claude Code login in its home folder:
// the usage block shows Codex's windows and offers Claude's; switching reading on in the popover
// fetches Claude's figures from a test server on 127.0.0.1 with the login's token, and Refresh
// pressed twice by keyboard keeps its focus and the consent. In the C locale the times read as
// English plurals, and a vendor endpoint whose authority SSL_CERT_FILE names is trusted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include "ScriptedHttpServer.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

class UsageUi : public UiTest {
  protected:
    // A Codex log in `home` whose session window resets in about two hours.
    bool writeCodexLog(const QString& home) {
        const qint64 resets = QDateTime::currentSecsSinceEpoch() + 2 * 3600;
        return writeFile(
            home + "/.codex/sessions/2025/09/10/rollout.jsonl",
            R"({"timestamp":"2025-09-10T11:00:00.000Z","type":"event_msg","payload":{"type":"token_count",)"
            R"("rate_limits":{"primary":{"used_percent":42.0,"window_minutes":300,"resets_at":)" +
                QByteArray::number(resets) +
                R"(},"secondary":{"used_percent":9.0,"window_minutes":10080}}}})"
                "\n");
    }
};

TEST_F(UsageUi, TheSidebarShowsCodexUsageAndFetchesClaudesOnceAllowed) {
    ScriptedHttpServer vendor(ScriptedHttpServer::Transport::Plain);
    ASSERT_TRUE(vendor.error().isEmpty());
    for (int i = 0; i < 4; ++i)
        vendor.enqueue(
            {200, R"({"five_hour":{"utilization":13},"seven_day":{"utilization":61}})", {}});

    App app(daemon, x);
    ASSERT_TRUE(writeCodexLog(app.home()));
    ASSERT_TRUE(writeFile(app.home() + "/.claude/.credentials.json",
                          R"({"claudeAiOauth":{"accessToken":"ui-token","refreshToken":"r"}})"));
    app.setEnvironment("PIVRA_CLAUDE_USAGE_BASE", vendor.base().toString());
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());

    // Codex's windows in the detailed form, and the offer to show Claude's.
    EXPECT_TRUE(waitUntil(
        [&] { return widgetStarting(app, "Session, 42%, Resets in 1h 5").has_value(); }, 60s))
        << app.log().toStdString();
    EXPECT_TRUE(app.widget("Week, 9%"));
    ASSERT_TRUE(waitUntil([&] { return app.widget("Show Claude usage…").has_value(); }, 30s));
    EXPECT_TRUE(vendor.requests().isEmpty());
    app.screenshot("usage-block");

    // The popover's switch allows reading the login: one request with its token.
    ASSERT_TRUE(clickNamed(app, "Show Claude usage…"));
    ASSERT_TRUE(
        waitUntil([&] { return app.widget("Read Claude Code's saved login").has_value(); }, 30s));
    ASSERT_TRUE(clickNamed(app, "Read Claude Code's saved login"));
    ASSERT_TRUE(waitUntil([&] { return !vendor.requests().isEmpty(); }, 30s))
        << app.log().toStdString();
    EXPECT_EQ(vendor.requests()[0].headers.value("authorization"), "Bearer ui-token");
    EXPECT_TRUE(
        waitUntil([&] { return app.widget("Session (5 hours), 13% used").has_value(); }, 30s));
    app.screenshot("usage-with-claude");
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    EXPECT_TRUE(waitUntil([&] { return app.widget("Week, 61%").has_value(); }, 30s));
    EXPECT_FALSE(app.widget("Show Claude usage…"));

    // The header switches to the compact form.
    ASSERT_TRUE(clickNamed(app, "Collapse Usage"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return app.widget("Codex: Session 42 percent used, Week 9 percent used").has_value();
        },
        30s));
    EXPECT_TRUE(app.widget("Claude: Session 13 percent used, Week 61 percent used"));
    app.screenshot("usage-compact");

    // The keyboard alone: Tab goes from the header's expand button to the info button, Space
    // opens the popover with Refresh focused; Space twice refreshes and keeps the focus there
    // (reading stays on), then Tab and Space turn reading off; Tab then reaches the offer.
    const auto focused = [&] {
        const QJsonArray inside = app.ask({{"cmd", "focus"}}).value("inside").toArray();
        return inside.isEmpty() ? QString() : inside.at(0).toString();
    };
    ASSERT_TRUE(waitUntil([&] { return focused() == "Expand Usage"; }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "Tab"}));
    ASSERT_TRUE(waitUntil([&] { return focused() == "Usage Details"; }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "space"}));
    ASSERT_TRUE(waitUntil([&] { return widgetStarting(app, "Usage Limits").has_value(); }, 30s));
    // The popover's own widgets (another window than the main window's focus).
    const auto has = [&](const char* name, const char* state) {
        const auto widget = app.widget(name);
        return widget && widget->value(state).toBool();
    };
    ASSERT_TRUE(waitUntil([&] { return has("Refresh", "focused"); }, 30s));
    const qsizetype asked = vendor.requests().size();
    ASSERT_TRUE(app.xdotool({"key", "space", "space"}));
    ASSERT_TRUE(waitUntil([&] { return vendor.requests().size() > asked; }, 30s));
    EXPECT_TRUE(
        waitUntil([&] { return app.widget("Session (5 hours), 13% used").has_value(); }, 30s));
    EXPECT_TRUE(has("Refresh", "focused"));
    EXPECT_TRUE(has("Read Claude Code's saved login", "checked"));
    ASSERT_TRUE(app.xdotool({"key", "Tab"}));
    ASSERT_TRUE(waitUntil([&] { return has("Read Claude Code's saved login", "focused"); }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "space"}));
    ASSERT_TRUE(
        waitUntil([&] { return widgetStarting(app, "Show Claude usage…").has_value(); }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !widgetStarting(app, "Usage Limits"); }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "Tab"}));
    EXPECT_TRUE(waitUntil([&] { return focused() == "Show Claude usage…"; }, 30s));
}

// A logout and a login as someone else write the agent's login file anew: Refresh then sends the
// new login's token and shows its figures; the old account's never show as fetched just now.
TEST_F(UsageUi, AnotherAccountsLoginIsFetchedAnewAndTheOldAccountsFiguresGo) {
    ScriptedHttpServer vendor(ScriptedHttpServer::Transport::Plain);
    ASSERT_TRUE(vendor.error().isEmpty());
    vendor.enqueue({200, R"({"five_hour":{"utilization":13},"seven_day":{"utilization":61}})", {}});
    vendor.enqueue({200, R"({"five_hour":{"utilization":77},"seven_day":{"utilization":5}})", {}});

    App app(daemon, x);
    const QString login = app.home() + "/.claude/.credentials.json";
    ASSERT_TRUE(writeFile(login, R"({"claudeAiOauth":{"accessToken":"account-a"}})"));
    app.setEnvironment("PIVRA_CLAUDE_USAGE_BASE", vendor.base().toString());
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return app.widget("Show Claude usage…").has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(clickNamed(app, "Show Claude usage…"));
    ASSERT_TRUE(
        waitUntil([&] { return app.widget("Read Claude Code's saved login").has_value(); }, 30s));
    ASSERT_TRUE(clickNamed(app, "Read Claude Code's saved login"));
    ASSERT_TRUE(
        waitUntil([&] { return app.widget("Session (5 hours), 13% used").has_value(); }, 30s))
        << app.log().toStdString();
    EXPECT_EQ(vendor.requests().value(0).headers.value("authorization"), "Bearer account-a");

    ASSERT_TRUE(QFile::remove(login));
    ASSERT_TRUE(writeFile(login, R"({"claudeAiOauth":{"accessToken":"account-b"}})"));
    ASSERT_TRUE(clickNamed(app, "Refresh"));
    ASSERT_TRUE(waitUntil([&] { return vendor.requests().size() == 2; }, 30s))
        << app.log().toStdString();
    EXPECT_EQ(vendor.requests()[1].headers.value("authorization"), "Bearer account-b");
    EXPECT_TRUE(
        waitUntil([&] { return app.widget("Session (5 hours), 77% used").has_value(); }, 30s));
    EXPECT_FALSE(app.widget("Session (5 hours), 13% used"));
    app.screenshot("usage-another-account");
}

TEST_F(UsageUi, InTheCLocaleTimesReadAsEnglishPluralsAndAnAuthorityFromSslCertFileIsTrusted) {
    ScriptedHttpServer vendor(ScriptedHttpServer::Transport::Tls);
    ASSERT_TRUE(vendor.error().isEmpty()) << vendor.error().toStdString();
    for (int i = 0; i < 4; ++i)
        vendor.enqueue(
            {200, R"({"five_hour":{"utilization":13},"seven_day":{"utilization":61}})", {}});

    App app(daemon, x);
    ASSERT_TRUE(writeCodexLog(app.home()));
    ASSERT_TRUE(writeFile(app.home() + "/.claude/.credentials.json",
                          R"({"claudeAiOauth":{"accessToken":"ui-token","refreshToken":"r"}})"));
    const QString authority = app.home() + "/test-authority.pem";
    ASSERT_TRUE(writeFile(authority, vendor.certificate().toPem()));
    app.setEnvironment("SSL_CERT_FILE", authority);
    app.setEnvironment("PIVRA_CLAUDE_USAGE_BASE", vendor.base().toString());
    app.setEnvironment("LC_ALL", "C.UTF-8");
    app.setEnvironment("LANG", "C.UTF-8");
    app.setEnvironment("LANGUAGE", "");
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());

    ASSERT_TRUE(waitUntil([&] { return app.widget("Show Claude usage…").has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(clickNamed(app, "Show Claude usage…"));
    ASSERT_TRUE(
        waitUntil([&] { return app.widget("Read Claude Code's saved login").has_value(); }, 30s));
    ASSERT_TRUE(clickNamed(app, "Read Claude Code's saved login"));
    ASSERT_TRUE(waitUntil([&] { return !vendor.requests().isEmpty(); }, 30s))
        << app.log().toStdString();
    // Trusted through SSL_CERT_FILE: the figures come.
    ASSERT_TRUE(waitUntil(
        [&] { return widgetStarting(app, "Session (5 hours), 13% used").has_value(); }, 30s))
        << app.log().toStdString();

    // No translation is loaded for the C locale, English is: its plural forms, not the sources'.
    const auto codex = widgetStarting(app, "Session (5 hours), 42% used, Resets in ");
    ASSERT_TRUE(codex);
    const QString spoken = codex->value("name").toString();
    EXPECT_TRUE(spoken.contains(QRegularExpression("Resets in (1 hour|2 hours) ")))
        << spoken.toStdString();
    EXPECT_FALSE(spoken.contains("(s)")) << spoken.toStdString();

    app.screenshot("usage-c-locale-tls");
}

}  // namespace
