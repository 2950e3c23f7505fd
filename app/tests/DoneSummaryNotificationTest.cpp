// The notification that an agent is done carries the headline of the summary of its answer, made
// by a scripted model server from the real daemon's answer, with its controls as marks, and
// notification bodies are escaped for a notification service that reads markup (and only for one
// that does).
#include <gtest/gtest.h>

#include <QDir>

#include "AppModelTestSupport.hpp"
#include "DesktopBusSupport.hpp"
#include "ScriptedModelServer.hpp"

using namespace apptest;
using namespace std::string_literals;

// The flow runs from the agent's output to the model's prompt, then to the notification, and
// finally to the stored summary that the panel later reuses.
TEST(DoneSummaryNotification, TheDoneNotificationCarriesTheHeadlineAsPlainText) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus-run-session did not start";
    FakeNotificationServer service(bus.connect("service"));
    ASSERT_TRUE(service.registered());
    // Advertising body-markup tells the app that this service reads markup, so the body must reach
    // it escaped.
    service.capabilities << QStringLiteral("body-markup");
    ScriptedModelServer server;
    // Markup, an override and a NUL: the headline reads as the model wrote it, whole.
    const std::string headline = "Fixed <b>login</b> & \u202Etests\0 twice"s;
    // The queued answer is the JSON reply to the next chat request; an empty yourTurn leaves only
    // the headline and one point.
    server.enqueue(ScriptedModelServer::answer(
        {{"headline", headline}, {"points", {"12 pass"}}, {"yourTurn", ""}}));
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    // The factory is set before build() so the model's language model talks to the scripted
    // server.
    h.languageModel = [&server](AppSettings&) {
        return std::make_unique<LocalModelServer>(server.config());
    };
    h.build(bus.connect("app"));
    ASSERT_TRUE(h.connectLocal());
    // Authorization queries the service, and the wait for availability lets the app learn its
    // capabilities before any notification, which settles whether bodies are escaped.
    h.model().requestNotificationAuthorizationIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return h.model().notifications().isAvailable().has_value(); }));
    ASSERT_TRUE(waitUntil([&] {
        return h.model().languageModel().availability() == LanguageModel::Availability::Available;
    }));

    // The agent command is a script that prints one line and then sleeps, so the session stays
    // alive and that line becomes the agent's answer.
    const QString script = h.dir.filePath(QStringLiteral("codex"));
    ASSERT_TRUE(linktest::writeScript(
        script, QStringLiteral("#!/bin/sh\nprintf 'Fixed the login tests.\\n'\nexec sleep 600\n")));
    auto session = h.create(QStringLiteral("agent"), h.daemon.root(), {}, {}, script);
    ASSERT_TRUE(session);
    // The session must be idle first, so that the fake Working-then-Idle updates below read as one
    // finished turn.
    ASSERT_TRUE(h.waitForStatus(session->id, SessionStatus::Idle, 60s));

    // The agent works and finishes, as the daemon's events would tell.
    SessionInfo record = *h.listed(session->id);
    // Upserting Working and then Idle with a finishedAt imitates a turn ending; 77 is the value
    // the stored summary is later checked against.
    record.status = SessionStatus::Working;
    h.local()->upsert(record);
    record.status = SessionStatus::Idle;
    record.finishedAt = 77;
    h.local()->upsert(record);

    ASSERT_TRUE(waitUntil([&] { return !service.notified.empty(); }, 60s));
    const Notified& shown = service.notified.back();
    EXPECT_EQ(shown.summary, "agent is done");
    // Markup becomes entities, while the override and the NUL become visible marks; only the part
    // after the last newline, the headline, is checked.
    EXPECT_TRUE(shown.body.endsWith("\nFixed &lt;b&gt;login&lt;/b&gt; &amp; ‹RLO›tests‹NUL› twice"))
        << shown.body.toStdString();
    // Exactly one chat: the summary made for the notification is the one kept for the panel.
    ASSERT_EQ(server.chats().size(), 1);
    EXPECT_TRUE(server.prompt(0).contains("Fixed the login tests."));
    const auto entry = h.model().summaries().entry(QStringLiteral("local"), session->id);
    ASSERT_TRUE(entry);
    // The entry's answer equals the finishedAt of 77, which ties the stored summary to the turn
    // that was notified.
    EXPECT_EQ(entry->answer, 77u) << "the panel shows the same summary without a second call";
}

// A model that never answers must not hold the notification past a short wait, and its late
// headline must only reach the summary panel.
TEST(DoneSummaryNotification, ASlowModelNeitherDelaysTheNotificationNorChangesItLater) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus-run-session did not start";
    FakeNotificationServer service(bus.connect("service"));
    ASSERT_TRUE(service.registered());
    ScriptedModelServer server;
    // With hang set, the server takes the request but does not reply until answerHanging is
    // called.
    ScriptedModelServer::Reply held;
    held.hang = true;
    server.enqueue(held);
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    h.languageModel = [&server](AppSettings&) {
        // The model's own time-out is far beyond the test's waits: only the short wait for a
        // headline can let the notification out.
        LocalModelServer::Config config = server.config();
        config.callTimeout = std::chrono::minutes(5);
        return std::make_unique<LocalModelServer>(config);
    };
    h.build(bus.connect("app"));
    ASSERT_TRUE(h.connectLocal());
    h.model().requestNotificationAuthorizationIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return h.model().notifications().isAvailable().has_value(); }));
    ASSERT_TRUE(waitUntil([&] {
        return h.model().languageModel().availability() == LanguageModel::Availability::Available;
    }));
    const QString script = h.dir.filePath(QStringLiteral("codex"));
    ASSERT_TRUE(linktest::writeScript(
        script,
        QStringLiteral("#!/bin/sh\nprintf 'Renamed the config loader.\\n'\nexec sleep 600\n")));
    auto session = h.create(QStringLiteral("agent"), h.daemon.root(), {}, {}, script);
    ASSERT_TRUE(session);
    ASSERT_TRUE(h.waitForStatus(session->id, SessionStatus::Idle, 60s));
    SessionInfo record = *h.listed(session->id);
    record.status = SessionStatus::Working;
    h.local()->upsert(record);
    record.status = SessionStatus::Idle;
    record.finishedAt = 78;
    h.local()->upsert(record);

    // Waiting for the chat to begin shows the headline request is in flight, so the empty list
    // below means the notification is being held back, not skipped.
    ASSERT_TRUE(waitUntil([&] { return server.chats().size() == 1; }, 60s));
    EXPECT_TRUE(service.notified.empty()) << "it waits a moment for a headline";
    // Advancing the manual clock by kDoneHeadlineWait ends the wait without real time passing, and
    // the notification goes out without a headline.
    h.clock.advance(AppModel::kDoneHeadlineWait);
    ASSERT_TRUE(waitUntil([&] { return !service.notified.empty(); }, 30s));
    EXPECT_EQ(service.notified.back().summary, "agent is done");
    // "Renamed" appears only in the agent's output and in the later headline, so its absence shows
    // the body carries neither.
    EXPECT_FALSE(service.notified.back().body.contains("Renamed"));

    // The headline that comes later is the summary panel's, and no second notification.
    server.answerHanging(ScriptedModelServer::answer(
        {{"headline", "Renamed the config loader"}, {"points", {"one file"}}, {"yourTurn", ""}}));
    // The summary reaches the Done phase only after answerHanging releases the held reply.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto entry = h.model().summaries().entry(QStringLiteral("local"), session->id);
            return entry && entry->phase.kind == SummaryStore::Phase::Kind::Done;
        },
        30s));
    EXPECT_EQ(
        h.model().summaries().entry(QStringLiteral("local"), session->id)->phase.summary.headline,
        "Renamed the config loader");
    // Processing pending events lets any queued second post happen before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.notified.size(), 1u);
}

// DesktopNotifications is used on its own here, with no app model, so only the escaping rule is
// tested.
TEST(DoneSummaryNotification, BodiesAreEscapedUnlessTheServiceReadsNoMarkup) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus-run-session did not start";
    FakeNotificationServer service(bus.connect("service"));
    ASSERT_TRUE(service.registered());
    DesktopNotifications notifications(bus.connect("app"), "Pivra", "dev.pivra.Test");
    // The third field is the body, as the comparisons below show.
    const DesktopNotifications::Content content{"Title", "", "a <b> & c", "local", "s1"};

    // Before the service's capabilities are known, the body is escaped.
    notifications.post("one", content);
    ASSERT_TRUE(waitUntil([&] { return service.notified.size() == 1; }));
    EXPECT_EQ(service.notified[0].body, "a &lt;b&gt; &amp; c") << "before the service said";

    // This test adds no body-markup capability, so once availability is known, bodies go out
    // unescaped.
    notifications.requestAuthorization();  // this service reads no markup
    ASSERT_TRUE(waitUntil([&] { return notifications.isAvailable().has_value(); }));
    notifications.post("two", content);
    ASSERT_TRUE(waitUntil([&] { return service.notified.size() == 2; }));
    EXPECT_EQ(service.notified[1].body, "a <b> & c");
}
