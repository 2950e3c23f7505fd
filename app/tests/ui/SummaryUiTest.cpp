// The summary panel of the real app under a real X server, with a real daemon and a scripted model
// server on loopback (named to the app by PIVRA_MODEL_URL): an idle agent session's panel, opened
// from its header, shows the summary of the agent's answer; screenshots in light and dark.
#include <gtest/gtest.h>

#include <QDir>

#include "Connection/DaemonCalls.hpp"
#include "ScriptedModelServer.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// Adds two daemon helpers to UiTest: agentSession starts the session the panel summarizes, and
// isIdle is polled until the daemon reports that session as settled.
class SummaryUi : public UiTest {
  protected:
    // A session of an agent: a script named like one, which prints its answer and waits.
    QString agentSession() {
        // The script lives in a bin folder under the daemon's root, named codex; isIdle later
        // requires the daemon to flag the session as an agent.
        const QString folder = QDir(daemon.root()).filePath(QStringLiteral("bin"));
        QDir().mkpath(folder);
        const QString script = folder + QStringLiteral("/codex");
        // exec sleep 600 keeps the process alive with no further output, so the two answer lines
        // stay on screen while the session waits; EXPECT lets a write failure surface through the
        // empty id check.
        EXPECT_TRUE(linktest::writeScript(
            script,
            QStringLiteral("#!/bin/sh\n"
                           "printf 'I moved the retry into fetchJson and added a test.\\n'\n"
                           "printf 'Should I also remove the old helper?\\n'\n"
                           "exec sleep 600\n")));
        CreateSessionParams params;
        params.name = QStringLiteral("retry-cleanup");
        params.cwd = daemon.root();
        params.command = script;
        params.cols = 80;
        params.rows = 24;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        // A failed session.create gives an empty id, which the test stops on with ASSERT_FALSE.
        return created ? created.value().id : QString();
    }

    // True only if session.list succeeds, lists this id, and that session is both Idle and an
    // agent; a failed list or an unknown id gives false, so waitUntil keeps polling.
    bool isIdle(const QString& id) {
        auto listed = request<QList<SessionInfo>>(QStringLiteral("session.list"), Empty{});
        if (listed)
            for (const SessionInfo& session : listed.value())
                if (session.id == id)
                    return session.status == SessionStatus::Idle && session.agent;
        return false;
    }
};

}  // namespace

TEST_F(SummaryUi, AnIdleAgentSessionShowsTheSummaryOfItsAnswer) {
    ScriptedModelServer server;
    // Every chat gets this reply; its headline and yourTurn are the texts checked in the Headline
    // and Question widgets below.
    server.setDefaultReply(ScriptedModelServer::answer(
        {{"headline", "Moved the retry into fetchJson"},
         {"points", {"fetchJson retries 3 times", "test added in api.test.ts"}},
         {"yourTurn", "Remove the old helper?"}}));
    const QString id = agentSession();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return isIdle(id); }, 60s)) << daemon.log().toStdString();

    App app(daemon, x);
    // Set before start, so the app's environment names the scripted server.
    app.setEnvironment(QStringLiteral("PIVRA_MODEL_URL"), server.address().toString());
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(
        app.ask({{"cmd", "window"}, {"width", 1300}, {"height", 800}}).value("ok").toBool());
    ASSERT_TRUE(app.focusMainWindow());
    // The test waits for the button to be enabled, not just present, before clicking it.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app.widget(QStringLiteral("Show Summary"));
            return button && button->value("enabled").toBool();
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Show Summary")));

    std::optional<QJsonObject> headline;
    ASSERT_TRUE(waitUntil(
        [&] { return (headline = app.widget(QStringLiteral("Headline"))).has_value(); }, 60s))
        << app.log().toStdString();
    EXPECT_EQ(headline->value("text").toString(), QStringLiteral("Moved the retry into fetchJson"));
    EXPECT_EQ(app.widget(QStringLiteral("Question"))->value("text").toString(),
              QStringLiteral("Remove the old helper?"));
    // Exactly one chat: opening the panel asked the model once.
    ASSERT_EQ(server.chats().size(), 1);
    EXPECT_TRUE(server.prompt(0).contains("I moved the retry into fetchJson and added a test."))
        << "the model read the agent's answer off its screen";
    const auto again = app.widget(QStringLiteral("Summarize Again"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->value("enabled").toBool());

    EXPECT_FALSE(app.screenshot(QStringLiteral("summary-light")).isEmpty());
    // The light screenshot must come first, since this switches the whole app to dark.
    ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", true}}).value("ok").toBool());
    EXPECT_FALSE(app.screenshot(QStringLiteral("summary-dark")).isEmpty());
}
